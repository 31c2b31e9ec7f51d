// The row kernels of the frame stacker: the per-frame work on one row of
// 16-bit stack numbers (four a texel). Two sets give the same numbers to the
// bit: a portable one, and one for processors with 256-bit integer vectors,
// chosen once at run time. All arithmetic is 16-bit with 16- or 32-bit
// products, the operations vector units have.
//
// The numbers of a row:
//   expansion     e = (c * 256 * scale) / 65536 + offset by the texel's
//                 brightest byte (highlight_tables), saturating
//   interpolation a * wa / 65536 + b * wb / 65536 + 1 for wa + wb = 65536,
//                 each product truncated: the two truncations lose from 0 to
//                 2 units, the one added back centres the error within one
//                 unit (1/28 of a byte level)
//   blend         (stack * keep + value * take + 16384) / 32768 for keep +
//                 take = 32768, rounded to nearest: exact rounding keeps a
//                 long session's running average from drifting
//   compression   back to bytes by the bucket of the brightest channel
//                 (highlight_tables), alpha full
#pragma once

#include "sedrin_highlight.hpp"

#include <cstddef>
#include <cstdint>

namespace hostsim {

// Weights of an interpolation between two numbers, in 1/65536; a second
// weight of 0 means no interpolation (the first number as it is).
struct lerp_weights {
    uint16_t first = 0, second = 0;

    static lerp_weights of_fraction(uint32_t fraction, int fraction_bits) {
        const uint16_t second = uint16_t(fraction << (16 - fraction_bits));
        return {uint16_t(65536u - second), second};
    }
    bool interpolates() const { return second != 0; }
};

// A sample's share of the running average in 1/32768; the whole of it
// (32768) replaces the average.
struct blend_share {
    uint32_t take = 0;

    bool replaces() const { return take >= 32768; }
};

struct row_kernels {
    // count texels from count + 1: each expanded, then interpolated with the
    // next one.
    void (*expand_row)(const uint8_t *texels, size_t count, const highlight_tables &tables, lerp_weights across,
                       uint16_t *out);
    // count texels of the stack moved toward the interpolation of two
    // expanded rows, then shown compressed into bytes.
    void (*blend_row)(uint16_t *stack, const uint16_t *upper, const uint16_t *lower, lerp_weights down,
                      blend_share share, const highlight_tables &tables, size_t count, uint8_t *shown);
    // count texels of the stack shown compressed into bytes.
    void (*show_row)(const uint16_t *stack, size_t count, const highlight_tables &tables, uint8_t *shown);
};

// The portable kernels (the reference the vector ones are tested against).
const row_kernels &portable_row_kernels();

// The vector kernels when the processor has them, else null.
const row_kernels *vector_row_kernels();

// The fastest kernels this processor runs.
const row_kernels &fastest_row_kernels();

} // namespace hostsim
