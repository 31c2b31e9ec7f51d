// The tone-curve editor's rules without the toolkit: what a held frame does,
// how many grid levels an axis gets, and the curve's screen polyline; and
// the polar convention shared by the circular pickers.
#include "curve_editing.hpp"
#include "polar_pickers.hpp"
#include "portable_turns.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace grading;

namespace {

constexpr float plot_width = 400.0f, plot_height = 300.0f;
constexpr float pick_radius = 0.9f * 13.0f;   // three node radii at the overlay's font size

std::vector<float2> ten_nodes() {
    std::vector<float2> nodes;
    for (int i = 0; i < 10; ++i)
        nodes.push_back({float(i) / 9.0f, float(i) / 9.0f});
    return nodes;
}

} // namespace

TEST(curve_editing, a_held_frame_moves_adds_or_leaves_the_curve_alone) {
    const std::vector<float2> two{{0.0f, 0.0f}, {1.0f, 1.0f}};
    const struct {
        const char *name;
        std::vector<float2> nodes;
        float2 mouse;
        bool dragging;
        curve_press_action action;
        size_t nearest;
    } cases[] = {
        {"press in empty space adds", two, {0.5f, 0.7f}, false, curve_press_action::add_node, 1},
        {"press on a node moves it", two, {1.0f - 5.0f / plot_width, 1.0f}, false, curve_press_action::move_nearest, 1},
        {"a drag moves the nearest node, however far", two, {0.4f, 0.2f}, true, curve_press_action::move_nearest, 0},
        {"ten nodes: a press adds nothing", ten_nodes(), {0.5f, 0.1f}, false, curve_press_action::nothing, 3},
        // Within 0.01 of a node's x but beyond the pick radius: a node added
        // there would be removed by the next held frame's move.
        {"beside a node in x adds nothing", two, {0.006f, 0.5f}, false, curve_press_action::nothing, 0},
        {"beside the last node, on its last pixel", two, {1.002f, 0.4f}, false, curve_press_action::nothing, 1},
        {"1000 pixels from every node: nothing", two, {0.5f, 5.0f}, true, curve_press_action::nothing, no_node},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        size_t nearest = 99;
        EXPECT_EQ(curve_press(c.nodes, c.mouse, plot_width, plot_height, pick_radius, c.dragging, nearest), c.action);
        EXPECT_EQ(nearest, c.nearest);
    }
}

TEST(curve_editing, a_node_added_where_a_press_may_add_survives_the_next_held_frame) {
    // Every press position across the plot that is allowed to add: after the
    // add and a solve, the next held frame (mouse unmoved) moves the new node
    // onto itself and keeps it.
    for (int step = 0; step <= 400; ++step) {
        const float x = float(step) / 400.0f;
        cubic_spline spline(0.0f, 0.0f, 1.0f, 1.0f, false);
        spline.add_node(0.3f, 0.6f);
        spline.rebuild_coefficients();
        size_t nearest = no_node;
        const float2 mouse{x, 0.05f};
        if (curve_press(spline.nodes, mouse, plot_width, plot_height, pick_radius, false, nearest) != curve_press_action::add_node)
            continue;
        spline.add_node(mouse.x, mouse.y);
        spline.rebuild_coefficients();
        ASSERT_EQ(curve_press(spline.nodes, mouse, plot_width, plot_height, pick_radius, false, nearest),
                  curve_press_action::move_nearest) << x;
        spline.move_node(nearest, mouse.x, mouse.y);
        spline.rebuild_coefficients();
        EXPECT_EQ(spline.nodes.size(), 4u) << x;
    }
}

TEST(curve_editing, grid_levels_grow_by_doubling_from_one_to_five) {
    const struct {
        float size_in_font_sizes;
        int levels;
    } cases[] = {{0.0f, 1}, {15.9f, 1}, {16.0f, 2}, {31.9f, 2}, {32.0f, 3}, {64.0f, 4}, {128.0f, 5}, {5000.0f, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(curve_grid_levels(c.size_in_font_sizes * 13.0f, 13.0f), c.levels) << c.size_in_font_sizes;
}

TEST(curve_editing, the_polyline_runs_from_end_node_to_end_node_inside_the_plot) {
    cubic_spline spline(0.1f, 0.2f, 0.9f, 0.8f, false);
    // A wild curve that overshoots the plot both ways.
    spline.add_node(0.3f, 1.0f);
    spline.add_node(0.32f, 0.0f);
    spline.add_node(0.5f, 1.0f);
    spline.add_node(0.52f, 0.0f);
    spline.rebuild_coefficients();
    const plot_point origin{50.0f, 20.0f};
    curve_polyline_points points;
    const size_t count = curve_polyline(spline, origin, plot_width, plot_height, points);
    ASSERT_GT(count, 60u);
    EXPECT_FLOAT_EQ(points[0].x, origin.x + 0.1f * plot_width);
    EXPECT_FLOAT_EQ(points[0].y, origin.y + 0.8f * plot_height);
    EXPECT_FLOAT_EQ(points[count - 1].x, origin.x + 0.9f * plot_width);
    EXPECT_FLOAT_EQ(points[count - 1].y, origin.y + 0.2f * plot_height);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_GE(points[i].y, origin.y);
        EXPECT_LE(points[i].y, origin.y + plot_height);
        if (i > 0) {
            EXPECT_GE(points[i].x, points[i - 1].x);
        }
    }

    // The narrowest plot samples at the smallest step; ten nodes spread over
    // the whole range still fit the fixed buffer with both end nodes.
    cubic_spline wide(0.0f, 0.0f, 1.0f, 1.0f, false);
    for (const float2 &node : ten_nodes())
        if (node.x > 0.0f && node.x < 1.0f)
            wide.add_node(node.x, node.x < 0.5f ? 1.0f : 0.0f);
    wide.rebuild_coefficients();
    const size_t wide_count = curve_polyline(wide, origin, 1.0f, plot_height, points);
    EXPECT_LT(wide_count, curve_polyline_capacity);
    EXPECT_FLOAT_EQ(points[wide_count - 1].x, origin.x + 1.0f);
}

TEST(polar_pickers, hue_zero_is_up_and_hues_run_counter_clockwise_on_screen) {
    // Screen offsets, y down.
    const struct {
        const char *direction;
        float dx, dy, hue;
    } cases[] = {{"up", 0.0f, -1.0f, 0.0f}, {"left", -1.0f, 0.0f, 0.25f}, {"down", 0.0f, 1.0f, 0.5f},
                 {"right", 1.0f, 0.0f, -0.25f}, {"up-left", -0.5f, -0.5f, 0.125f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.direction);
        const hue_and_amount picked = pick_on_screen(c.dx * 0.5f, c.dy * 0.5f);
        EXPECT_NEAR(picked.hue, c.hue, 1e-6f);
        const float2 marker = marker_on_screen(picked.hue, picked.amount);
        EXPECT_NEAR(marker.x, c.dx * 0.5f, 1e-6f);
        EXPECT_NEAR(marker.y, c.dy * 0.5f, 1e-6f);
    }
    // Past the rim the amount stays 1 and the angle is followed.
    const hue_and_amount outside = pick_on_screen(-3.0f, 0.0f);
    EXPECT_FLOAT_EQ(outside.amount, 1.0f);
    EXPECT_NEAR(outside.hue, 0.25f, 1e-6f);
}

TEST(polar_pickers, band_amounts_lie_on_the_radius_that_squares_to_them) {
    // In the unit disc y grows upward: hue 0 is (0, r), a quarter turn is left.
    const struct {
        float hue, amount, x, y;
    } cases[] = {{0.0f, 1.0f, 0.0f, 1.0f}, {0.25f, 1.0f, -1.0f, 0.0f}, {0.5f, 0.0f, 0.0f, -std::sqrt(0.5f)},
                 {0.75f, -1.0f, 0.0f, 0.0f}, {0.1f, -7.0f, 0.0f, 0.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.hue) + " " + std::to_string(c.amount));
        const float2 p = band_position(c.hue, c.amount);
        EXPECT_NEAR(p.x, c.x, 1e-6f);
        EXPECT_NEAR(p.y, c.y, 1e-6f);
    }
    // What a drag reads back is where the band is drawn.
    for (float hue : {-0.4f, -0.1f, 0.2f, 0.45f})
        for (float amount : {-0.5f, 0.0f, 0.6f}) {
            const float2 p = band_position(hue, amount);
            EXPECT_NEAR(band_hue_at(p), hue, 1e-5f);
            EXPECT_NEAR(band_amount_at(p), amount, 1e-5f);
        }
    EXPECT_FLOAT_EQ(band_amount_at({3.0f, 4.0f}), 1.0f);
}

TEST(portable_turns, agree_with_the_c_library_and_hit_the_quarter_turns_exactly) {
    constexpr double turn = 2.0 * std::numbers::pi;
    for (int i = -2000; i <= 2000; ++i) {
        const float t = float(i) / 777.0f;
        EXPECT_NEAR(sin_turns(t), std::sin(turn * double(t)), 2e-7) << t;
        EXPECT_NEAR(cos_turns(t), std::cos(turn * double(t)), 2e-7) << t;
        const float x = std::cos(float(i) * 0.37f) * float(1 + (i & 7)), y = std::sin(float(i) * 0.37f) * float(1 + (i & 3));
        EXPECT_NEAR(atan2_turns(y, x), std::atan2(double(y), double(x)) / turn, 2e-7) << x << " " << y;
    }
    EXPECT_EQ(sin_turns(0.0f), 0.0f);
    EXPECT_EQ(sin_turns(0.25f), 1.0f);
    EXPECT_EQ(cos_turns(0.0f), 1.0f);
    EXPECT_EQ(cos_turns(0.5f), -1.0f);
    EXPECT_EQ(atan2_turns(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(atan2_turns(-0.0f, -1.0f), 0.5f);   // (0.5 in, -0.5 out)
    EXPECT_EQ(atan2_turns(1.0f, 0.0f), 0.25f);
    EXPECT_EQ(atan2_turns(-1.0f, 0.0f), -0.25f);
}
