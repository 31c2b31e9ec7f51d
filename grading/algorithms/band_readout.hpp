// The numbers the hue-band table shows for one band: how far its hue was
// shifted from the band's home hue, and its saturation and lightness shifts.
#pragma once

namespace grading {

// The hue's distance from the home hue (both fractions of a turn), taken the
// short way round red, doubled: -1 … 1 for half a turn either way.
float band_hue_shift(float hue, float home_hue);

// Readouts this close to zero show as " 0%", not as a signed "+0.0%".
bool band_readout_is_zero(float value);

} // namespace grading
