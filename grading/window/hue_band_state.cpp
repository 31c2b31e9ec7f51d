/*
 * Keeps the one hue-band wheel state as a function-local static.
 */
#include "hue_band_state.hpp"

namespace grading {

hue_band_state &hue_band_wheel_state() {
    static hue_band_state state;
    return state;
}

} // namespace grading
