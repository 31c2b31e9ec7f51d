/*
 * Portable row kernels for the frame stacker, plus the one-time choice between them and the vector
 * set. The expand kernel turns count + 1 byte texels into 16-bit stack numbers and interpolates
 * each with its right neighbour. The blend kernel interpolates two such rows vertically, moves the
 * stack toward the result, and compresses every texel back into the shown bytes. The show kernel
 * only compresses.
 */
#include "sedrin_rows.hpp"

namespace hostsim {
namespace {

uint16_t interpolated(uint16_t a, uint16_t b, lerp_weights weights) {
    // Example: a = b = 1000 with weights 32768/32768 gives 500 + 500 + 1 = 1001.
    return uint16_t((uint32_t(a) * weights.first >> 16) + (uint32_t(b) * weights.second >> 16) + 1);
}

void expand_texel(const uint8_t *texel, const highlight_tables &tables, uint16_t *out) {
    tables.expand(texel, out);
    out[3] = stack_unit;   // the full reach
}

void show_texel(const uint16_t *stack, const highlight_tables &tables, uint8_t *shown) {
    tables.compress(stack, shown);
    shown[3] = 255;
}

void expand_row_portable(const uint8_t *texels, size_t count, const highlight_tables &tables, lerp_weights across,
                         uint16_t *out) {
    if (count == 0)
        return;
    uint16_t current[4], next[4];
    expand_texel(texels, tables, current);
    // Each step reads texel i + 1, so the caller must supply count + 1 texels.
    for (size_t i = 0; i < count; ++i, out += 4) {
        expand_texel(texels + (i + 1) * 4, tables, next);
        for (int c = 0; c < 4; ++c)
            out[c] = across.interpolates() ? interpolated(current[c], next[c], across) : current[c];
        for (int c = 0; c < 4; ++c)
            current[c] = next[c];
    }
}

void blend_row_portable(uint16_t *stack, const uint16_t *upper, const uint16_t *lower, lerp_weights down,
                        blend_share share, const highlight_tables &tables, size_t count, uint8_t *shown) {
    // keep + take = 32768. Example: take 8192, stack 1000, value 2000 gives (24576000 + 16384000 +
    // 16384) >> 15 = 1250.
    const uint32_t keep = 32768 - share.take;
    for (size_t i = 0; i < count; ++i, stack += 4, upper += 4, lower += 4, shown += 4) {
        for (int c = 0; c < 4; ++c) {
            const uint16_t value = down.interpolates() ? interpolated(upper[c], lower[c], down) : upper[c];
            stack[c] = share.replaces() ? value
                                        : uint16_t((uint32_t(stack[c]) * keep + uint32_t(value) * share.take + 16384) >> 15);
        }
        show_texel(stack, tables, shown);
    }
}

void show_row_portable(const uint16_t *stack, size_t count, const highlight_tables &tables, uint8_t *shown) {
    for (size_t i = 0; i < count; ++i)
        show_texel(stack + i * 4, tables, shown + i * 4);
}

} // namespace

const row_kernels &portable_row_kernels() {
    static const row_kernels kernels{expand_row_portable, blend_row_portable, show_row_portable};
    return kernels;
}

const row_kernels &fastest_row_kernels() {
    // Decided on the first call and kept for every later call.
    static const row_kernels &fastest = vector_row_kernels() ? *vector_row_kernels() : portable_row_kernels();
    return fastest;
}

} // namespace hostsim
