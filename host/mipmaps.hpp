// Box-filter down-sampling of one mip level into the next, for the two
// formats the host generates mip chains for. Destination texel (x, y) averages
// the 2x2 source block at (2x, 2y); where a source level is one texel wide or
// high the block repeats that row or column. (As with the usual hardware box
// filter, the last row or column of an odd size above 1 is not sampled.)
#pragma once

#include <cstddef>
#include <cstdint>

namespace hostsim {

// The size of mip level `level` of an extent: max(1, extent >> level).
constexpr uint32_t mip_extent(uint32_t extent, uint32_t level) {
    return level >= 32 ? 1u : (extent >> level) > 0 ? (extent >> level) : 1u;
}

// Number of levels in a full chain down to 1x1.
uint32_t full_mip_chain(uint32_t width, uint32_t height);

// src: width x height RGBA8 texels, rows packed; dst: the next level's
// mip_extent(width, 1) x mip_extent(height, 1) texels. Rounds to nearest.
void downsample_rgba8(const uint8_t *src, uint32_t width, uint32_t height, uint8_t *dst);

// Same for four 32-bit floats per texel.
void downsample_rgba32f(const float *src, uint32_t width, uint32_t height, float *dst);

} // namespace hostsim
