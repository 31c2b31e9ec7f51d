// The sections inside the window's child region, one set per mode:
//
//   colour mode ("main")             Tweaks, Tone Curve, Color Correction
//   monochrome mode ("monochrome_gui") Color Response, Tweaks, Tone Curve
#pragma once

#include "window_frame.hpp"

namespace grading {

void draw_colour_sections(const window_frame &frame);
void draw_monochrome_sections(const window_frame &frame);

} // namespace grading
