// Geometry of the histogram widget: where the top of each of the 256 bars of
// one channel lies in the widget's box. The data is the read-back of the
// companion effect's histogram texture: bin i of channel c is at 4 i + c
// (c = 0 red, 1 green, 2 blue, 3 luma), each the fraction of the frame's
// pixels at that level.
#pragma once

#include "plot_point.hpp"

#include <cstddef>
#include <span>

namespace grading {

constexpr size_t histogram_bins = 256;
constexpr size_t histogram_channels = 4;
constexpr size_t histogram_floats = histogram_bins * histogram_channels;
constexpr int histogram_luma_channel = 3;

// Where a bar of that value starts, as a fraction of the box's height from
// its top: 1 % of the pixels or more reaches the top (0), an empty bin stays
// on the bottom (1). Always within 0 … 1: negative values, values past the
// top and values that are not numbers (a texture holds whatever the effect
// wrote) never leave the box.
float histogram_bar_top(float value);

// The top points of the 256 bars of `channel` (0 … 3) in the box from
// box_min to box_max: bar i starts at x = box_min.x + i · width / 256.
void histogram_outline(std::span<const float, histogram_floats> data, int channel, plot_point box_min,
                       plot_point box_max, std::span<plot_point, histogram_bins> out);

} // namespace grading
