/*
 * Tests the building blocks of one optimisation iteration and then whole iterations run through
 * the shared optimisation fixture. The disk projection's quantile must invert its CDF, and the
 * target table built from it must be strictly increasing and symmetric. Each counter must give 80
 * directions spaced π/80 apart from a start below π/80. The tests then check that a lone point
 * converges to the centre and that random points spread out. Results must be bitwise identical
 * under a one-thread limit or a swapped-in comparison sort, and a fixed prefix set by
 * first_movable must stay in place.
 */
#include "disk_projection.hpp"
#include "parallel_for.hpp"
#include "sliced_wasserstein.hpp"
#include "sot_iteration.hpp"
#include "sot_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using dof::float2;
using dof::keyed_pair;

namespace {

using sot_fixtures::optimisation;
using sot_fixtures::bitwise_equal;
using sot_fixtures::random_disk_points;

// A stable sort by key that ignores the scratch span; it is swapped in so the default sort's order
// can be compared bit for bit, with equal keys kept in input order.
void comparison_sort(std::span<keyed_pair> pairs, std::span<keyed_pair>) {
    std::stable_sort(pairs.begin(), pairs.end(), [](const keyed_pair &a, const keyed_pair &b) { return a.key < b.key; });
}

// Sets the parallel thread limit for one scope and sets it back to 0 on exit, so later tests are
// not held to it.
struct thread_limit {
    explicit thread_limit(int n) { dof::set_parallel_thread_limit(n); }
    ~thread_limit() { dof::set_parallel_thread_limit(0); }
};

} // namespace

TEST(disk_projection, quantile_inverts_the_distribution) {
    // Inputs at or below 0 clamp to -1, and 1 maps to 1.
    EXPECT_EQ(dof::disk_projection_quantile(0.0), -1.0);
    EXPECT_EQ(dof::disk_projection_quantile(-0.5), -1.0);
    EXPECT_EQ(dof::disk_projection_quantile(1.0), 1.0);
    EXPECT_EQ(dof::disk_projection_quantile(0.5), 0.0);
    // A round trip through the CDF must return each u within 1e-9, including values close to 0 and
    // 1.
    for (double u : {1e-9, 1e-4, 0.01, 0.2, 0.4999, 0.73, 0.99, 1.0 - 1e-6}) {
        const double x = dof::disk_projection_quantile(u);
        EXPECT_NEAR(dof::disk_projection_cdf(x), u, 1e-9) << u;
    }
}

TEST(disk_projection, target_table_is_sorted_and_symmetric) {
    for (size_t n : {size_t(1), size_t(2), size_t(7), size_t(1024), size_t(5000)}) {
        std::vector<float> target(n);
        dof::build_target_table(target);
        for (size_t r = 0; r < n; ++r) {
            // Entry r must mirror entry n-1-r, and each entry must be greater than the one before.
            ASSERT_NEAR(target[n - 1 - r], -target[r], 2e-7f) << "n " << n << " r " << r;
            if (r > 0) {
                ASSERT_LT(target[r - 1], target[r]) << "n " << n << " r " << r;
            }
        }
        // With one entry, the only target is the centre, 0.
        if (n == 1) {
            EXPECT_EQ(target[0], 0.0f);
        }
    }
}

TEST(sot_iteration, directions_cover_half_a_turn_from_a_quasi_random_start) {
    std::vector<double> starts;
    for (uint32_t counter : {0u, 1u, 2u, 1000u}) {
        const auto directions = dof::sot_directions(counter);
        const double a0 = std::atan2(directions[0].y, directions[0].x);
        EXPECT_GE(a0, 0.0);
        EXPECT_LT(a0, std::numbers::pi / 80 + 1e-6);
        starts.push_back(a0);
        for (size_t k = 0; k < directions.size(); ++k) {
            const double expected = a0 + double(k) * std::numbers::pi / 80;
            EXPECT_NEAR(directions[k].x, std::cos(expected), 2e-5) << counter << ' ' << k;
            EXPECT_NEAR(directions[k].y, std::sin(expected), 2e-5) << counter << ' ' << k;
        }
    }
    // Counter 0 starts at angle 0, and neighbouring counters must start at different angles.
    EXPECT_EQ(starts[0], 0.0);
    EXPECT_NE(starts[1], starts[2]);
}

TEST(sot_iteration, single_point_moves_half_way_to_the_centre) {
    // 80 directions evenly spread over half a turn average d·dᵀ to I/2, and
    // the one target is 0.
    optimisation one({{0.6f, -0.2f}});
    one.run(1);
    // One iteration halves the offset: (0.6, -0.2) becomes (0.3, -0.1).
    EXPECT_NEAR(one.points[0].x, 0.3f, 1e-5f);
    EXPECT_NEAR(one.points[0].y, -0.1f, 1e-5f);
    // After 41 halvings in total, the offset shrinks by 2^-41, well below 1e-6.
    one.run(40);
    EXPECT_NEAR(one.points[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(one.points[0].y, 0.0f, 1e-6f);
}

TEST(sot_iteration, spreads_random_points_evenly) {
    optimisation run(random_disk_points(512, 3));
    const double before = dof::sliced_wasserstein_to_disk(run.points, 256);
    run.run(64);
    const double after = dof::sliced_wasserstein_to_disk(run.points, 256);
    // After 64 iterations the distance to the disk must drop below a quarter of its starting
    // value.
    EXPECT_LT(after, before / 4) << before << " -> " << after;
}

TEST(sot_iteration, result_does_not_depend_on_threads_or_sort) {
    // Above the size where the loops go parallel, so the blocks split.
    const std::vector<float2> start = random_disk_points(5000, 11);
    // All three runs use the fixture's default of 2 sort blocks and the same start, so only the
    // thread limit and the sort function differ.
    optimisation two_threads(start), one_thread(start), compared(start);
    two_threads.run(3);
    {
        thread_limit limit(1);
        one_thread.run(3);
    }
    dof::sot_options with_comparison_sort;
    with_comparison_sort.sort = comparison_sort;
    compared.run(3, with_comparison_sort);
    EXPECT_TRUE(bitwise_equal(two_threads.points, one_thread.points));
    EXPECT_TRUE(bitwise_equal(two_threads.points, compared.points));
}

TEST(sot_iteration, fixed_prefix_stays_put) {
    const std::vector<float2> start = random_disk_points(300, 5);
    optimisation run(start);
    dof::sot_options options;
    options.first_movable = 100;
    run.run(5, options);
    // Points below first_movable must not move, and every point from 100 on must move.
    for (size_t i = 0; i < start.size(); ++i) {
        if (i < 100) {
            ASSERT_EQ(run.points[i], start[i]) << i;
        } else {
            ASSERT_NE(run.points[i], start[i]) << i;
        }
    }
}
