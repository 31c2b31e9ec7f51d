// The bypass toggle: a small two-cell switch that flips a stage's bypass
// uniform. The upper cell lit means the stage is active, the lower cell
// lit means it is bypassed. Its toolkit id is its label.
#pragma once

#include "grading_runtime_state.hpp"
#include "host/imgui_forwarders.hpp"

namespace grading {

// True when a click flipped the value (which is then marked dirty).
bool draw_bypass_toggle(const char *label, registered_variable<bool> &bypass, ImVec2 size);

} // namespace grading
