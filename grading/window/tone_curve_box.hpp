// The tone-curve box: the histogram of the curve's channel as a dim
// background, the curve editor over it, and in colour mode the row of
// channel buttons (Y, R, G, B) that chooses the curve shown.
#pragma once

#include "section_heading.hpp"
#include "spline_mirror.hpp"

namespace grading {

struct tone_curve_box {
    const char *editor_id;    // "Curves RGB" in colour mode, "Curves Greyscale" in monochrome
    int channel;              // 0 red, 1 green, 2 blue, 3 master
    bool channel_buttons;     // colour mode only
    spline_mirror &curve;     // the curve of that channel
};

void draw_tone_curve_box(const window_frame &frame, const section_extent &extent, const tone_curve_box &box);

} // namespace grading
