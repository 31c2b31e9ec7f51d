// The grading window "Tarnwick: Kelvane+": scopes, the colour/monochrome
// switch, and the sections of the mode in a child region ("main" or
// "monochrome_gui"), with one action that resets everything.
//
// Drawn by the overlay event while the overlay is open and the grading
// technique is enabled. It only edits the runtime record's mirrors and marks
// them dirty; the begin-effects pass pushes them. It keeps no state between
// frames apart from what the toolkit keeps for every window (place, size,
// which sections are open).
#pragma once

#include "host/host_api.hpp"

namespace grading {

struct grading_runtime_state;
struct grading_device_state;

inline constexpr const char *grading_window_title = "Tarnwick: Kelvane+";

// device may be null (a runtime whose device the plug-in never saw): the
// window then draws without wheel images.
void draw_grading_window(rs::effect_runtime *runtime, grading_runtime_state &state, const grading_device_state *device);

} // namespace grading
