// A point of a widget's plot in screen pixels (y down), for the geometry the
// grading window computes without the toolkit.
#pragma once

namespace grading {

struct plot_point {
    float x = 0.0f, y = 0.0f;
};

} // namespace grading
