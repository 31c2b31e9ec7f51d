// Sine, cosine and arc tangent of angles given in turns (1 turn = 2π), made
// of +, −, ×, ÷ and square roots only. Those are correctly rounded on every
// system, where the C library's sin, cos and atan2 differ between Linux and
// Windows in their last bits; the wheels' hues (stored in presets) and the
// points the window draws from them are then the same bytes everywhere.
#pragma once

namespace grading {

// sin(2π·turns) and cos(2π·turns), within 1e-7 of the exact value.
float sin_turns(float turns);
float cos_turns(float turns);

// The angle of (x, y) from the positive x axis, in turns, in (-0.5, 0.5]:
// atan2(y, x) / 2π. (0, 0) has angle 0; zeros count as positive.
float atan2_turns(float y, float x);

} // namespace grading
