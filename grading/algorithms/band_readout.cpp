#include "band_readout.hpp"

#include <cmath>

namespace grading {

float band_hue_shift(float hue, float home_hue) {
    // By whole turns, not by one: a preset may hold a hue several turns
    // away, and one subtraction would read it as a shift past 100 %.
    float shift = hue - home_hue;
    if (std::fabs(shift) > 0.5f)
        shift -= std::floor(shift + 0.5f);
    return 2.0f * shift;
}

bool band_readout_is_zero(float value) {
    // Shifts under half a percent read as no shift at all.
    return std::fabs(value) < 0.004999f;
}

} // namespace grading
