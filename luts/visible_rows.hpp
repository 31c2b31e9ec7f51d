// Which rows of a long list of equally tall rows fall inside a view, so that
// only those are drawn. Positions are in screen pixels, growing downwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

struct row_range {
    int32_t begin = 0;   // first row to draw
    int32_t end = 0;     // one past the last
};

// Rows [0, count) start at first_row_y, one every `pitch` pixels (pitch > 0).
// One row more on either side is included, so a row cut by the view's edge is
// drawn whole.
inline row_range rows_in_view(float first_row_y, float pitch, float view_top, float view_bottom, int32_t count) {
    const auto clamp_row = [count](double row) { return int32_t(std::clamp(row, 0.0, double(count))); };
    row_range range;
    range.begin = clamp_row(std::floor((double(view_top) - first_row_y) / pitch) - 1.0);
    range.end = std::max(range.begin, clamp_row(std::ceil((double(view_bottom) - first_row_y) / pitch) + 1.0));
    return range;
}
