// The grading window's look: 25 style colours and 8 style variables pushed
// before its Begin and popped after its End, so the host's own style is the
// same after the window as before it.
#pragma once

namespace grading {

// The frame shape the theme gives every framed widget; the window's look
// needs both (the benchmark draws its reference under the same).
inline constexpr float theme_frame_rounding = 3.0f;
inline constexpr float theme_frame_border_size = 1.0f;

void push_window_theme();
// Pops exactly what push_window_theme pushed.
void pop_window_theme();

} // namespace grading
