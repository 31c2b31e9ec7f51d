/*
 * Does the grading effect's pixel arithmetic on RGBA8 buffers, walking rows by row_pitch and
 * pixels four bytes at a time. kelvane_luma supplies the integer luma that both the monochrome
 * curve and the histogram's fourth channel use.
 */
#include "kelvane_grading.hpp"

#include <algorithm>
#include <array>

namespace hostsim {

uint8_t kelvane_luma(uint8_t r, uint8_t g, uint8_t b) {
    // The weights sum to 256 and the 128 rounds the result, so white gives (65280 + 128) >> 8 =
    // 255 and the result stays within a byte.
    return uint8_t((54u * r + 183u * g + 19u * b + 128u) >> 8);
}

void kelvane_apply_curves(const rgba8_image &image, const uint8_t *lookup_row, bool monochrome) {
    for (uint32_t y = 0; y < image.height; ++y) {
        uint8_t *texel = image.pixels + size_t(y) * image.row_pitch;
        for (uint32_t x = 0; x < image.width; ++x, texel += 4) {
            if (monochrome) {
                // In monochrome mode the red byte of the luma's own texel is read: luma 100 reads
                // lookup_row[400].
                const uint8_t level = lookup_row[4 * kelvane_luma(texel[0], texel[1], texel[2])];
                texel[0] = texel[1] = texel[2] = level;
            } else {
                texel[0] = lookup_row[4 * texel[0] + 0];
                texel[1] = lookup_row[4 * texel[1] + 1];
                texel[2] = lookup_row[4 * texel[2] + 2];
            }
        }
    }
}

void kelvane_histogram(const rgba8_image &image, float *bins) {
    // Counts follow the layout of bins: red at level 10 increments counts[40], and luma at level
    // 10 increments counts[43].
    std::array<uint32_t, kelvane_histogram_floats> counts{};
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t *texel = image.pixels + size_t(y) * image.row_pitch;
        for (uint32_t x = 0; x < image.width; ++x, texel += 4) {
            ++counts[4 * texel[0] + 0];
            ++counts[4 * texel[1] + 1];
            ++counts[4 * texel[2] + 2];
            ++counts[4 * kelvane_luma(texel[0], texel[1], texel[2]) + 3];
        }
    }
    // Computing the pixel count as a double avoids overflow in width x height; with zero pixels
    // every bin becomes 0.
    const double pixels = double(image.width) * image.height;
    for (size_t i = 0; i < kelvane_histogram_floats; ++i)
        bins[i] = pixels > 0 ? float(counts[i] / pixels) : 0.0f;
}

} // namespace hostsim
