/*
 * Tests apply_lut, which maps an RGBA frame in place through one row of a LUT atlas, chosen by a
 * selection of row index, tile size and tile count. A refused selection must return false and
 * leave the frame untouched, and alpha must come through unchanged.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "lut_apply.hpp"
#include "sample_luts.hpp"

using hostsim::apply_lut;
using hostsim::lut_selection;
using hostsim::rgba8_atlas;
using hostsim::rgba8_pixels;

namespace {

// Every 8-bit level on each channel at least once, mixed across channels,
// with varying alpha.
std::vector<uint8_t> test_frame() {
    // The frame has 4096 pixels. Red steps through every level 16 times, and green and blue step
    // by 7 and by -3. Both steps are odd, so each run of 256 pixels covers every level, and
    // green's i / 256 term shifts its mix on each pass.
    std::vector<uint8_t> frame;
    for (int i = 0; i < 256 * 16; ++i) {
        frame.push_back(uint8_t(i));
        frame.push_back(uint8_t(i * 7 + i / 256));
        frame.push_back(uint8_t(255 - i * 3));
        frame.push_back(uint8_t(i * 13));
    }
    return frame;
}

// The 4096 pixels are seen as 256 by 16. The view points into the vector, so apply_lut writes into
// frame.
rgba8_pixels view(std::vector<uint8_t> &frame) { return {frame.data(), int32_t(frame.size() / 4 / 16), 16}; }
rgba8_atlas view(const sample_luts::image &atlas) { return {atlas.pixels.data(), atlas.width, atlas.height}; }

int largest_difference(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    int largest = 0;
    // a and b must have the same size. Only the worst single-byte difference is kept.
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

} // namespace

TEST(lut_apply, a_neutral_lut_leaves_the_frame_unchanged_within_one_level) {
    const sample_luts::colour_transform rows[] = {sample_luts::neutral};
    // For size 32, the single-row atlas holds 32 tiles of 32 by 32 side by side. The selection is
    // row 0, with both the tile size and the tile count equal to size.
    for (int32_t size : {32, 64, 16}) {
        SCOPED_TRACE(size);
        const sample_luts::image atlas = sample_luts::make_atlas(size, rows, 4);
        const std::vector<uint8_t> original = test_frame();
        std::vector<uint8_t> frame = original;
        ASSERT_TRUE(apply_lut(view(frame), view(atlas), {0, uint32_t(size), uint32_t(size)}));
        EXPECT_LE(largest_difference(original, frame), 1);
        for (size_t i = 3; i < frame.size(); i += 4)
            ASSERT_EQ(frame[i], original[i]) << "alpha is kept";
    }
}

TEST(lut_apply, applies_the_selected_row_of_an_atlas) {
    const sample_luts::colour_transform rows[] = {sample_luts::neutral, sample_luts::invert, sample_luts::neutral};
    const sample_luts::image atlas = sample_luts::make_atlas(32, rows, 4);
    const std::vector<uint8_t> original = test_frame();

    std::vector<uint8_t> frame = original;
    ASSERT_TRUE(apply_lut(view(frame), view(atlas), {1, 32, 32}));
    int largest = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        // Alpha must stay as it was, and the colour channels must be inverted to within one level.
        const int expected = i % 4 == 3 ? original[i] : 255 - original[i];
        largest = std::max(largest, std::abs(frame[i] - expected));
    }
    EXPECT_LE(largest, 1);

    frame = original;
    // Row 2 is neutral again, so the result depends on the selected row.
    ASSERT_TRUE(apply_lut(view(frame), view(atlas), {2, 32, 32}));
    EXPECT_LE(largest_difference(original, frame), 1);
}

TEST(lut_apply, interpolates_between_entries_on_all_three_axes) {
    // A 2 x 2 x 2 table, black everywhere except red at the (1, 1, 1) corner:
    // the output red is 255 times the product of the three weights.
    std::vector<uint8_t> table(4 * 2 * 4, 0);
    // The corner is at y 1, x 3, which is pixel 7 of the 4-pixel-wide table, so its red byte is
    // byte 28.
    uint8_t *corner = &table[(1 * 4 + (1 * 2 + 1)) * 4];   // y = green 1, x = red 1 + blue 1 * 2
    corner[0] = 255;
    const rgba8_atlas atlas{table.data(), 4, 2};
    struct case_ {
        uint8_t r, g, b;
        int red;
    } cases[] = {
        {255, 255, 255, 255}, {0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0},
        {128, 128, 128, 32},    // 255 * (128/255)^3 = 32.2
        {255, 128, 255, 128},   // one axis halfway
        {51, 255, 102, 20},     // 255 * 0.2 * 0.4
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> pixel = {c.r, c.g, c.b, 77};
        // A tile size of 2 with 2 tiles: red and blue span the 4 pixels across, and green spans
        // the 2 rows.
        ASSERT_TRUE(apply_lut({pixel.data(), 1, 1}, atlas, {0, 2, 2}));
        EXPECT_EQ(pixel, (std::vector<uint8_t>{uint8_t(c.red), 0, 0, 77}))
            << int(c.r) << ',' << int(c.g) << ',' << int(c.b);
    }
}

TEST(lut_apply, a_selection_outside_the_atlas_leaves_the_frame_alone) {
    const sample_luts::colour_transform rows[] = {sample_luts::invert, sample_luts::invert};
    const sample_luts::image atlas = sample_luts::make_atlas(16, rows, 4);   // 256 x 32
    // Each selection is refused. Rows 2 and -1 do not exist, and a zero size or zero count is
    // refused, as is a 1 by 1 table. Seventeen tiles of 16 need 272 pixels of a 256-wide atlas,
    // and a size and count of 2^31 give products beyond 32 bits.
    const lut_selection selections[] = {
        {2, 16, 16},  {-1, 16, 16}, {0, 0, 16}, {0, 16, 0}, {0, 1, 1},
        {0, 16, 17},  // one tile wider than the atlas
        {1, 32, 8},   // row 1 of 32-pixel rows ends below the atlas
        {0, 0x80000000u, 0x80000000u},
    };
    const std::vector<uint8_t> original = test_frame();
    for (const lut_selection &s : selections) {
        SCOPED_TRACE(std::to_string(s.atlas_index) + " " + std::to_string(s.tile_size) + " " +
                     std::to_string(s.tile_amount));
        std::vector<uint8_t> frame = original;
        EXPECT_FALSE(apply_lut(view(frame), view(atlas), s));
        EXPECT_EQ(frame, original);
    }
    std::vector<uint8_t> frame = original;
    // A null atlas with no size is refused the same way.
    EXPECT_FALSE(apply_lut(view(frame), {nullptr, 0, 0}, {0, 16, 16}));
    EXPECT_EQ(frame, original);
}
