// Geometry and input rules of the tone-curve editor, without the toolkit:
// which node a press or drag acts on, whether a press may add a node, how
// many grid levels fit, and the screen polyline of the curve.
//
// Curve space: x, y in [0, 1], y up. A plot of width w and height h whose
// top-left corner is `origin` shows (x, y) at origin + (x·w, (1 − y)·h).
#pragma once

#include "cubic_spline.hpp"
#include "plot_point.hpp"

#include <array>
#include <cstddef>
#include <span>

namespace grading {

constexpr size_t no_node = size_t(-1);

// The node nearest to `mouse` (curve space) by screen distance in a plot of
// w × h pixels; the first wins ties. Nodes 1000 pixels or more away count as
// none: no_node, and distance_squared stays 1 000 000.
size_t nearest_curve_node(std::span<const float2> nodes, float2 mouse, float width, float height,
                          float &distance_squared);

// Whether a press at curve x may add a node: fewer than the most nodes, and
// no node within the distance at which a dragged interior node is removed.
// A node added closer than that would be the nearest node in the next held
// frame, and moving it onto its neighbour would remove it again: the curve
// would gain and lose a node on alternate frames for as long as the button
// is held.
bool curve_press_may_add_node(std::span<const float2> nodes, float x);

// What one held frame of the editor does.
enum class curve_press_action { nothing, move_nearest, add_node };

// The rule of a held frame: dragging, or pressing within the pick radius of
// a node, moves the nearest node (nothing when there is none); otherwise the
// press adds a node where curve_press_may_add_node allows it, at the mouse
// clamped into the plot (a press on the plot's last pixel may lie past 1).
curve_press_action curve_press(std::span<const float2> nodes, float2 mouse, float width, float height,
                               float pick_radius, bool dragging, size_t &nearest);

// Grid levels along an axis `size` pixels long: 1 below 16 font sizes, one
// more for every doubling, 5 at most.
int curve_grid_levels(float size, float font_size);

// Screen points of the curve: the first node, samples of every segment at a
// step that shrinks where the curve bends (values clamped into the plot),
// and the last node. Room for the longest sampling (steps of at least 0.005
// over [0, 1], plus each segment's first sample and the two ends).
constexpr size_t curve_polyline_capacity = 256;
using curve_polyline_points = std::array<plot_point, curve_polyline_capacity>;
// Returns the number of points written; the spline must be solved.
size_t curve_polyline(const cubic_spline &spline, plot_point origin, float width, float height,
                      curve_polyline_points &out);

// Screen point of a curve-space point.
inline plot_point curve_to_screen(float2 p, plot_point origin, float width, float height) {
    return {origin.x + p.x * width, origin.y + (1.0f - p.y) * height};
}

} // namespace grading
