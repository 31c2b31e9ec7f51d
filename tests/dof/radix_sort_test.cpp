/*
 * Checks `dof::radix_sort` against `std::stable_sort` with a comparator that spells out the
 * promised order. Values are compared by bit pattern, so -0 and +0 must land in the right places.
 * Indices are compared too, so equal keys must keep their input order. The last test checks that a
 * float mapped to a sort key and back keeps every bit.
 */
#include "radix_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using dof::sort_pair;

namespace {

// The order the sort promises, written without its bit trick: numeric
// order, -0 before +0, ties in input order (stable_sort).
bool float_less(const sort_pair &a, const sort_pair &b) {
    // The equality test treats -0 and +0 as equal, so the sign bit breaks that tie: -0 sorts
    // before +0.
    if (a.value != b.value) return a.value < b.value;
    return std::signbit(a.value) && !std::signbit(b.value);
}

std::vector<sort_pair> pairs_of(const std::vector<float> &values) {
    std::vector<sort_pair> pairs;
    // Each pair carries its input position, and this index is how stability is checked.
    for (size_t i = 0; i < values.size(); ++i) pairs.push_back({values[i], uint32_t(i)});
    return pairs;
}

void expect_same_as_stable_sort(const std::vector<float> &values, const char *what) {
    std::vector<sort_pair> expected = pairs_of(values);
    std::stable_sort(expected.begin(), expected.end(), float_less);
    std::vector<sort_pair> actual = pairs_of(values);
    dof::radix_sort(actual);
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        // Comparing bit patterns is needed because `==` would accept +0 where -0 belongs.
        ASSERT_EQ(std::bit_cast<uint32_t>(actual[i].value), std::bit_cast<uint32_t>(expected[i].value))
            << what << " at " << i;
        ASSERT_EQ(actual[i].index, expected[i].index) << what << " at " << i;
    }
}

} // namespace

TEST(radix_sort, matches_a_stable_comparison_sort_on_awkward_floats) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    constexpr float big = std::numeric_limits<float>::max();
    const struct {
        const char *what;
        std::vector<float> values;
    } cases[] = {
        {"empty", {}},
        {"one", {3.5f}},
        {"negative zero after positive zero", {0.0f, -0.0f, 0.0f, -0.0f}},
        {"equal keys keep their order", {2.0f, 1.0f, 2.0f, 1.0f, 2.0f}},
        {"negative values", {-1.0f, -3.0f, -2.0f, -0.5f, -100.0f}},
        {"mixed signs", {1.0f, -1.0f, 0.25f, -0.25f, 0.0f, -0.0f}},
        {"extremes", {big, -big, inf, -inf, tiny, -tiny, 1.0f, -1.0f}},
        {"keys differing only in the low byte", {1.0f, std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), 1.0f}},
    };
    for (const auto &c : cases) expect_same_as_stable_sort(c.values, c.what);
}

TEST(radix_sort, matches_a_stable_comparison_sort_on_many_duplicates) {
    // Projections of points on a grid repeat often; draw from a small pool
    // that holds both zeros.
    const std::vector<float> pool = {-0.0f, 0.0f, -0.75f, 0.75f, -1e-7f, 1e-7f, 0.5f, -0.5f, 0.999f};
    // The fixed seed makes any failing input reproducible.
    std::mt19937 engine(7);
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    std::vector<float> values(20000);
    // One value in three is drawn uniformly; the other two thirds come from the nine-value pool,
    // so long runs of equal keys occur.
    for (size_t i = 0; i < values.size(); ++i) values[i] = i % 3 == 0 ? any(engine) : pool[pick(engine)];
    expect_same_as_stable_sort(values, "random with duplicates");
}

TEST(radix_sort, keys_map_back_to_the_same_float) {
    // The optimiser sorts keys and reads the values back from them.
    for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 0.3f, -0.3f, std::numeric_limits<float>::denorm_min(),
                    -std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
        // The round trip is checked bitwise, so -0 must come back as -0 and not as +0.
        EXPECT_EQ(std::bit_cast<uint32_t>(dof::radix_value(dof::radix_key(v))), std::bit_cast<uint32_t>(v)) << v;
    }
}
