// Tangent and power computed with +, -, *, / only, in a fixed order, so the
// results are the same bits on every system and compiler (the C library's
// tan and pow differ in their last bits between systems, and these values
// reach pixels the tests compare byte for byte). Accurate to a few units in
// the last place of a double, which is plenty for pictures.
#pragma once

namespace hostsim {

// tan(x) for |x| < pi/2.
double portable_tan(double radians);
// base^exponent for base >= 0 (0 for base 0 and any exponent > 0).
double portable_pow(double base, double exponent);
// The focal length in pixels of a pinhole picture `width` pixels wide with
// the given horizontal field of view.
double focal_length_pixels(double fov_degrees, double width);

inline constexpr double pi = 3.14159265358979323846;

} // namespace hostsim
