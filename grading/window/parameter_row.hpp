// The parameter row: one float uniform edited with a wide slider that shows
// no number and a compact numeric drag field, under a right-aligned label.
//
//   - the numeric field is grey while the value equals its initial value;
//   - Shift + wheel over the row steps by twice the drag speed, once per
//     frame whatever the wheel's delta, unclamped;
//   - a right click anywhere on the row resets the value;
//   - Ctrl + click types a value, unclamped; what is not a finite number is
//     refused and the previous value stays.
//
// Toolkit ids: LABEL/Slider/## and LABEL/Drag/##.
#pragma once

#include "grading_runtime_state.hpp"
#include "window_frame.hpp"

namespace grading {

struct parameter_definition {
    const char *label;
    registered_variable<float> grading_runtime_state::*variable;
    float min, max;
    float speed;         // drag speed; the wheel step is twice this
    const char *format;
};

void draw_parameter_row(const window_frame &frame, const parameter_definition &row);

} // namespace grading
