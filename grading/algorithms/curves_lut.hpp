// The curves lookup texture: the master curve and the three channel curves
// baked into one 256 × 1 RGBA8 row that the companion effect samples instead
// of evaluating splines on the GPU. Texel i describes the input level i / 255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace grading {

class cubic_spline;

constexpr uint32_t curves_lut_width = 256;
constexpr size_t curves_lut_bytes = curves_lut_width * 4;

// The four tone curves of one runtime, as the bake reads them.
struct tone_curves {
    const cubic_spline &rgb;
    const cubic_spline &r;
    const cubic_spline &g;
    const cubic_spline &b;
};

// Fills out with 256 texels of R, G, B, A bytes.
//   colour mode:     (f_R(m), f_G(m), f_B(m), 255) with m = f_RGB(i / 255),
//                    so each channel curve applies to the master curve's output;
//   monochrome mode: (f_RGB(i / 255), 255, 255, 255), only red carries the curve.
// Levels are clamped to [0, 1] and scaled by 255 with truncation, so 254.99
// becomes 254.
void bake_curves_lut(const tone_curves &curves, bool monochrome, std::span<uint8_t, curves_lut_bytes> out);

} // namespace grading
