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
#pragma once

#include <bit>
#include <cassert>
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

// Counts of each key byte's values over the pairs to be sorted. Callers that
// write the pairs themselves count while they write, which saves a read.
struct radix_histograms {
    uint64_t counts[4][256];

    void clear() { std::memset(counts, 0, sizeof(counts)); }
    void add(float value) {
        const uint32_t key = radix_key(value);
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
inline void scatter_by_byte(const sort_pair *source, sort_pair *destination, size_t count, unsigned shift,
                            uint64_t offsets[256]) {
    for (size_t i = 0; i < count; ++i) {
        const unsigned digit = (radix_key(source[i].value) >> shift) & 0xFFu;
        destination[offsets[digit]++] = source[i];
    }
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
// its final rank to place(rank, pair) during the last pass, instead of
// writing it back: a caller that only needs each pair's rank saves a write
// and a read of the whole array. The pairs are left in an unspecified order.
template <class Place>
void radix_sort_ranked(std::span<sort_pair> pairs, std::span<sort_pair> scratch, radix_histograms &histograms,
                       Place &&place) {
    assert(scratch.size() >= pairs.size() && "scratch holds every pair");
    const size_t count = pairs.size();
    detail::counts_to_offsets(histograms);
    sort_pair *array = pairs.data();
    sort_pair *temporary = scratch.data();
    detail::scatter_by_byte(array, temporary, count, 0, histograms.counts[0]);
    detail::scatter_by_byte(temporary, array, count, 8, histograms.counts[1]);
    detail::scatter_by_byte(array, temporary, count, 16, histograms.counts[2]);
    uint64_t *offsets = histograms.counts[3];
    for (size_t i = 0; i < count; ++i) {
        const sort_pair pair = temporary[i];
        place(size_t(offsets[radix_key(pair.value) >> 24]++), pair);
    }
}

// Sorts pairs in place using scratch, which must hold at least as many pairs.
void radix_sort(std::span<sort_pair> pairs, std::span<sort_pair> scratch);

// Same, with a zero-filled temporary array of its own.
void radix_sort(std::span<sort_pair> pairs);

} // namespace dof
