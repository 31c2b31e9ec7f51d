// The reference picture of a thin lens: the scene as a lens of some aperture
// would see it when focused at a distance, made by averaging pinhole renders
// from points of the aperture, each with its image shifted so the focus
// plane stays put (that is exactly what the rays through that point of a
// thin lens see). With the same aperture points as a stack of camera moves,
// it is what a perfect frame stacker must produce.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hostsim {

struct aperture_point {
    double x = 0, y = 0;   // scene units in the lens plane (x right, y up)
};

// About `count` points on a regular square grid filling the disk of the
// radius, symmetric about its centre (at least one, the centre).
std::vector<aperture_point> disk_aperture(double radius, int count);

// RGB per pixel, each the mean of the renders' byte values / 255, rows top
// to bottom. Empty without points.
std::vector<float> render_thin_lens(double fov_degrees, double focus_distance,
                                    const std::vector<aperture_point> &points, uint32_t width, uint32_t height);

} // namespace hostsim
