// The bokeh highlight expansion of the frame stacker and its inverse, as
// integer tables (see sedrin_stack.hpp for the curve). The tables are built
// with portable arithmetic and applied with 16-bit integer maths only, so
// both systems, and the scalar and vector row kernels, give the same bytes.
#pragma once

#include "sedrin_stack.hpp"

#include <array>
#include <cstdint>

namespace hostsim {

// Eight 16-bit numbers: a multiplier for each of the four channels, then an
// offset for each (one 16-byte load per texel in the vector kernels).
struct alignas(16) channel_map {
    uint16_t scale[4];
    uint16_t offset[4];
};

class highlight_tables {
public:
    explicit highlight_tables(const lens_settings &lens);

    // The tables of these bokeh settings, built again only when the settings
    // change (once per session in practice; building costs thousands of
    // powers).
    static const highlight_tables &of(const lens_settings &lens);

    bool active() const { return active_; }

    // Expansion of a texel by its brightest byte m, each channel c:
    //   e = (c * 256 * scale) / 65536 + offset          (saturating at 65535)
    // in stack units, the fourth number always stack_unit (the full reach).
    const channel_map &expansion(uint8_t brightest) const { return expand_[brightest]; }

    // Compression of an expanded colour by the bucket of its brightest
    // channel, in eighths of a byte level:
    //   byte = ((e * scale) / 65536 - offset (not below 0) + 4) / 8
    // (the fourth channel is left to the caller).
    static constexpr int bucket_bits = 3;
    const channel_map &compression(uint16_t brightest) const { return undo_[brightest >> bucket_bits]; }

    // The two above on one texel, for the per-pixel paths.
    void expand(const uint8_t *texel, uint16_t out[3]) const {
        const uint8_t brightest = texel[0] > texel[1] ? (texel[0] > texel[2] ? texel[0] : texel[2])
                                                      : (texel[1] > texel[2] ? texel[1] : texel[2]);
        const channel_map &map = expand_[brightest];
        for (int c = 0; c < 3; ++c)
            out[c] = expand_channel(texel[c], map.scale[c], map.offset[c]);
    }
    void compress(const uint16_t in[3], uint8_t out[3]) const {
        const uint16_t brightest = in[0] > in[1] ? (in[0] > in[2] ? in[0] : in[2]) : (in[1] > in[2] ? in[1] : in[2]);
        const channel_map &map = compression(brightest);
        for (int c = 0; c < 3; ++c)
            out[c] = compress_channel(in[c], map.scale[c], map.offset[c]);
    }

    static uint16_t expand_channel(uint8_t value, uint16_t scale, uint16_t offset) {
        const uint32_t e = ((uint32_t(value) << 8) * scale >> 16) + offset;
        return uint16_t(e > 65535 ? 65535 : e);
    }
    static uint8_t compress_channel(uint16_t value, uint16_t scale, uint16_t offset) {
        const uint32_t scaled = uint32_t(value) * scale >> 16;
        const uint32_t eighths = scaled > offset ? scaled - offset : 0;
        const uint32_t level = (eighths + 4) >> 3;
        return uint8_t(level > 255 ? 255 : level);
    }

private:
    static constexpr int buckets = 65536 >> bucket_bits;

    float intensity_ = 0, gamma_ = 1, colour_ = 1;
    bool active_ = false;
    std::array<channel_map, 256> expand_{};
    std::array<channel_map, buckets> undo_{};
};

} // namespace hostsim
