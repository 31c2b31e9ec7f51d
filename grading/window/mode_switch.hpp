// The Color / Monochrome switch under the scopes. The button of the mode in
// use is lit and cannot be clicked; the other one switches the mode (the
// "EXT_BW_ENABLE" uniform) at once, so the new mode's sections are drawn in
// the same frame.
#pragma once

#include "window_frame.hpp"

namespace grading {

void draw_mode_switch(const window_frame &frame);

} // namespace grading
