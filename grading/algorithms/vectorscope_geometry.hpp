// Geometry of the vectorscope display: the square it occupies in the scope
// area, the colour-target graticule and the skin-tone line. All points are
// screen pixels, so the display follows the window when it scrolls.
//
// The companion effect renders chroma (Cb, -Cr) from -0.5 to 0.5 linearly
// across the left half of its scope texture. Drawn into a square of side
// side · plot_scale, the most saturated colours (green and magenta, chroma
// magnitude 0.595659) reach 95 % of the radius.
#pragma once

#include "plot_point.hpp"

#include <span>

namespace grading {

constexpr float vectorscope_largest_chroma = 0.595659f;
constexpr float vectorscope_plot_scale = 0.95f * 0.5f / vectorscope_largest_chroma;
// The graticule's targets sit where 75 % colour bars land.
constexpr float vectorscope_target_amplitude = 0.75f;
// Direction of the skin-tone line in (Cb, -Cr).
constexpr plot_point vectorscope_skin_tone_direction{-0.544639f, -0.83867f};
constexpr float vectorscope_outline_radius = 0.475f;   // of the side

struct vectorscope_layout {
    float side = 0.0f;        // of the square: the available width, at most 40 font sizes
    plot_point square_min;    // centred in the available width when it is wider
    plot_point centre;
    float plot_side = 0.0f;   // of the scope image inside the square
};

// The square below top_left in a scope area `available_width` wide.
vectorscope_layout layout_vectorscope(plot_point top_left, float available_width, float font_size);

// A BT.709 primary or secondary at full amplitude, with its label colour.
struct vectorscope_target {
    const char *label;
    plot_point chroma;        // (Cb, -Cr)
    float red, green, blue;
};
std::span<const vectorscope_target> vectorscope_targets();

// Screen position of a target's cross.
plot_point vectorscope_target_position(const vectorscope_layout &layout, const vectorscope_target &target);
// The far end of the skin-tone line, which starts at the centre.
plot_point vectorscope_skin_tone_end(const vectorscope_layout &layout);

} // namespace grading
