// Stable least-significant-digit radix sort of (float value, point index)
// pairs, ascending by value. Linear in the count: the optimiser sorts 80
// arrays of up to 131 072 pairs per iteration, where a comparison sort would
// dominate the run time.
//
// Order: floats ascend as numbers, -0 sorts before +0, pairs with equal
// values keep their input order. NaN values are not expected.
//
// The sort maps each float to an unsigned key with the same order, counts
// the key's three digits (11, 11 and 10 bits) in one read, and moves the
// pairs three times by one digit each, least significant first, alternating
// between the array and a scratch array of the same size. Three passes of
// 2048 buckets move the pairs one time fewer than four of 256, and the
// counts still fit the first-level cache.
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

// The key's digits: bits 0-10, 11-21 and 22-31.
inline constexpr int radix_digits = 3;
inline constexpr unsigned radix_digit_shift[radix_digits] = {0, 11, 22};
inline constexpr uint32_t radix_buckets = 2048;

// Counts of each digit's values. Callers that write the pairs themselves
// count the lowest digit while they write (add), which saves a read; each
// later digit is counted by the pass before the one that needs it, so every
// loop keeps one or two small tables in the first-level cache.
//
// The top digit (sign, exponent and one bit of mantissa) bunches up in a few
// values, so consecutive keys often share its bucket, and each increment of
// a single counter would wait for the previous one: it is counted in four
// lanes by the key's position and folded before use.
struct radix_histograms {
    static constexpr uint32_t top_buckets = 1024;
    uint32_t counts[radix_digits][radix_buckets];
    uint32_t top_lanes[4][top_buckets];

    void clear() {
        std::memset(counts, 0, sizeof(counts));
        std::memset(top_lanes, 0, sizeof(top_lanes));
    }
    void add(uint32_t key) { ++counts[0][key & (radix_buckets - 1)]; }
};

namespace detail {

inline void counts_to_offsets(uint32_t histogram[radix_buckets]) {
    uint32_t sum = 0;
    for (uint32_t b = 0; b < radix_buckets; ++b) {
        const uint32_t n = histogram[b];
        histogram[b] = sum;
        sum += n;
    }
}

// Moves every pair from source to its place in destination by one digit;
// offsets holds the exclusive prefix sums of that digit's counts and is
// consumed. Scanning the source in order keeps equal digits in order, which
// is what makes the whole sort stable. Counts the next digit on the way
// (count_next(key, position)).
template <class CountNext>
inline void scatter_by_digit(const keyed_pair *source, keyed_pair *destination, size_t count, int digit,
                             uint32_t offsets[radix_buckets], CountNext &&count_next) {
    const unsigned shift = radix_digit_shift[digit];
    constexpr size_t ahead = 64;
    for (size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            __builtin_prefetch(&destination[offsets[(source[i + ahead].key >> shift) & (radix_buckets - 1)]], 1);
        const keyed_pair pair = source[i];
        count_next(pair.key, i);
        destination[offsets[(pair.key >> shift) & (radix_buckets - 1)]++] = pair;
    }
}

} // namespace detail

// Sorts the pairs counted in histograms (consumed) and hands each pair with
// its final rank to place(rank, value, index) during the last pass, instead
// of writing it back: a caller that only needs each pair's rank saves a
// write and a read of the whole array. The arrays are left in an
// unspecified order.
template <class Place, class Prefetch>
void radix_sort_ranked(std::span<keyed_pair> pairs, std::span<keyed_pair> scratch, radix_histograms &histograms,
                       Place &&place, Prefetch &&prefetch) {
    ADDON_ASSERT(scratch.size() >= pairs.size(), "scratch holds every pair");
    ADDON_ASSERT(pairs.size() <= UINT32_MAX, "counts fit 32 bits");
    const size_t count = pairs.size();
    keyed_pair *array = pairs.data();
    keyed_pair *temporary = scratch.data();
    detail::counts_to_offsets(histograms.counts[0]);
    detail::scatter_by_digit(array, temporary, count, 0, histograms.counts[0],
                             [&](uint32_t key, size_t) {
                                 ++histograms.counts[1][(key >> radix_digit_shift[1]) & (radix_buckets - 1)];
                             });
    detail::counts_to_offsets(histograms.counts[1]);
    detail::scatter_by_digit(temporary, array, count, 1, histograms.counts[1],
                             [&](uint32_t key, size_t i) { ++histograms.top_lanes[i & 3][key >> radix_digit_shift[2]]; });
    for (uint32_t b = 0; b < radix_histograms::top_buckets; ++b)
        for (const auto &lane : histograms.top_lanes) histograms.counts[2][b] += lane[b];
    detail::counts_to_offsets(histograms.counts[2]);
    // Two pairs a step, both ranks read before either count is written, so
    // that pairs of the same bucket (frequent, see radix_histograms) wait
    // on each other half as often.
    uint32_t *offsets = histograms.counts[2];
    constexpr size_t ahead = 64;
    size_t i = 0;
    for (; i + 1 < count; i += 2) {
        const keyed_pair a = array[i], b = array[i + 1];
        if (i + ahead + 1 < count) {
            prefetch(array[i + ahead].index);
            prefetch(array[i + ahead + 1].index);
        }
        const uint32_t bucket_a = a.key >> radix_digit_shift[2], bucket_b = b.key >> radix_digit_shift[2];
        const uint32_t rank_a = offsets[bucket_a];
        const uint32_t rank_b = offsets[bucket_b] + (bucket_a == bucket_b ? 1u : 0u);
        offsets[bucket_a] = rank_a + 1;
        offsets[bucket_b] = rank_b + 1;
        place(size_t(rank_a), radix_value(a.key), a.index);
        place(size_t(rank_b), radix_value(b.key), b.index);
    }
    for (; i < count; ++i) {
        const keyed_pair pair = array[i];
        place(size_t(offsets[pair.key >> radix_digit_shift[2]]++), radix_value(pair.key), pair.index);
    }
}

template <class Place>
void radix_sort_ranked(std::span<keyed_pair> pairs, std::span<keyed_pair> scratch, radix_histograms &histograms,
                       Place &&place) {
    radix_sort_ranked(pairs, scratch, histograms, place, [](uint32_t) {});
}

// Sorts pairs in place, with zero-filled temporary arrays of its own.
void radix_sort(std::span<sort_pair> pairs);

} // namespace dof
