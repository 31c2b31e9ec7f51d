// State of the hue-band wheel that outlives a frame: which amount the wheel
// edits and which band is held. Process-wide and shared by every runtime,
// like the wheel's look; owned by the host's render thread (overlay event).
#pragma once

namespace grading {

struct hue_band_state {
    bool saturation_mode = false;   // false: "Hue vs. Luma", true: "Hue vs. Saturation"
    int selected_band = -1;         // -1: none
};

hue_band_state &hue_band_wheel_state();

} // namespace grading
