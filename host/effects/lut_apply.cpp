/*
 * Applies a 3-D colour lookup table, stored as one row of an atlas, to an RGBA8 frame in place.
 * apply_lut first checks that the selection is usable and that its row lies inside the atlas. For
 * each pixel, locate finds the two bracketing entries on each axis: red and green over tile_size
 * steps, blue over tile_amount steps. The eight surrounding texels are then blended trilinearly
 * and rounded back to bytes by to_unorm8, and alpha is never written.
 */
#include "lut_apply.hpp"

#include <cmath>
#include <cstddef>

namespace hostsim {

namespace {

// Position of an 8-bit input value on a lookup axis of `steps` entries: the
// lower entry and the weight of the upper one.
struct axis_position {
    uint32_t lower = 0;
    uint32_t upper = 0;
    float weight = 0.0f;
};

// For example, value 128 with 17 steps gives scaled ≈ 8.03, so lower 8, upper 9 and weight ≈ 0.03.
// Value 255 gives scaled 16, so lower and upper are both 16 and the weight is 0.
axis_position locate(uint8_t value, uint32_t steps) {
    const float scaled = float(value) / 255.0f * float(steps - 1);
    axis_position position;
    position.lower = uint32_t(scaled);
    if (position.lower >= steps - 1)
        position.lower = steps - 1;
    position.upper = position.lower + 1 < steps ? position.lower + 1 : position.lower;
    position.weight = scaled - float(position.lower);
    return position;
}

uint8_t to_unorm8(float value) {
    // The blend of byte entries stays within 0..255, so the clamp only guards float rounding at
    // the ends.
    const float rounded = std::nearbyint(value);
    return uint8_t(rounded < 0.0f ? 0.0f : rounded > 255.0f ? 255.0f : rounded);
}

} // namespace

bool apply_lut(rgba8_pixels frame, rgba8_atlas atlas, lut_selection selection) {
    const uint32_t size = selection.tile_size;
    const uint32_t amount = selection.tile_amount;
    if (!frame.pixels || !atlas.pixels || size < 2 || amount < 2 || selection.atlas_index < 0 ||
        atlas.width <= 0 || atlas.height <= 0)
        return false;
    // Computed in 64 bits so that a large tile size, amount or index cannot wrap and pass the
    // bounds test.
    const uint64_t row_width = uint64_t(size) * amount;
    const uint64_t row_bottom = (uint64_t(selection.atlas_index) + 1) * size;
    if (row_width > uint64_t(atlas.width) || row_bottom > uint64_t(atlas.height))
        return false;

    const size_t stride = size_t(atlas.width) * 4;
    const uint8_t *row = atlas.pixels + size_t(selection.atlas_index) * size * stride;
    auto texel = [&](uint32_t red, uint32_t green, uint32_t blue) {
        // Inside the row, x = red + blue * size and y = green, at 4 bytes per texel.
        return row + size_t(green) * stride + (size_t(blue) * size + red) * 4;
    };
    auto lerp = [](float low, float high, float weight) { return low + (high - low) * weight; };

    // A negative width or height counts as zero pixels, so the frame is untouched but the call
    // still returns true.
    const size_t pixel_count = size_t(frame.width > 0 ? frame.width : 0) * size_t(frame.height > 0 ? frame.height : 0);
    for (size_t i = 0; i < pixel_count; ++i) {
        uint8_t *pixel = frame.pixels + i * 4;
        const axis_position r = locate(pixel[0], size);
        const axis_position g = locate(pixel[1], size);
        const axis_position b = locate(pixel[2], amount);
        // The eight surrounding entries, named by (red, green, blue) corner.
        const uint8_t *c000 = texel(r.lower, g.lower, b.lower), *c100 = texel(r.upper, g.lower, b.lower);
        const uint8_t *c010 = texel(r.lower, g.upper, b.lower), *c110 = texel(r.upper, g.upper, b.lower);
        const uint8_t *c001 = texel(r.lower, g.lower, b.upper), *c101 = texel(r.upper, g.lower, b.upper);
        const uint8_t *c011 = texel(r.lower, g.upper, b.upper), *c111 = texel(r.upper, g.upper, b.upper);
        for (int channel = 0; channel < 3; ++channel) {
            const float near_blue = lerp(lerp(c000[channel], c100[channel], r.weight),
                                         lerp(c010[channel], c110[channel], r.weight), g.weight);
            const float far_blue = lerp(lerp(c001[channel], c101[channel], r.weight),
                                        lerp(c011[channel], c111[channel], r.weight), g.weight);
            pixel[channel] = to_unorm8(lerp(near_blue, far_blue, b.weight));
        }
    }
    return true;
}

} // namespace hostsim
