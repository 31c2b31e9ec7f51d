// The vectorscope: the left half of the companion effect's scope texture in a
// square under the scope area's top edge, with the graticule drawn over it
// (outline circle, skin-tone line, 75 % colour targets).
#pragma once

#include "window_frame.hpp"

namespace grading {

// Draws at the cursor across `width` pixels and leaves the cursor at the
// area's left edge below the square.
void draw_vectorscope(const window_frame &frame, rs::resource_view scope_view, float width);

} // namespace grading
