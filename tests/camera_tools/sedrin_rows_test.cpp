// The stacker's vector row kernels give the portable kernels' numbers to the
// bit, on random rows of every ragged length, with and without highlights,
// interpolation and blending.
#include "sedrin_rows.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace hostsim;

namespace {

// Fills the buffer from the generator, then overwrites runs of 8 bytes every 37 positions,
// alternating between all 0 and all 255. The run at 0 is zeros, the one at 37 is 255s and the one
// at 74 is zeros again. The bound i + 8 < count keeps every run inside the buffer, so a count of 8
// or less gets no runs.
std::vector<uint8_t> random_bytes(std::mt19937 &random, size_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t &byte : bytes)
        byte = uint8_t(random());
    // Some flat runs of the extremes, where rounding and saturation show.
    for (size_t i = 0; i + 8 < count; i += 37)
        for (size_t j = 0; j < 8; ++j)
            bytes[i + j] = (i / 37) % 2 ? 255 : 0;
    return bytes;
}

// Each value is uniform from 0 to largest inclusive. Every 29th slot is then pinned alternately to
// 0 and to largest (slot 0 gets 0, slot 29 gets largest), while i + 4 < count.
std::vector<uint16_t> random_numbers(std::mt19937 &random, size_t count, uint16_t largest) {
    std::vector<uint16_t> numbers(count);
    for (uint16_t &number : numbers)
        number = uint16_t(random() % (uint32_t(largest) + 1));
    for (size_t i = 0; i + 4 < count; i += 29)
        numbers[i] = (i / 29) % 2 ? largest : 0;
    return numbers;
}

// Only the three bokeh fields differ from a default lens, and the gamma is 0.5 for every case.
lens_settings bokeh(float intensity, float colour) {
    lens_settings lens;
    lens.bokeh_intensity = intensity;
    lens.bokeh_gamma = 0.5f;
    lens.bokeh_color_intensity = colour;
    return lens;
}

} // namespace

TEST(sedrin_rows, the_vector_kernels_match_the_portable_ones_to_the_bit) {
    const row_kernels *vector = vector_row_kernels();
    // A null table means this processor has no vector kernels, so the comparison is skipped rather
    // than failed.
    if (vector == nullptr)
        GTEST_SKIP() << "this processor has no 256-bit integer vectors";
    const row_kernels &portable = portable_row_kernels();
    // A fixed seed makes every run draw the same rows, so a mismatch reproduces.
    std::mt19937 random(20261213);
    const std::pair<float, float> settings[] = {{0, 1}, {0.7f, 0.5f}, {1, 0}, {1, 1}};
    const lerp_weights lerps[] = {{}, lerp_weights::of_fraction(1, 7), lerp_weights::of_fraction(64, 7),
                                  lerp_weights::of_fraction(127, 7)};
    const blend_share shares[] = {{1}, {3}, {16384}, {32767}, {32768}};
    for (const auto &[intensity, colour] : settings) {
        const highlight_tables tables(bokeh(intensity, colour));
        // Lengths below, at and just past multiples of 4 and 8 give rows with texels left over
        // after whole steps, alongside longer rows.
        for (const size_t texels : {1, 3, 4, 7, 8, 9, 12, 31, 64, 133}) {
            const size_t numbers = texels * 4;
            const std::string where = "bokeh " + std::to_string(intensity) + ", " + std::to_string(texels) + " texels";
            // One texel (4 bytes) more than the row covers, so any read of the texel after the
            // last one stays inside the buffer.
            const std::vector<uint8_t> bytes = random_bytes(random, numbers + 4);
            for (const lerp_weights &across : lerps) {
                std::vector<uint16_t> expected(numbers), actual(numbers);
                portable.expand_row(bytes.data(), texels, tables, across, expected.data());
                vector->expand_row(bytes.data(), texels, tables, across, actual.data());
                EXPECT_EQ(actual, expected) << "expand, weight " << across.second << ", " << where;
            }

            // Every stack row drawn here shares the bound 64260. This stack feeds show_row and is
            // the starting point of every blend below.
            const std::vector<uint16_t> stack = random_numbers(random, numbers, 64260);
            std::vector<uint8_t> shown_expected(numbers), shown_actual(numbers);
            portable.show_row(stack.data(), texels, tables, shown_expected.data());
            vector->show_row(stack.data(), texels, tables, shown_actual.data());
            EXPECT_EQ(shown_actual, shown_expected) << "show, " << where;

            const std::vector<uint16_t> upper = random_numbers(random, numbers, 64260);
            const std::vector<uint16_t> lower = random_numbers(random, numbers, 64260);
            for (const lerp_weights &down : lerps)
                for (const blend_share &share : shares) {
                    // Both kernels start from fresh copies of the same stack because blend_row
                    // updates it in place. The shown buffers left over from show_row are
                    // overwritten as blend outputs.
                    std::vector<uint16_t> stack_expected = stack, stack_actual = stack;
                    portable.blend_row(stack_expected.data(), upper.data(), lower.data(), down, share, tables, texels,
                                       shown_expected.data());
                    vector->blend_row(stack_actual.data(), upper.data(), lower.data(), down, share, tables, texels,
                                      shown_actual.data());
                    EXPECT_EQ(stack_actual, stack_expected) << "blend, share " << share.take << ", " << where;
                    EXPECT_EQ(shown_actual, shown_expected) << "blend shown, share " << share.take << ", " << where;
                }
        }
    }
}

TEST(sedrin_rows, without_highlights_bytes_survive_the_round_trip_exactly) {
    // Expansion by 28 steps a level and compression back must be exact for
    // every byte, or an unblurred frame would change.
    const highlight_tables tables{lens_settings{}};
    // The input has 257 texels but only 256 are expanded. The last texel is slack, and the final
    // comparison leaves out its 4 bytes.
    std::vector<uint8_t> bytes(257 * 4), back(256 * 4);
    // The channel offsets 0, 85 and 170 wrap modulo 256, so over i = 0..255 each colour channel
    // takes every byte value once, while alpha stays 255.
    for (size_t i = 0; i < 257; ++i)
        for (int c = 0; c < 4; ++c)
            bytes[i * 4 + size_t(c)] = c == 3 ? 255 : uint8_t(i + size_t(c) * 85);
    std::vector<uint16_t> stack(256 * 4);
    const row_kernels &kernels = fastest_row_kernels();
    kernels.expand_row(bytes.data(), 256, tables, {}, stack.data());
    // Texel 0's alpha of 255 must expand to exactly stack_unit.
    EXPECT_EQ(stack[3], stack_unit);
    kernels.show_row(stack.data(), 256, tables, back.data());
    EXPECT_EQ(back, std::vector<uint8_t>(bytes.begin(), bytes.end() - 4));
}
