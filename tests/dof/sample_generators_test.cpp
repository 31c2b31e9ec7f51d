/*
 * Checks the four depth-of-field sample generators against the point set the build embeds, which
 * is loaded once and shared by every test through built_set. Most tests set a generator's public
 * settings, call build, then pull samples with drain, which also checks that each reported index
 * equals the sample's position. The disk generator's tests also drive its optimisation handshake
 * by polling update_optimisation until it reports nothing more running. Other tests cover the
 * progressive generators' wrap-around, the polygon generator's counts, ring radii, shuffling and
 * clamping, and the line generator's coverage.
 */
#include "sample_generators.hpp"
#include "sliced_wasserstein.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using dof::float2;

namespace {

// The set the build embeds into the plug-in.
const dof::point_set &built_set() {
    // The lambda runs once, on the first call; the static keeps the set alive for every generator
    // that refers to it in later tests.
    static const dof::point_set set = [] {
        std::ifstream file(DOF_POINT_SET_FILE, std::ios::binary);
        // istreambuf_iterator reads raw bytes without skipping any as whitespace, so the whole
        // file reaches assign unchanged.
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        dof::point_set loaded;
        loaded.assign(bytes);
        return loaded;
    }();
    return set;
}

// The limit bounds the endless generators: drain(line, 1000) returns exactly 1000 samples, while a
// finite generator stops earlier when next_sample returns false.
std::vector<float2> drain(dof::sample_generator &generator, size_t limit) {
    std::vector<float2> samples;
    float2 offset;
    uint32_t index;
    while (samples.size() < limit && generator.next_sample(offset, index)) {
        // The index is compared before push_back, so the first sample must report 0, the second 1,
        // and so on.
        EXPECT_EQ(index, samples.size());
        samples.push_back(offset);
    }
    return samples;
}

// Orders by x, then by y for equal x, so two lists holding the same points sort into the same
// sequence.
bool point_less(const float2 &a, const float2 &b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

} // namespace

TEST(sample_generators, names_and_endless_or_finite) {
    dof::disk_sot_generator disk(built_set());
    dof::qmc_generator progressive(built_set());
    dof::parametric_generator polygon;
    dof::qmc_linear line;
    const dof::sample_generator *all[] = {&disk, &progressive, &polygon, &line};
    const char *names[] = {"Circular", "Circular (Progressive)", "Polygonal", "Linear (Progressive)"};
    for (size_t i = 0; i < 4; ++i) EXPECT_STREQ(all[i]->name(), names[i]);
    // The progressive generators report a fixed count of 2^17 = 131072 without a build.
    EXPECT_EQ(progressive.sample_count(), 131072u);
    EXPECT_EQ(line.sample_count(), 131072u);
    EXPECT_FALSE(progressive.finished());
    EXPECT_FALSE(line.finished());
}

TEST(disk_sot_generator, hands_out_the_prefix_then_finishes) {
    dof::disk_sot_generator disk(built_set());
    disk.sample_count_setting = 256;
    disk.build();
    EXPECT_EQ(disk.sample_count(), 256u);
    // The test expects build to schedule 512 iterations for 256 samples.
    EXPECT_EQ(disk.pending_iterations, 512u);
    const std::vector<float2> samples = drain(disk, 1000);
    ASSERT_EQ(samples.size(), 256u);
    // No optimisation has been polled, so the samples are still the set's first 256 points, in
    // order.
    for (size_t k = 0; k < samples.size(); ++k) ASSERT_EQ(samples[k], built_set().point(k)) << k;
    EXPECT_TRUE(disk.finished());

    // Offset and index are preset to show that a call after the end clears the offset to zero and
    // sets the index to the count, 256.
    float2 offset{5.0f, 5.0f};
    uint32_t index = 0;
    EXPECT_FALSE(disk.next_sample(offset, index));
    EXPECT_EQ(offset, float2{});
    EXPECT_EQ(index, 256u);

    // reset rewinds the hand-out without a rebuild; the same 256 samples come out again.
    disk.reset();
    EXPECT_FALSE(disk.finished());
    EXPECT_EQ(drain(disk, 1000).size(), 256u);
}

TEST(disk_sot_generator, short_set_gives_fewer_samples) {
    // 302 bytes must give 100 points, so the two trailing bytes, too few for a point, are dropped.
    const std::vector<uint8_t> bytes(100 * 3 + 2, 0x80);
    dof::point_set short_set;
    short_set.assign(bytes);
    dof::disk_sot_generator disk(short_set);
    // The disk generator hands out at most as many samples as the set holds: 1024 are asked for
    // and 100 come out.
    disk.build(); // asks for 1024
    EXPECT_EQ(drain(disk, 2000).size(), 100u);
    EXPECT_TRUE(disk.finished());
}

TEST(disk_sot_generator, optimises_after_the_count_control_is_released) {
    dof::sot_optimizer optimizer;
    dof::disk_sot_generator disk(built_set(), &optimizer);
    disk.sample_count_setting = 300;
    disk.iterations = 64;
    disk.build();

    // While the count is dragged the raw prefix is shown and nothing runs.
    disk.sample_count_setting = 400;
    // Passing true stands for a control still held: the generator shows the raw 400-point prefix,
    // schedules nothing and sends the optimizer no request.
    EXPECT_FALSE(disk.update_optimisation(true));
    const std::vector<float2> raw = disk.points;
    EXPECT_EQ(raw.size(), 400u);
    EXPECT_EQ(disk.pending_iterations, 0u);
    EXPECT_EQ(optimizer.request_size(), 0u);

    // Released: the optimisation is requested and polled until it delivers.
    bool optimising = disk.update_optimisation(false);
    EXPECT_TRUE(optimising);
    EXPECT_EQ(optimizer.request_size(), 400u);
    // A 120-second deadline makes a run that never delivers fail the test instead of hanging it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (optimising && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        optimising = disk.update_optimisation(false);
    }
    EXPECT_FALSE(optimising);
    EXPECT_EQ(disk.pending_iterations, 0u);
    ASSERT_EQ(disk.points.size(), 400u);
    // Delivered points differ from the raw prefix, which shows the optimiser's result was copied
    // in.
    EXPECT_NE(disk.points, raw);
    // Nothing more is requested until the next build.
    EXPECT_FALSE(disk.update_optimisation(false));
}

TEST(disk_sot_generator, process_wide_optimiser_improves_the_pattern) {
    // Through sliced_optimal_transport_mt, whose worker may still run when
    // the program ends: the exit path must cancel and join it.
    dof::disk_sot_generator disk(built_set());
    disk.sample_count_setting = 1000; // not a power of two: a partial level
    disk.iterations = 32;
    disk.build();
    // Lower values mean the points are spread more evenly over the disk; the optimised pattern
    // must come out lower than the raw prefix.
    const double before = dof::sliced_wasserstein_to_disk(disk.points, 256);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (disk.update_optimisation(false) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(disk.pending_iterations, 0u);
    EXPECT_LT(dof::sliced_wasserstein_to_disk(disk.points, 256), before);
}

// Indices run from 0 to 131070; the call after 131070 hands out index 0 and point 0 again, while
// the public counter keeps counting up to 131072.
TEST(qmc_generator, wraps_after_131071_samples) {
    dof::qmc_generator progressive(built_set());
    float2 offset;
    // Index is preset to 99 to show that the first call overwrites it with 0.
    uint32_t index = 99;
    ASSERT_TRUE(progressive.next_sample(offset, index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(offset, built_set().point(0));

    progressive.index = 131070;
    ASSERT_TRUE(progressive.next_sample(offset, index));
    EXPECT_EQ(index, 131070u);
    EXPECT_EQ(offset, built_set().point(131070));
    ASSERT_TRUE(progressive.next_sample(offset, index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(offset, built_set().point(0));
    EXPECT_EQ(progressive.index, 131072u);
}

TEST(qmc_generator, short_or_missing_set_wraps_at_its_end) {
    // 15 bytes make 5 points, so 12 calls report the indices 0 to 4, 0 to 4, then 0 and 1.
    const std::vector<uint8_t> bytes(5 * 3, 0x11);
    dof::point_set short_set, no_set;
    short_set.assign(bytes);
    dof::qmc_generator progressive(short_set), missing(no_set);
    float2 offset;
    uint32_t index;
    for (uint32_t i = 0; i < 12; ++i) {
        ASSERT_TRUE(progressive.next_sample(offset, index));
        EXPECT_EQ(index, i % 5);
    }
    // With an empty set, next_sample returns false and clears the offset to zero.
    EXPECT_FALSE(missing.next_sample(offset, index));
    EXPECT_EQ(offset, float2{});
}

// The count is 1 + blades × m × rings × (rings + 1) / 2; for 6 blades and 10 rings, m = 1, so 1 +
// 6 × 55 = 331.
TEST(parametric_generator, sample_counts_follow_blades_and_rings) {
    struct case_t {
        int32_t blades, rings;
        size_t count;
    };
    // m = 2 samples per edge on the first ring for 3 or 4 blades, else 1.
    for (const case_t c : {case_t{3, 2, 19}, case_t{4, 3, 49}, case_t{6, 10, 331}, case_t{9, 32, 4753}}) {
        dof::parametric_generator polygon;
        polygon.blades = c.blades;
        polygon.rings = c.rings;
        polygon.build();
        EXPECT_EQ(polygon.sample_count(), c.count) << c.blades << " blades, " << c.rings << " rings";
        EXPECT_EQ(drain(polygon, 10000).size(), c.count);
        EXPECT_TRUE(polygon.finished());
    }
}

TEST(parametric_generator, full_roundness_puts_ring_i_on_radius_i_over_r) {
    for (int32_t blades : {3, 5, 8}) {
        dof::parametric_generator polygon;
        polygon.blades = blades;
        polygon.rings = 4;
        polygon.roundness = 100.0f;
        polygon.build();
        std::map<int, size_t> per_ring;
        for (const float2 &p : polygon.points) {
            // With 4 rings, ring i should sit at radius i/4, so scaling by 4 should give a whole
            // number per point.
            const float radius = std::hypot(p.x, p.y) * 4.0f;
            const int ring = int(std::lround(radius));
            ASSERT_NEAR(radius, float(ring), 2e-5f) << blades << " blades";
            ++per_ring[ring];
        }
        const size_t per_edge = blades <= 4 ? 2 : 1;
        EXPECT_EQ(per_ring[0], 1u);
        for (int ring = 1; ring <= 4; ++ring) EXPECT_EQ(per_ring[ring], size_t(blades) * per_edge * size_t(ring));
    }
}

TEST(parametric_generator, straight_edges_stay_inside_the_circle) {
    dof::parametric_generator polygon; // roundness 0: an almost straight-edged hexagon
    polygon.shuffle = false;
    polygon.build();
    float outer = 0.0f, inner = 2.0f;
    // The default build gives 331 points with 6 blades and 10 rings; unshuffled, the last 60
    // points (6 × 10) form the outer ring.
    for (size_t k = polygon.points.size() - 60; k < polygon.points.size(); ++k) { // the outer ring
        const float r = std::hypot(polygon.points[k].x, polygon.points[k].y);
        outer = std::max(outer, r);
        inner = std::min(inner, r);
    }
    EXPECT_NEAR(outer, 1.0f, 1e-5f);                 // the vertices
    EXPECT_LT(inner, 0.93f);                         // mid-edge, about cos 30°
    // The lower bound keeps the mid-edge radius near the straight-edge value, so the edges are not
    // bowed far inward.
    EXPECT_GT(inner, 0.85f);
}

TEST(parametric_generator, shuffle_reorders_the_same_points) {
    dof::parametric_generator ordered, shuffled;
    ordered.shuffle = false;
    ordered.build();
    shuffled.build();
    // Unshuffled, the centre point comes first.
    EXPECT_EQ(ordered.points[0], float2{});
    EXPECT_NE(ordered.points, shuffled.points); // 331! orders: a repeat is not a concern
    std::vector<float2> a = ordered.points, b = shuffled.points;
    // After sorting, both lists must hold the same points, so shuffling only reorders them.
    std::sort(a.begin(), a.end(), point_less);
    std::sort(b.begin(), b.end(), point_less);
    EXPECT_EQ(a, b);
}

TEST(parametric_generator, settings_out_of_range_are_held_to_the_controls) {
    dof::parametric_generator polygon;
    polygon.blades = 0;
    polygon.rings = 100000; // typed into the control
    polygon.roundness = 250.0f;
    polygon.rotation = -5.0f;
    polygon.build();
    // Out-of-range settings are written back clamped: 0 blades becomes 3 and 100000 rings becomes
    // 32.
    EXPECT_EQ(polygon.blades, 3);
    EXPECT_EQ(polygon.rings, 32);
    // 3 blades give 2 samples per edge, so the count is 1 + 3 × 2 × 528 = 3169.
    EXPECT_EQ(polygon.sample_count(), 1u + 3 * 2 * 32 * 33 / 2);
    for (const float2 &p : polygon.points) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(qmc_linear, golden_ratio_samples_on_a_line) {
    struct case_t {
        float angle;
        float2 first;
    };
    for (const case_t c : {case_t{0.0f, {0.0f, -1.0f}}, case_t{90.0f, {-1.0f, 0.0f}}, case_t{180.0f, {0.0f, 1.0f}}}) {
        dof::qmc_linear line;
        line.angle = c.angle;
        const std::vector<float2> samples = drain(line, 1000);
        ASSERT_EQ(samples.size(), 1000u);
        EXPECT_NEAR(samples[0].x, c.first.x, 1e-6f) << c.angle;
        EXPECT_NEAR(samples[0].y, c.first.y, 1e-6f) << c.angle;
        // Every sample lies on the same segment through the centre, and the
        // golden-ratio steps spread them: no gap wider than a few 1/1000.
        std::vector<float> along;
        for (const float2 &p : samples) {
            // t is the position along the segment measured from the first sample; the first sample
            // has t = -1, and every sample must have t in [-1, 1).
            const float t = -(p.x * c.first.x + p.y * c.first.y);
            // A zero cross product with the first sample means each point lies on the same line
            // through the centre.
            ASSERT_NEAR(c.first.x * p.y - c.first.y * p.x, 0.0f, 1e-6f);
            ASSERT_GE(t, -1.0f);
            ASSERT_LT(t, 1.0f);
            along.push_back(t);
        }
        std::sort(along.begin(), along.end());
        // After sorting, each gap between neighbouring positions must stay under 0.008 over the
        // length-2 segment.
        for (size_t i = 1; i < along.size(); ++i) ASSERT_LT(along[i] - along[i - 1], 0.008f);
    }
}
