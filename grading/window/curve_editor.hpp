// The tone-curve editor: one curve over a hierarchical grid, drawn on top of
// whatever the window put under it (the histogram of its channel). A click
// adds a node, a drag moves the nearest node (an interior node dragged onto
// a neighbour is removed), and the right-click menu resets the curve. Every
// held frame re-solves the curve, which marks its mirror dirty, so the
// lookup texture follows the mouse at the next begin-effects.
#pragma once

#include "spline_mirror.hpp"
#include "window_frame.hpp"

namespace grading {

// `size` pixels at the cursor; channel 0 red, 1 green, 2 blue, 3 master picks
// the colour. True when the click completed this frame, while the button is
// held, or when the menu reset the curve.
bool draw_curve_editor(const char *id, ImVec2 size, int channel, spline_mirror &curve);

} // namespace grading
