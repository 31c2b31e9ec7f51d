// The warnings above the scopes when the companion effect is not as the
// window needs it: a technique missing (nothing the window edits reaches the
// image), or the histogram technique switched off (the scopes stand still).
#pragma once

#include "window_frame.hpp"

namespace grading {

void draw_companion_warnings(const window_frame &frame);

} // namespace grading
