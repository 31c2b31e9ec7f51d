#include <gtest/gtest.h>

#include "atlas_row_step.hpp"

using namespace luts;

TEST(atlas_row_step, wheel_up_moves_to_lower_rows_and_wraps_at_both_ends) {
    struct case_ {
        int32_t row, delta, count;
        std::optional<int32_t> expected;
    } cases[] = {
        {0, 1, 4, 3}, {0, -1, 4, 1}, {0, 5, 4, 3}, {3, -1, 4, 0}, {2, 1, 4, 1},
        {0, -9, 4, 1}, {1, 0, 4, 1}, {0, 1, 1, 0},
        // A row stored beyond the atlas (a favourite) is brought back into it.
        {9, 1, 4, 0},
        {-7, 1, 4, 0},
        // The extremes of the types do not overflow.
        {INT32_MAX, INT16_MIN, INT32_MAX, 32768}, {INT32_MIN, INT16_MAX, 3, 0},
        // No rows: nothing to step through, and no division by zero.
        {0, 1, 0, std::nullopt}, {2, -1, 0, std::nullopt}, {0, 1, -3, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.delta << " " << c.count);
        EXPECT_EQ(step_atlas_row(c.row, c.delta, c.count), c.expected);
    }
}
