// The stacker's row kernels in 256-bit integer vectors: four texels (sixteen
// 16-bit numbers) an operation, each row's numbers kept in registers from
// the frame's bytes to the stack and back. The highlight tables are read one
// 16-byte channel map per texel; the rest is the portable kernels'
// arithmetic, lane by lane, so the numbers are the same to the bit (a test
// holds them to it). Ragged ends go through the portable kernels.
#include "sedrin_rows.hpp"

#include "os_cpu.hpp"

#if HOSTSIM_HAS_AVX2

#include <immintrin.h>

namespace hostsim {
namespace {

#define TARGET HOSTSIM_TARGET_AVX2 inline

// Scales (low 64 bits of each 128-bit lane) and offsets (high) of four
// texels' maps, the texels in the lanes' order: 0 1 | 2 3.
struct lane_maps {
    __m256i scale, offset;
};

TARGET __m128i load16(const void *from) { return _mm_loadu_si128(static_cast<const __m128i *>(from)); }
TARGET __m256i load32(const void *from) { return _mm256_loadu_si256(static_cast<const __m256i *>(from)); }
TARGET void store32(void *to, __m256i value) { _mm256_storeu_si256(static_cast<__m256i *>(to), value); }

TARGET lane_maps gathered(const channel_map &m0, const channel_map &m1, const channel_map &m2, const channel_map &m3) {
    const __m256i even = _mm256_inserti128_si256(_mm256_castsi128_si256(load16(&m0)), load16(&m2), 1);
    const __m256i odd = _mm256_inserti128_si256(_mm256_castsi128_si256(load16(&m1)), load16(&m3), 1);
    return {_mm256_unpacklo_epi64(even, odd), _mm256_unpackhi_epi64(even, odd)};
}

TARGET lane_maps repeated(const channel_map &map) {
    const __m256i both = _mm256_broadcastsi128_si256(load16(&map));
    return {_mm256_unpacklo_epi64(both, both), _mm256_unpackhi_epi64(both, both)};
}

// Four texels (16 bytes) expanded into stack units.
TARGET __m256i expand4(const uint8_t *texels, const highlight_tables &tables, const lane_maps &fixed) {
    const __m128i bytes = load16(texels);
    const __m256i times_256 = _mm256_slli_epi16(_mm256_cvtepu8_epi16(bytes), 8);
    lane_maps maps = fixed;
    if (tables.active()) {
        // The brightest of red, green and blue in each texel's first byte.
        const __m128i most = _mm_max_epu8(_mm_max_epu8(bytes, _mm_srli_epi32(bytes, 8)), _mm_srli_epi32(bytes, 16));
        uint8_t brightest[16];
        _mm_storeu_si128(reinterpret_cast<__m128i *>(brightest), most);
        maps = gathered(tables.expansion(brightest[0]), tables.expansion(brightest[4]), tables.expansion(brightest[8]),
                        tables.expansion(brightest[12]));
    }
    return _mm256_adds_epu16(_mm256_mulhi_epu16(times_256, maps.scale), maps.offset);
}

TARGET __m256i interpolated(__m256i a, __m256i b, __m256i wa, __m256i wb) {
    return _mm256_add_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(a, wa), _mm256_mulhi_epu16(b, wb)),
                            _mm256_set1_epi16(1));
}

// The weighted sum in 32 bits by the signed multiply-add: numbers and
// weights as signed 16-bit, the numbers moved down by 32768 (which moves the
// sum down by exactly 32768 * 32768 and the result by 32768).
TARGET __m256i blended(__m256i stack, __m256i value, __m256i weights) {
    const __m256i bias = _mm256_set1_epi16(int16_t(0x8000));
    const __m256i half = _mm256_set1_epi32(16384);
    const __m256i s = _mm256_xor_si256(stack, bias), v = _mm256_xor_si256(value, bias);
    const __m256i low = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(s, v), weights), half), 15);
    const __m256i high = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(s, v), weights), half), 15);
    return _mm256_xor_si256(_mm256_packs_epi32(low, high), bias);
}

// Four texels of the stack compressed, one byte a 16-bit lane (not packed).
TARGET __m256i compress4(__m256i numbers, const highlight_tables &tables, const lane_maps &fixed) {
    lane_maps maps = fixed;
    if (tables.active()) {
        // The brightest of red, green and blue in each texel's first number.
        const __m256i most = _mm256_max_epu16(numbers, _mm256_max_epu16(_mm256_srli_epi64(numbers, 16),
                                                                         _mm256_srli_epi64(numbers, 32)));
        uint16_t brightest[16];
        store32(brightest, most);
        maps = gathered(tables.compression(brightest[0]), tables.compression(brightest[4]),
                        tables.compression(brightest[8]), tables.compression(brightest[12]));
    }
    const __m256i eighths = _mm256_subs_epu16(_mm256_mulhi_epu16(numbers, maps.scale), maps.offset);
    return _mm256_srli_epi16(_mm256_add_epi16(eighths, _mm256_set1_epi16(4)), 3);
}

// Eight compressed texels (two vectors) as 32 bytes, alpha full. Packing
// interleaves the halves of the two lanes (texels 0 1 4 5 | 2 3 6 7); the
// permutation puts them back in order.
TARGET void store_shown(uint8_t *shown, __m256i first, __m256i second) {
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
    store32(shown, _mm256_or_si256(packed, _mm256_set1_epi32(int32_t(0xFF000000u))));
}

HOSTSIM_TARGET_AVX2 void expand_row_avx2(const uint8_t *texels, size_t count, const highlight_tables &tables,
                                         lerp_weights across, uint16_t *out) {
    const lane_maps fixed = repeated(tables.expansion(0));
    const __m256i wa = _mm256_set1_epi16(int16_t(across.first)), wb = _mm256_set1_epi16(int16_t(across.second));
    size_t i = 0;
    if (count >= 8) {
        __m256i current = expand4(texels, tables, fixed);
        // Each step reads texels i + 4 .. i + 7, the last being at most count.
        for (; i + 8 <= count + 1; i += 4) {
            const __m256i next = expand4(texels + (i + 4) * 4, tables, fixed);
            __m256i value = current;
            if (across.interpolates()) {
                // Texels i + 1 .. i + 4: the vector moved one texel along.
                const __m256i neighbour = _mm256_alignr_epi8(_mm256_permute2x128_si256(current, next, 0x21), current, 8);
                value = interpolated(current, neighbour, wa, wb);
            }
            store32(out + i * 4, value);
            current = next;
        }
    }
    portable_row_kernels().expand_row(texels + i * 4, count - i, tables, across, out + i * 4);
}

HOSTSIM_TARGET_AVX2 void blend_row_avx2(uint16_t *stack, const uint16_t *upper, const uint16_t *lower,
                                        lerp_weights down, blend_share share, const highlight_tables &tables,
                                        size_t count, uint8_t *shown) {
    const lane_maps fixed = repeated(tables.compression(0));
    const __m256i wa = _mm256_set1_epi16(int16_t(down.first)), wb = _mm256_set1_epi16(int16_t(down.second));
    const __m256i weights = _mm256_set1_epi32(int32_t((32768u - share.take) | share.take << 16));
    const auto next_stack = [&](size_t at) HOSTSIM_TARGET_AVX2 {
        const __m256i up = load32(upper + at);
        const __m256i value = down.interpolates() ? interpolated(up, load32(lower + at), wa, wb) : up;
        const __m256i result = share.replaces() ? value : blended(load32(stack + at), value, weights);
        store32(stack + at, result);
        return compress4(result, tables, fixed);
    };
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i first = next_stack(i * 4);
        const __m256i second = next_stack(i * 4 + 16);
        store_shown(shown + i * 4, first, second);
    }
    portable_row_kernels().blend_row(stack + i * 4, upper + i * 4, lower + i * 4, down, share, tables, count - i,
                                     shown + i * 4);
}

HOSTSIM_TARGET_AVX2 void show_row_avx2(const uint16_t *stack, size_t count, const highlight_tables &tables,
                                       uint8_t *shown) {
    const lane_maps fixed = repeated(tables.compression(0));
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        store_shown(shown + i * 4, compress4(load32(stack + i * 4), tables, fixed),
                    compress4(load32(stack + i * 4 + 16), tables, fixed));
    portable_row_kernels().show_row(stack + i * 4, count - i, tables, shown + i * 4);
}

#undef TARGET

} // namespace

const row_kernels *vector_row_kernels() {
    static const row_kernels kernels{expand_row_avx2, blend_row_avx2, show_row_avx2};
    return os::cpu_has_avx2() ? &kernels : nullptr;
}

} // namespace hostsim

#else

namespace hostsim {

const row_kernels *vector_row_kernels() { return nullptr; }

} // namespace hostsim

#endif
