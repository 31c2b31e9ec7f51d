// The thin blue-to-magenta strip along the top edge of the floating window.
#pragma once

#include "window_frame.hpp"

namespace grading {

// Draws the strip when the window is not docked and moves the content below it.
void draw_header_strip(const window_frame &frame);

} // namespace grading
