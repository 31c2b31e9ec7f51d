/*
 * Box-filter mip generation: for_each_block maps every texel of the next level to the indices of
 * its 2x2 source block, and both downsample functions average those four texels per channel
 * through it. full_mip_chain counts levels by halving both sides with mip_extent until each
 * reaches 1, so 8x4 gives 4.
 */
#include "mipmaps.hpp"

namespace hostsim {
namespace {

// Calls emit(dst_index, i00, i10, i01, i11) with the texel indices of the 2x2
// source block of every destination texel.
template <typename Emit>
void for_each_block(uint32_t width, uint32_t height, Emit &&emit) {
    // Example: a 5x1 source gives 2x1 texels; x 0 reads columns 0 and 1, x 1 reads 2 and 3, and
    // column 4 is never read. With height 1, y0 + 1 is not below height, so y1 falls back to y0
    // and the row counts twice.
    const uint32_t out_width = mip_extent(width, 1), out_height = mip_extent(height, 1);
    for (uint32_t y = 0; y < out_height; ++y) {
        const uint32_t y0 = y * 2, y1 = y0 + 1 < height ? y0 + 1 : y0;
        for (uint32_t x = 0; x < out_width; ++x) {
            const uint32_t x0 = x * 2, x1 = x0 + 1 < width ? x0 + 1 : x0;
            emit(size_t(y) * out_width + x, size_t(y0) * width + x0, size_t(y0) * width + x1,
                 size_t(y1) * width + x0, size_t(y1) * width + x1);
        }
    }
}

} // namespace

uint32_t full_mip_chain(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    while (width > 1 || height > 1) {
        width = mip_extent(width, 1);
        height = mip_extent(height, 1);
        ++levels;
    }
    return levels;
}

void downsample_rgba8(const uint8_t *src, uint32_t width, uint32_t height, uint8_t *dst) {
    for_each_block(width, height, [&](size_t out, size_t a, size_t b, size_t c, size_t d) {
        for (int channel = 0; channel < 4; ++channel) {
            const unsigned sum = unsigned(src[a * 4 + channel]) + src[b * 4 + channel] +
                                 src[c * 4 + channel] + src[d * 4 + channel];
            // Adding 2 before dividing rounds to nearest: texels 1, 2, 2, 2 sum to 7 and give 2.
            dst[out * 4 + channel] = uint8_t((sum + 2) / 4);
        }
    });
}

void downsample_rgba32f(const float *src, uint32_t width, uint32_t height, float *dst) {
    for_each_block(width, height, [&](size_t out, size_t a, size_t b, size_t c, size_t d) {
        for (int channel = 0; channel < 4; ++channel)
            dst[out * 4 + channel] = (src[a * 4 + channel] + src[b * 4 + channel] +
                                      src[c * 4 + channel] + src[d * 4 + channel]) * 0.25f;
    });
}

} // namespace hostsim
