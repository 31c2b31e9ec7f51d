// Sections of the grading window: a framed collapsing header per section, and
// inside it sub-headings that carry the bypass toggle of their stage at the
// right edge.
#pragma once

#include "grading_runtime_state.hpp"
#include "window_frame.hpp"

namespace grading {

// The width and left edge of a section's content, taken at its start.
struct section_extent {
    float width;
    float left;   // cursor x in window coordinates
};

// The section's header; true while it is open. Open at first use.
bool begin_section(const char *title);
section_extent measure_section();

// The title, the stage's bypass toggle flush right, then a separator.
void draw_sub_heading(const window_frame &frame, const section_extent &extent, const char *title,
                      registered_variable<bool> &bypass, const char *bypass_label);

} // namespace grading
