/*
 * Bakes the tone curves into the lookup row: for each of the 256 input levels it evaluates the
 * splines and packs the clamped, truncated results into one RGBA8 texel, chaining the master curve
 * into each channel curve in colour mode.
 */
#include "curves_lut.hpp"

#include <algorithm>

#include "cubic_spline.hpp"

namespace grading {
namespace {

// clamp01(v) · 255, truncated toward zero.
uint8_t level_byte(float v) {
    // Level 1.0 gives 255, while 0.999 gives 254 because 254.745 is truncated.
    return uint8_t(std::min(std::max(v, 0.0f), 1.0f) * 255.0f);
}

} // namespace

void bake_curves_lut(const tone_curves &curves, bool monochrome, std::span<uint8_t, curves_lut_bytes> out) {
    for (uint32_t i = 0; i < curves_lut_width; ++i) {
        // Texel 0 is level 0 and texel 255 is level 1 exactly.
        const float x = float(i) / 255.0f;
        uint8_t *texel = &out[4 * i];
        if (monochrome) {
            texel[0] = level_byte(curves.rgb.evaluate(x));
            texel[1] = 255;
            texel[2] = 255;
            texel[3] = 255;
        } else {
            // evaluate already clamps; the master output feeds every channel.
            const float master = curves.rgb.evaluate(x);
            texel[0] = level_byte(curves.r.evaluate(master));
            texel[1] = level_byte(curves.g.evaluate(master));
            texel[2] = level_byte(curves.b.evaluate(master));
            texel[3] = 255;
        }
    }
}

} // namespace grading
