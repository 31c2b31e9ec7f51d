// Places held in the layout for the curve editor, the colour wheels, the
// hue-band wheel and the colour-filter picker. Each lays out an empty item of
// the widget's size where the widget goes, so everything after it sits where
// it will when the widget is drawn there.
#pragma once

#include "window_frame.hpp"

namespace grading {

// The tone-curve editor over the histogram background, `size` pixels.
void reserve_curve_editor(const char *id, ImVec2 size);
// A split-toning colour wheel of side `side`.
void reserve_colour_wheel(const char *id, float side);
// The hue-band wheel of side `side`.
void reserve_hue_band_wheel(const char *id, float side);
// The colour-filter picker across a section `section_width` wide: a square
// of at most 20 font sizes, centred.
void reserve_colour_filter_picker(const window_frame &frame, float section_width);

} // namespace grading
