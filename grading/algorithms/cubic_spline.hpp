// A tone curve y = f(x) on [0, 1] through 2 to 10 nodes, interpolated by a
// natural cubic spline: plain data and arithmetic, no host. The grading
// runtime owns four of them ("RGB", "R", "G", "B"), each inside a
// spline_mirror that carries its nodes to and from the companion effect; the
// curves lookup texture samples them.
//
// Editing protocol: add_node / move_node / remove_node change the node list;
// the caller then calls rebuild_coefficients. evaluate and
// evaluate_with_derivatives need up-to-date coefficients.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grading {

// Two 32-bit floats: a curve node (x = input level, y = output level).
struct float2 {
    float x = 0.0f;
    float y = 0.0f;
};

class cubic_spline {
public:
    static constexpr size_t min_nodes = 2;
    static constexpr size_t max_nodes = 10;

    // Starts with the nodes (x0, y0) and (x1, y1), which also become the
    // defaults restored by restore_default_nodes.
    cubic_spline(float x0, float y0, float x1, float y1, bool periodic);

    // Appends a node as given (no clamping, no sorting). The caller keeps the
    // count at or below max_nodes.
    void add_node(float x, float y);
    // Moves node idx to (x, y) clamped to [0, 1]. Dragging an interior node to
    // within 0.01 of a neighbour's x removes it instead; end nodes may pass
    // their neighbours (the rebuild re-sorts).
    void move_node(size_t idx, float x, float y);
    // Removes node idx unless only two nodes are left; true when removed.
    bool remove_node(size_t idx);
    // Sorts the nodes by x and solves the coefficients of every segment.
    // True when nodes too close together had to be pushed apart first, so
    // the positions differ from what was set.
    bool rebuild_coefficients();
    // Back to the construction nodes, solved.
    void restore_default_nodes();

    // f(x) clamped to [0, 1]; flat (the end node's y) outside the node range.
    float evaluate(float x) const;
    // Unclamped value, slope and curvature inside the node range; the end
    // node's y, 0 and 0 outside it.
    void evaluate_with_derivatives(float x, float &value, float &slope, float &curvature) const;

    // Current nodes, sorted by x after every rebuild.
    std::vector<float2> nodes;
    std::vector<float2> default_nodes;
    // Four per segment: a, b, c, d of a·x³ + b·x² + c·x + d in the absolute
    // coordinate x, segment s (between node s and s + 1) at 4s … 4s + 3.
    std::vector<float> coefficients;
    // Closed-curve variant: the end nodes stay at x = 0 and x = 1 with equal y
    // and the slopes match across the ends. False for the tone curves.
    bool periodic;

private:
    // Keeps successive x at least min_node_spacing apart so that the system
    // stays solvable; true when a node moved. See the definition.
    bool separate_coincident_nodes();
};

// Packs a node into the 16 bits stored by the effect: X = round(x · 255) in
// the high byte, Y likewise in the low byte, both clamped to [0, 1] first.
uint32_t pack_node(float2 node);
// The inverse of pack_node; positions come back as multiples of 1/255.
float2 unpack_node(uint32_t packed);

} // namespace grading
