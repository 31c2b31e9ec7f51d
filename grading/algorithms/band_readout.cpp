#include "band_readout.hpp"

#include <cmath>

namespace grading {

float band_hue_shift(float hue, float home_hue) {
    float shift = hue - home_hue;
    if (shift > 0.5f)
        shift -= 1.0f;
    else if (shift < -0.5f)
        shift += 1.0f;
    return 2.0f * shift;
}

bool band_readout_is_zero(float value) {
    // Shifts under half a percent read as no shift at all.
    return std::fabs(value) < 0.004999f;
}

} // namespace grading
