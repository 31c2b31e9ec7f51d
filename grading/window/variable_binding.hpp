// Binding a toolkit widget to a mirrored float: the widget edits the value in
// place, and a change marks the mirror dirty for the next begin-effects push.
#pragma once

#include "grading_runtime_state.hpp"

#include <cmath>

namespace grading {

// Calls widget(float *value) on the variable's value; true when it changed
// the value. A value that is not a finite number (typed as "nan" or "inf")
// is refused: the previous value stays and nothing changed. A change never
// clears the dirty flag.
template <typename Widget>
bool bind_float(registered_variable<float> &variable, Widget widget) {
    const float previous = variable.values[0];
    if (!widget(&variable.values[0]))
        return false;
    if (!std::isfinite(variable.values[0])) {
        variable.values[0] = previous;
        return false;
    }
    variable.dirty = true;
    return true;
}

} // namespace grading
