/*
 * Lays out the vectorscope square and places its graticule targets and skin-tone line in screen
 * pixels. The other positions scale the layout's side and offset from its centre, so they take a
 * layout from layout_vectorscope.
 */
#include "vectorscope_geometry.hpp"

#include <algorithm>
#include <array>

namespace grading {
namespace {

// Chroma of the BT.709 primaries and secondaries at full amplitude.
constexpr std::array<vectorscope_target, 6> targets{{
    {"B", {0.5f, 0.0458471f}, 0.0f, 0.0f, 1.0f},
    {"G", {-0.385428f, 0.454153f}, 0.0f, 1.0f, 0.0f},
    {"C", {0.114572f, 0.5f}, 0.0f, 1.0f, 1.0f},
    {"R", {-0.114572f, -0.5f}, 1.0f, 0.0f, 0.0f},
    {"M", {0.385428f, -0.454153f}, 1.0f, 0.0f, 1.0f},
    {"Y", {-0.5f, -0.0458471f}, 1.0f, 1.0f, 0.0f},
}};

// The square never grows past this many font sizes.
constexpr float largest_side_in_font_sizes = 40.0f;

} // namespace

vectorscope_layout layout_vectorscope(plot_point top_left, float available_width, float font_size) {
    vectorscope_layout layout;
    // The outer max turns a negative width or font size into an empty square. For example, width
    // 800 at font size 13 gives min(800, 520) = 520.
    layout.side = std::max(0.0f, std::min(available_width, largest_side_in_font_sizes * font_size));
    // Spare width is split evenly: 800 − 520 leaves 140 pixels on each side, and the top edge
    // stays at top_left.y.
    layout.square_min = {top_left.x + std::max(0.0f, available_width - layout.side) * 0.5f, top_left.y};
    layout.centre = {layout.square_min.x + layout.side * 0.5f, layout.square_min.y + layout.side * 0.5f};
    layout.plot_side = layout.side * vectorscope_plot_scale;
    return layout;
}

std::span<const vectorscope_target> vectorscope_targets() {
    return targets;
}

plot_point vectorscope_target_position(const vectorscope_layout &layout, const vectorscope_target &target) {
    // With side 520, scale = 520 · 0.75 · 0.797 ≈ 311, so blue's Cb of 0.5 sits about 155 pixels
    // right of the centre; a negative -Cr, as for red, lands above the centre because screen y
    // grows downward.
    const float scale = layout.side * vectorscope_target_amplitude * vectorscope_plot_scale;
    return {layout.centre.x + target.chroma.x * scale, layout.centre.y + target.chroma.y * scale};
}

plot_point vectorscope_skin_tone_end(const vectorscope_layout &layout) {
    // 0.475 of the side is 95 % of the half side, the radius the most saturated colours reach.
    const float length = layout.side * vectorscope_outline_radius;
    return {layout.centre.x + vectorscope_skin_tone_direction.x * length,
            layout.centre.y + vectorscope_skin_tone_direction.y * length};
}

} // namespace grading
