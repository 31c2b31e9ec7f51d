#include "curve_editing.hpp"

#include <algorithm>
#include <cmath>

namespace grading {
namespace {

// Where a press adds nothing, in curve x: the margin within which move_node
// removes an interior node next to its neighbour.
constexpr float add_node_margin_x = 0.01f;
// "No node" is anything 1000 pixels or more away.
constexpr float no_node_distance_squared = 1000000.0f;

constexpr float smallest_step = 0.005f;
constexpr float step_pixels = 5.0f;   // a sample at least every 5 pixels where the curve is straight
// Samples whose value is this far outside the plot are drawn at its edge; a
// steep curve there must not shrink the step to nothing.
constexpr float plot_margin = 0.5f;

} // namespace

size_t nearest_curve_node(std::span<const float2> nodes, float2 mouse, float width, float height,
                          float &distance_squared) {
    size_t nearest = no_node;
    distance_squared = no_node_distance_squared;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const float dx = (nodes[i].x - mouse.x) * width, dy = (nodes[i].y - mouse.y) * height;
        const float d2 = dx * dx + dy * dy;
        if (d2 < distance_squared) {
            distance_squared = d2;
            nearest = i;
        }
    }
    return nearest;
}

bool curve_press_may_add_node(std::span<const float2> nodes, float x) {
    if (nodes.size() >= cubic_spline::max_nodes)
        return false;
    // The same comparisons as move_node's, so that no rounding lets a node
    // in that the next move would remove.
    return std::none_of(nodes.begin(), nodes.end(), [x](const float2 &node) {
        return x < node.x + add_node_margin_x && x > node.x - add_node_margin_x;
    });
}

curve_press_action curve_press(std::span<const float2> nodes, float2 mouse, float width, float height,
                               float pick_radius, bool dragging, size_t &nearest) {
    float distance_squared = 0.0f;
    nearest = nearest_curve_node(nodes, mouse, width, height, distance_squared);
    if (dragging || distance_squared < pick_radius * pick_radius)
        return nearest == no_node ? curve_press_action::nothing : curve_press_action::move_nearest;
    return curve_press_may_add_node(nodes, std::clamp(mouse.x, 0.0f, 1.0f)) ? curve_press_action::add_node
                                                                           : curve_press_action::nothing;
}

int curve_grid_levels(float size, float font_size) {
    if (!(size > 0.0f) || !(font_size > 0.0f))
        return 1;
    return int(std::clamp(std::log2(size / font_size) - 2.0f, 1.0f, 5.0f));
}

size_t curve_polyline(const cubic_spline &spline, plot_point origin, float width, float height,
                      curve_polyline_points &out) {
    const std::vector<float2> &nodes = spline.nodes;
    size_t count = 0;
    const auto add = [&](float2 p) {
        if (count < out.size())
            out[count++] = curve_to_screen(p, origin, width, height);
    };

    add(nodes.front());
    const float base_step = width > 0.0f ? step_pixels / width : smallest_step;
    for (size_t k = 1; k < nodes.size(); ++k) {
        // The last two places stay free for the end node.
        for (float t = nodes[k - 1].x; t <= nodes[k].x && count + 1 < out.size();) {
            float value = 0.0f, slope = 0.0f, curvature = 0.0f;
            spline.evaluate_with_derivatives(t, value, slope, curvature);
            add({t, std::clamp(value, 0.0f, 1.0f)});
            if (value < -plot_margin || value > 1.0f + plot_margin || !std::isfinite(value))
                slope = curvature = 0.0f;
            t += std::max(smallest_step, base_step / std::sqrt(1.0f + slope * slope + std::sqrt(std::fabs(curvature))));
        }
    }
    if (count == out.size())
        --count;
    add(nodes.back());
    return count;
}

} // namespace grading
