// The histogram widget: the 256 bins of one channel of the read-back
// histogram as a filled area under a line, optionally on a dark background.
// Used by the scope area and behind the tone-curve editor.
#pragma once

#include "host/imgui_forwarders.hpp"

#include <span>

namespace grading {

// Lays out an item of `size` at the cursor and draws channel `channel` (0 red,
// 1 green, 2 blue, 3 luma) of `histogram` (256 × 4 floats) into it. `alpha`
// scales the widget's colours.
void draw_histogram(ImVec2 size, std::span<const float> histogram, int channel, bool background, float alpha);

} // namespace grading
