#include "atlas_row_step.hpp"

namespace luts {

std::optional<int32_t> step_atlas_row(int32_t row, int32_t wheel_delta, int32_t atlas_count) {
    if (atlas_count <= 0)
        return std::nullopt;
    // In 64 bits, so no operand can overflow; the remainder is then moved
    // into the non-negative range.
    const int64_t count = atlas_count;
    int64_t stepped = (int64_t(row) - int64_t(wheel_delta) + count) % count;
    if (stepped < 0)
        stepped += count;
    return int32_t(stepped);
}

} // namespace luts
