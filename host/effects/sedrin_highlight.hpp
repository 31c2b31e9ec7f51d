// The bokeh highlight expansion of the frame stacker and its inverse, in
// integer tables (see sedrin_stack.hpp for the curve). The tables are built
// with portable arithmetic and applied with integer maths only, so both
// systems produce the same bytes.
#pragma once

#include "sedrin_stack.hpp"

#include <array>
#include <cstdint>

namespace hostsim {

class highlight_tables {
public:
    explicit highlight_tables(const lens_settings &lens);

    // The tables of these bokeh settings, built again only when the settings
    // change (once per session in practice; building costs thousands of
    // powers).
    static const highlight_tables &of(const lens_settings &lens);

    bool active() const { return active_; }

    // The texel's colour expanded, in stack units (stack_unit is 1.0).
    void expand(const uint8_t *texel, uint16_t out[3]) const {
        const uint8_t brightest = texel[0] > texel[1] ? (texel[0] > texel[2] ? texel[0] : texel[2])
                                                      : (texel[1] > texel[2] ? texel[1] : texel[2]);
        const int32_t scale = expand_[brightest].scale, offset = expand_[brightest].offset;
        for (int c = 0; c < 3; ++c)
            out[c] = uint16_t((int32_t(texel[c]) * scale + offset + 128) >> 8);
    }

    // An expanded colour in stack units back to bytes.
    void compress(const uint16_t in[3], uint8_t out[3]) const {
        const uint16_t brightest = in[0] > in[1] ? (in[0] > in[2] ? in[0] : in[2]) : (in[1] > in[2] ? in[1] : in[2]);
        const linear_map &undo = undo_[brightest >> bucket_bits];
        const int32_t scale = undo.scale, offset = undo.offset;
        for (int c = 0; c < 3; ++c) {
            const int32_t value = (int32_t(in[c]) * scale - offset + (1 << 17)) >> 18;
            out[c] = uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
        }
    }

private:
    static constexpr int bucket_bits = 3;
    static constexpr int buckets = 65536 >> bucket_bits;

    float intensity_ = 0, gamma_ = 1, colour_ = 1;
    bool active_ = false;
    // Scale and offset side by side: one cache line per pixel's look-up.
    struct linear_map {
        int32_t scale, offset;
    };
    // expanded = (byte * scale + offset) / 256, by the brightest byte.
    std::array<linear_map, 256> expand_{};
    // byte = (expanded * scale - offset) / 2^18, by the brightest expanded
    // channel's bucket.
    std::array<linear_map, buckets> undo_{};
};

} // namespace hostsim
