// Stepping through the rows of an atlas with the mouse wheel: wheel up
// (positive delta) moves to lower rows, and the step wraps at both ends.
#pragma once

#include <cstdint>
#include <optional>

namespace luts {

// The row `wheel_delta` notches away from `row` in an atlas of `atlas_count`
// rows, wrapped into 0 ... atlas_count - 1. No row when the atlas has none
// (an image too short for one tile infers a count of 0).
std::optional<int32_t> step_atlas_row(int32_t row, int32_t wheel_delta, int32_t atlas_count);

} // namespace luts
