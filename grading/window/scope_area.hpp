// The scope area at the top of the window: the scope chosen by the mode
// uniform of the current mode, and the small drop-down over its top-left
// corner that switches it.
#pragma once

#include "window_frame.hpp"

namespace grading {

// Draws from the cursor; only called while the effect's scope texture is bound.
void draw_scope_area(const window_frame &frame, rs::resource_view scope_view);

} // namespace grading
