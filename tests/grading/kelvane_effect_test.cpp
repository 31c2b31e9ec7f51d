// The simulator's pixel work for the grading effect on a small picture: the
// lookup row applied per channel or by luma, and the four-channel histogram.
#include "effects/kelvane_grading.hpp"

#include <array>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

using hostsim::rgba8_image;

// Two rows of three pixels, with a padded row pitch.
struct picture {
    static constexpr uint32_t width = 3, height = 2, pitch = 16;
    std::array<uint8_t, pitch * height> bytes{};

    picture() {
        const uint8_t texels[6][4] = {{0, 0, 0, 255},     {255, 255, 255, 7}, {10, 20, 30, 255},
                                      {255, 0, 0, 255},   {0, 255, 0, 255},   {10, 20, 30, 255}};
        for (uint32_t i = 0; i < 6; ++i)
            std::copy(texels[i], texels[i] + 4, &bytes[(i / width) * pitch + (i % width) * 4]);
    }
    rgba8_image image() { return {bytes.data(), width, height, pitch}; }
    const uint8_t *texel(uint32_t i) const { return &bytes[(i / width) * pitch + (i % width) * 4]; }
};

// Red inverted, green + 1 (capped), blue unchanged; the red byte alone is the
// monochrome curve.
std::vector<uint8_t> lookup_row() {
    std::vector<uint8_t> row(256 * 4);
    for (int i = 0; i < 256; ++i) {
        row[4 * i + 0] = uint8_t(255 - i);
        row[4 * i + 1] = uint8_t(std::min(i + 1, 255));
        row[4 * i + 2] = uint8_t(i);
        row[4 * i + 3] = 255;
    }
    return row;
}

TEST(kelvane_effect, luma_uses_rec709_weights_in_whole_levels) {
    EXPECT_EQ(hostsim::kelvane_luma(0, 0, 0), 0);
    EXPECT_EQ(hostsim::kelvane_luma(255, 255, 255), 255);
    EXPECT_EQ(hostsim::kelvane_luma(255, 0, 0), 54);
    EXPECT_EQ(hostsim::kelvane_luma(0, 255, 0), 182);
    EXPECT_EQ(hostsim::kelvane_luma(0, 0, 255), 19);
}

TEST(kelvane_effect, curves_apply_per_channel_or_by_luma_and_keep_alpha) {
    const std::vector<uint8_t> row = lookup_row();
    picture colour;
    hostsim::kelvane_apply_curves(colour.image(), row.data(), false);
    EXPECT_EQ(std::vector<uint8_t>(colour.texel(1), colour.texel(1) + 4), (std::vector<uint8_t>{0, 255, 255, 7}));
    EXPECT_EQ(std::vector<uint8_t>(colour.texel(2), colour.texel(2) + 4), (std::vector<uint8_t>{245, 21, 30, 255}));

    picture mono;
    hostsim::kelvane_apply_curves(mono.image(), row.data(), true);
    EXPECT_EQ(std::vector<uint8_t>(mono.texel(3), mono.texel(3) + 4), (std::vector<uint8_t>{201, 201, 201, 255}));
    EXPECT_EQ(std::vector<uint8_t>(mono.texel(1), mono.texel(1) + 4), (std::vector<uint8_t>{0, 0, 0, 7}));
    // The padding between rows is left alone.
    EXPECT_EQ(mono.bytes[12], 0);
}

TEST(kelvane_effect, histogram_bins_are_fractions_of_the_pixels) {
    picture p;
    std::vector<float> bins(hostsim::kelvane_histogram_floats, -1.0f);
    hostsim::kelvane_histogram(p.image(), bins.data());

    for (int channel = 0; channel < 4; ++channel) {
        float total = 0;
        for (size_t i = 0; i < 256; ++i)
            total += bins[4 * i + channel];
        EXPECT_FLOAT_EQ(total, 1.0f) << channel;
    }
    EXPECT_FLOAT_EQ(bins[4 * 10 + 0], 2.0f / 6);    // two pixels with red 10
    EXPECT_FLOAT_EQ(bins[4 * 255 + 0], 2.0f / 6);   // white and pure red
    EXPECT_FLOAT_EQ(bins[4 * 0 + 2], 3.0f / 6);     // black, red, green have no blue
    EXPECT_FLOAT_EQ(bins[4 * hostsim::kelvane_luma(10, 20, 30) + 3], 2.0f / 6);
    EXPECT_FLOAT_EQ(bins[4 * 54 + 3], 1.0f / 6);

    std::vector<float> empty(hostsim::kelvane_histogram_floats, -1.0f);
    hostsim::kelvane_histogram({nullptr, 0, 0, 0}, empty.data());
    EXPECT_EQ(std::accumulate(empty.begin(), empty.end(), 0.0f), 0.0f);
}

} // namespace
