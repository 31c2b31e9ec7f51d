// Stable least-significant-digit radix sort of (float value, point index)
// pairs, ascending by value. Linear in the count: the optimiser sorts 80
// arrays of up to 131 072 pairs per iteration, where a comparison sort would
// dominate the run time.
//
// Order: floats ascend as numbers, -0 sorts before +0, pairs with equal
// values keep their input order. NaN values are not expected.
//
// The sort maps each float to an unsigned key with the same order, counts
// the four key bytes in one read, and moves the pairs four times by one byte
// each, least significant first, alternating between the array and a
// scratch array of the same size.
//
// The optimiser calls the pieces directly: it writes keyed pairs and counts
// them while it projects, and takes each pair's rank in the last pass
// instead of writing the sorted array (radix_sort_ranked).
#pragma once

#include "assertion.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace dof {

struct sort_pair {
    float value;
    uint32_t index;
};

// The unsigned key whose unsigned order is the float order above: negative
// floats have all bits inverted, others get the sign bit set.
inline uint32_t radix_key(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// The float a key was made from.
inline float radix_value(uint32_t key) {
    return std::bit_cast<float>((key & 0x80000000u) ? (key & 0x7FFFFFFFu) : ~key);
}

// A pair as the passes move it: the key is mapped once, when the pair is
// written, instead of in every pass.
struct keyed_pair {
    uint32_t key;
    uint32_t index;
};

// Counts of each key byte's values over the pairs to be sorted. Callers that
// write the pairs themselves count while they write, which saves a read.
struct radix_histograms {
    uint64_t counts[4][256];

    void clear() { std::memset(counts, 0, sizeof(counts)); }
    void add(uint32_t key) {
        ++counts[0][key & 0xFFu];
        ++counts[1][(key >> 8) & 0xFFu];
        ++counts[2][(key >> 16) & 0xFFu];
        ++counts[3][key >> 24];
    }
};

namespace detail {

// Moves every pair from source to its place in destination by one key byte;
// offsets holds the exclusive prefix sums of that byte's counts and is
// consumed. Scanning the source in order keeps equal bytes in order, which
// is what makes the whole sort stable.
inline void scatter_by_byte(const keyed_pair *source, keyed_pair *destination, size_t count, unsigned shift,
                            uint64_t offsets[256]) {
    for (size_t i = 0; i < count; ++i) destination[offsets[(source[i].key >> shift) & 0xFFu]++] = source[i];
}

inline void counts_to_offsets(radix_histograms &histograms) {
    for (auto &histogram : histograms.counts) {
        uint64_t sum = 0;
        for (uint64_t &bucket : histogram) {
            const uint64_t n = bucket;
            bucket = sum;
            sum += n;
        }
    }
}

} // namespace detail

// Sorts the pairs counted in histograms (consumed) and hands each pair with
// its final rank to place(rank, value, index) during the last pass, instead
// of writing it back: a caller that only needs each pair's rank saves a
// write and a read of the whole array. The arrays are left in an
// unspecified order.
template <class Place>
void radix_sort_ranked(std::span<keyed_pair> pairs, std::span<keyed_pair> scratch, radix_histograms &histograms,
                       Place &&place) {
    ADDON_ASSERT(scratch.size() >= pairs.size(), "scratch holds every pair");
    const size_t count = pairs.size();
    detail::counts_to_offsets(histograms);
    keyed_pair *array = pairs.data();
    keyed_pair *temporary = scratch.data();
    detail::scatter_by_byte(array, temporary, count, 0, histograms.counts[0]);
    detail::scatter_by_byte(temporary, array, count, 8, histograms.counts[1]);
    detail::scatter_by_byte(array, temporary, count, 16, histograms.counts[2]);
    uint64_t *offsets = histograms.counts[3];
    for (size_t i = 0; i < count; ++i) {
        const keyed_pair pair = temporary[i];
        place(size_t(offsets[pair.key >> 24]++), radix_value(pair.key), pair.index);
    }
}

// Sorts pairs in place, with zero-filled temporary arrays of its own.
void radix_sort(std::span<sort_pair> pairs);

} // namespace dof
