/*
 * Checks cubic_spline as a curve editor's model: it is built from two end nodes, changed by
 * add_node, move_node and remove_node, and solved by rebuild_coefficients, which the tests call
 * after every batch of edits and before evaluating. Solved curves are compared with a
 * double-precision natural spline written here, and with hand-worked values for a three-node hump.
 * evaluate clamps to the unit range; evaluate_with_derivatives returns the raw cubic with slope
 * and curvature. Further cases cover the node rules, periodic ends, coincident x, pack_node and
 * unpack_node at 255 levels per axis, and debug-build assertions.
 */
#include "cubic_spline.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace grading;

namespace {

// The first two nodes go to the constructor and the rest are added in the order given, so
// out-of-order input reaches the rebuild unsorted. One rebuild follows all the adds. nodes must
// hold at least two entries.
cubic_spline make_spline(const std::vector<float2> &nodes) {
    cubic_spline spline(nodes[0].x, nodes[0].y, nodes[1].x, nodes[1].y, false);
    for (size_t i = 2; i < nodes.size(); ++i)
        spline.add_node(nodes[i].x, nodes[i].y);
    spline.rebuild_coefficients();
    return spline;
}

// Independent reference: the natural cubic spline through sorted nodes in
// double precision, by the textbook tridiagonal system for the second
// derivatives at the nodes.
double reference_natural_spline(const std::vector<float2> &nodes, double x) {
    const size_t n = nodes.size();
    // h holds the width of each interval. m holds the second derivative at each node; m[0] and
    // m[n-1] stay 0, which is the natural-end condition.
    std::vector<double> h(n - 1), m(n, 0.0);
    for (size_t i = 0; i + 1 < n; ++i)
        h[i] = double(nodes[i + 1].x) - nodes[i].x;
    // With two nodes there are no interior unknowns, so every m is 0 and the curve is the straight
    // line between the nodes.
    if (n > 2) {
        const size_t k = n - 2;
        std::vector<double> diag(k), upper(k), rhs(k);
        for (size_t i = 0; i < k; ++i) {
            // Row i belongs to interior node i+1: h[i]·m[i] + 2(h[i]+h[i+1])·m[i+1] +
            // h[i+1]·m[i+2] = rhs[i]. The system is symmetric, so the sub-diagonal of row i equals
            // upper[i-1], and elimination reads it from h.
            diag[i] = 2.0 * (h[i] + h[i + 1]);
            upper[i] = h[i + 1];
            rhs[i] = 6.0 * ((nodes[i + 2].y - double(nodes[i + 1].y)) / h[i + 1] -
                            (nodes[i + 1].y - double(nodes[i].y)) / h[i]);
        }
        // Forward elimination of the tridiagonal system, with no pivoting. It relies on strictly
        // increasing x: an interval of zero width makes h zero and the slope differences divide by
        // zero. Every caller passes distinct x.
        for (size_t i = 1; i < k; ++i) {
            const double w = h[i] / diag[i - 1];
            diag[i] -= w * upper[i - 1];
            rhs[i] -= w * rhs[i - 1];
        }
        // Back substitution. Unknown i is m[i+1] because m[0] is fixed. The last row has no upper
        // term, since m[n-1] is 0.
        for (size_t i = k; i-- > 0;)
            m[i + 1] = (rhs[i] - (i + 1 < k ? upper[i] * m[i + 2] : 0.0)) / diag[i];
    }
    size_t s = 0;
    // Chooses the first segment whose right node is at or beyond x, stopping at the last segment.
    // The tests only probe between the end nodes.
    while (s + 2 < n && x > nodes[s + 1].x)
        ++s;
    const double x0 = nodes[s].x, x1 = nodes[s + 1].x, hs = h[s];
    const double y0 = nodes[s].y, y1 = nodes[s + 1].y;
    // Standard segment form built from the two end values and second derivatives. For nodes (0,0)
    // and (1,1) every m is 0 and it reduces to 0·(1−x) + 1·x = x.
    return m[s] * std::pow(x1 - x, 3) / (6 * hs) + m[s + 1] * std::pow(x - x0, 3) / (6 * hs) +
           (y0 / hs - m[s] * hs / 6) * (x1 - x) + (y1 / hs - m[s + 1] * hs / 6) * (x - x0);
}

} // namespace

// A single segment gives four coefficients. For y = x only the third is nonzero, which places the
// linear term there.
TEST(cubic_spline, two_default_nodes_give_the_identity) {
    const cubic_spline spline(0, 0, 1, 1, false);
    ASSERT_EQ(spline.coefficients.size(), 4u);
    EXPECT_NEAR(spline.coefficients[0], 0.0f, 1e-6f);
    EXPECT_NEAR(spline.coefficients[1], 0.0f, 1e-6f);
    EXPECT_NEAR(spline.coefficients[2], 1.0f, 1e-6f);
    EXPECT_NEAR(spline.coefficients[3], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(spline.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(spline.evaluate(0.25f), 0.25f);
}

TEST(cubic_spline, solves_the_natural_spline_through_its_nodes) {
    const std::vector<std::vector<float2>> cases = {
        {{0, 0}, {1, 1}, {0.5f, 1}},   // added out of order: the rebuild sorts
        {{0, 0.1f}, {1, 0.9f}, {0.25f, 0.4f}, {0.6f, 0.5f}},
        {{0.1f, 0.2f}, {0.9f, 0.7f}, {0.3f, 0.9f}, {0.5f, 0.1f}, {0.7f, 0.6f}},
        {{0, 0}, {1, 1}, {0.1f, 0.3f}, {0.2f, 0.1f}, {0.3f, 0.5f}, {0.4f, 0.45f},
         {0.5f, 0.7f}, {0.6f, 0.6f}, {0.7f, 0.9f}, {0.8f, 0.75f}},   // ten nodes
    };
    for (const auto &input : cases) {
        const cubic_spline spline = make_spline(input);
        std::vector<float2> sorted = input;
        std::sort(sorted.begin(), sorted.end(), [](float2 a, float2 b) { return a.x < b.x; });
        ASSERT_EQ(spline.nodes.size(), sorted.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            EXPECT_EQ(spline.nodes[i].x, sorted[i].x);

        // Samples every 1/64 from the first node to the last. x accumulates in float, so the final
        // sample can fall just short of the last node.
        for (float x = sorted.front().x; x <= sorted.back().x; x += 1.0f / 64) {
            float value, slope, curvature;
            spline.evaluate_with_derivatives(x, value, slope, curvature);
            EXPECT_NEAR(value, reference_natural_spline(sorted, x), 2e-4) << "nodes " << sorted.size() << " x " << x;
        }
        // Natural ends: no curvature at the first and last node.
        float value, slope, curvature;
        // nextafter moves the probe just inside the first segment. Exactly at the first node it
        // could land on the flat extension, which reports zero curvature whatever the solve gave.
        spline.evaluate_with_derivatives(std::nextafter(sorted.front().x, 1.0f), value, slope, curvature);
        EXPECT_NEAR(curvature, 0.0f, 2e-2f);
        spline.evaluate_with_derivatives(sorted.back().x, value, slope, curvature);
        EXPECT_NEAR(curvature, 0.0f, 2e-2f);
    }
}

// Worked by hand: h = 0.5 and one unknown, with diag = 2 and rhs = 6·((0−1)/0.5 − (1−0)/0.5) =
// −24, so m = −12. At x = 0.25 the formula gives −12·0.25³/3 + (2 + 1)·0.25 = −0.0625 + 0.75 =
// 0.6875. By symmetry the same value appears at 0.75.
TEST(cubic_spline, three_node_hump_has_known_values_and_derivatives) {
    const cubic_spline spline = make_spline({{0, 0}, {1, 0}, {0.5f, 1}});
    float value, slope, curvature;
    spline.evaluate_with_derivatives(0.25f, value, slope, curvature);
    EXPECT_NEAR(value, 0.6875f, 1e-5f);
    spline.evaluate_with_derivatives(0.5f, value, slope, curvature);
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    EXPECT_NEAR(slope, 0.0f, 1e-4f);
    EXPECT_NEAR(curvature, -12.0f, 1e-3f);
    EXPECT_NEAR(spline.evaluate(0.75f), 0.6875f, 1e-5f);
}

// Left of the first node the curve holds the first y, and right of the last node it holds the last
// y, with slope and curvature exactly 0. The outputs start at −1 so the test sees that they were
// written.
TEST(cubic_spline, is_flat_outside_the_node_range) {
    const cubic_spline spline(0.2f, 0.3f, 0.8f, 0.6f, false);
    struct probe { float x, expected; };
    for (const probe p : {probe{0.0f, 0.3f}, {0.1f, 0.3f}, {0.9f, 0.6f}, {1.0f, 0.6f}}) {
        EXPECT_EQ(spline.evaluate(p.x), p.expected) << p.x;
        float value = -1, slope = -1, curvature = -1;
        spline.evaluate_with_derivatives(p.x, value, slope, curvature);
        EXPECT_EQ(value, p.expected);
        EXPECT_EQ(slope, 0.0f);
        EXPECT_EQ(curvature, 0.0f);
    }
}

// Nodes (0,0), (0.2,1), (0.4,0), (1,1) force the cubic below 0 and above 1. evaluate must clamp to
// exactly 0 and 1, while the derivative path keeps the raw overshoot.
TEST(cubic_spline, evaluate_clamps_overshoot_but_derivatives_do_not) {
    const cubic_spline spline = make_spline({{0, 0}, {1, 1}, {0.2f, 1}, {0.4f, 0}});
    float lowest = 1, highest = 0, raw_low = 1, raw_high = 0;
    for (float x = 0; x <= 1; x += 1.0f / 256) {
        const float v = spline.evaluate(x);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float value, slope, curvature;
        spline.evaluate_with_derivatives(x, value, slope, curvature);
        raw_low = std::min(raw_low, value);
        raw_high = std::max(raw_high, value);
    }
    EXPECT_LT(raw_low, 0.0f);
    EXPECT_GT(raw_high, 1.0f);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 1.0f);
}

TEST(cubic_spline, move_and_remove_follow_the_node_rules) {
    const std::vector<float2> three = {{0, 0}, {0.5f, 0.5f}, {1, 1}};
    struct move_case {
        const char *what;
        std::vector<float2> start;
        size_t idx;
        float x, y;
        std::vector<float2> expected;   // after the rebuild
    };
    const move_case cases[] = {
        {"interior within 0.01 of the left neighbour is removed", three, 1, 0.009f, 0.7f, {{0, 0}, {1, 1}}},
        {"interior within 0.01 of the right neighbour is removed", three, 1, 0.995f, 0.7f, {{0, 0}, {1, 1}}},
        {"interior clear of both neighbours moves", three, 1, 0.3f, 0.7f, {{0, 0}, {0.3f, 0.7f}, {1, 1}}},
        {"values are clamped to the unit square", three, 1, 0.3f, 1.5f, {{0, 0}, {0.3f, 1}, {1, 1}}},
        {"an end node may pass its neighbour", three, 0, 0.8f, 0.2f, {{0.5f, 0.5f}, {0.8f, 0.2f}, {1, 1}}},
        {"an end node is clamped, not removed", three, 2, 1.4f, -0.5f, {{0, 0}, {0.5f, 0.5f}, {1, 0}}},
    };
    for (const move_case &c : cases) {
        cubic_spline spline = make_spline(c.start);
        spline.move_node(c.idx, c.x, c.y);
        spline.rebuild_coefficients();
        ASSERT_EQ(spline.nodes.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(spline.nodes[i].x, c.expected[i].x) << c.what;
            EXPECT_FLOAT_EQ(spline.nodes[i].y, c.expected[i].y) << c.what;
        }
    }
}

// Two nodes is the floor. After the interior node of three is removed, two remain, so removing
// index 0 is refused and the count stays 2.
TEST(cubic_spline, two_nodes_are_never_removed) {
    cubic_spline spline(0, 0, 1, 1, false);
    EXPECT_FALSE(spline.remove_node(0));
    EXPECT_FALSE(spline.remove_node(1));
    EXPECT_EQ(spline.nodes.size(), 2u);

    cubic_spline three = make_spline({{0, 0}, {1, 1}, {0.5f, 0.2f}});
    EXPECT_TRUE(three.remove_node(1));
    EXPECT_FALSE(three.remove_node(0));
    EXPECT_EQ(three.nodes.size(), 2u);
}

// In periodic mode, moving node 0 keeps its x at 0 and copies its new y to the last node, which
// stays at x = 1.
TEST(cubic_spline, periodic_curve_ties_its_end_nodes) {
    cubic_spline spline(0, 0.5f, 1, 0.5f, true);
    spline.add_node(0.5f, 0.8f);
    spline.rebuild_coefficients();
    spline.move_node(0, 0.3f, 0.2f);
    EXPECT_FLOAT_EQ(spline.nodes.front().x, 0.0f);
    EXPECT_FLOAT_EQ(spline.nodes.front().y, 0.2f);
    EXPECT_FLOAT_EQ(spline.nodes.back().x, 1.0f);
    EXPECT_FLOAT_EQ(spline.nodes.back().y, 0.2f);
    spline.rebuild_coefficients();
    // Closed curve: the slope leaving x = 0 equals the slope arriving at x = 1.
    float v0, s0, c0, v1, s1, c1;
    spline.evaluate_with_derivatives(std::nextafter(0.0f, 1.0f), v0, s0, c0);
    spline.evaluate_with_derivatives(1.0f, v1, s1, c1);
    EXPECT_NEAR(s0, s1, 1e-3f);
    EXPECT_NEAR(c0, c1, 1e-2f);
}

TEST(cubic_spline, restore_brings_back_the_construction_nodes) {
    cubic_spline spline(0, 0, 1, 1, false);
    spline.add_node(0.5f, 0.9f);
    spline.rebuild_coefficients();
    spline.restore_default_nodes();
    ASSERT_EQ(spline.nodes.size(), 2u);
    EXPECT_FLOAT_EQ(spline.evaluate(0.5f), 0.5f);
}

// Equal x makes the system singular. Every way such nodes can arise must
// leave the curve finite, keep all nodes and their y, and keep it usable.
// Ten nodes squeezed into 9/255 of input range still zig-zag too steeply for
// single-precision cubics in absolute x to pass through every node; those
// cases only have to stay finite and in range.
TEST(cubic_spline, coincident_nodes_keep_the_curve_finite) {
    // interpolates is cleared for the ten-node cases. For those, only finiteness, node count, y
    // values and range are checked.
    struct coincident_case {
        const char *what;
        std::vector<float2> nodes;
        bool interpolates = true;
    };
    const coincident_case cases[] = {
        {"a node added on an existing x", {{0, 0}, {1, 1}, {0.5f, 0.2f}, {0.5f, 0.8f}}},
        {"both end nodes on x = 1", {{1, 0}, {1, 1}}},
        {"both end nodes on x = 0", {{0, 0.3f}, {0, 0.6f}}},
        {"three nodes on x = 0", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 1}}},
        {"nodes a millionth apart", {{0, 0}, {1, 1}, {0.5f, 0}, {0.500001f, 1}}},
        {"ten nodes on one x", {{0.7f, 0}, {0.7f, 0.1f}, {0.7f, 0.2f}, {0.7f, 0.3f}, {0.7f, 0.4f},
                                {0.7f, 0.5f}, {0.7f, 0.6f}, {0.7f, 0.7f}, {0.7f, 0.8f}, {0.7f, 0.9f}}, false},
        {"ten nodes on x = 1", {{1, 0}, {1, 0.1f}, {1, 0.2f}, {1, 0.3f}, {1, 0.4f},
                                {1, 0.5f}, {1, 0.6f}, {1, 0.7f}, {1, 0.8f}, {1, 0.9f}}, false},
    };
    for (const coincident_case &c : cases) {
        const cubic_spline spline = make_spline(c.nodes);
        ASSERT_EQ(spline.nodes.size(), c.nodes.size()) << c.what;
        for (float coefficient : spline.coefficients)
            ASSERT_TRUE(std::isfinite(coefficient)) << c.what;
        for (size_t i = 1; i < spline.nodes.size(); ++i) {
            EXPECT_GT(spline.nodes[i].x, spline.nodes[i - 1].x) << c.what;
            // The high byte of a packed node is its x level, so neighbouring nodes must end at
            // least one of 255 x levels apart, not merely at different floats.
            EXPECT_NE(pack_node(spline.nodes[i]) >> 8, pack_node(spline.nodes[i - 1]) >> 8) << c.what;
        }
        std::vector<float> ys_in, ys_out;
        // Compared after sorting, because the rebuild may reorder nodes and separate coincident
        // ones in any order.
        for (float2 n : c.nodes) ys_in.push_back(n.y);
        for (float2 n : spline.nodes) ys_out.push_back(n.y);
        std::sort(ys_in.begin(), ys_in.end());
        std::sort(ys_out.begin(), ys_out.end());
        EXPECT_EQ(ys_in, ys_out) << c.what;

        for (float2 node : spline.nodes) {
            if (!c.interpolates)
                break;
            float value, slope, curvature;
            spline.evaluate_with_derivatives(node.x, value, slope, curvature);
            EXPECT_NEAR(value, node.y, 1e-2f) << c.what << " at x " << node.x;
        }
        for (int i = 0; i <= 256; ++i) {
            const float v = spline.evaluate(float(i) / 256);
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << c.what;
        }
    }
}

// Worked examples: 0.502·255 + 0.499 = 128.5 gives 128, and 0.2485·255 + 0.499 = 63.87 gives 63.
// −0.2 and 1.7 clamp to 0 and 255. 0.001 gives 0.754, which is 0, and 0.003 gives 1.264, which is
// 1.
TEST(cubic_spline, packing_rounds_to_255_levels) {
    struct pack_case { float2 node; uint32_t packed; };
    // Rounding adds 0.499, so exact half levels (0.5 · 255 = 127.5) round down.
    for (const pack_case c : {pack_case{{0, 0}, 0x0000}, {{1, 1}, 0xFFFF}, {{0.5f, 0.25f}, (127u << 8) | 64u},
                              {{0.502f, 0.2485f}, (128u << 8) | 63u},
                              {{-0.2f, 1.7f}, 0x00FF}, {{0.001f, 0.003f}, 0x0001}}) {
        EXPECT_EQ(pack_node(c.node), c.packed) << c.node.x << ", " << c.node.y;
    }
    // Unpacking divides each byte level by 255.
    const float2 node = unpack_node((128u << 8) | 64u);
    EXPECT_EQ(node.x, 128.0f / 255.0f);
    EXPECT_EQ(node.y, 64.0f / 255.0f);
    // Wider than 16 bits: not a packed node; x stays on the curve's range.
    EXPECT_EQ(unpack_node(0x12345u).x, 1.0f);
    // A step of 257 (0x0101) moves both bytes together, covering 256 values from 0x0000 to 0xFFFF.
    for (uint32_t packed = 0; packed <= 0xFFFF; packed += 257)
        EXPECT_EQ(pack_node(unpack_node(packed)), packed);
}

#ifndef NDEBUG
// Assertions compile out under NDEBUG, so these run only in debug builds. Two nodes plus nine adds
// makes eleven, one past the limit. Index 2 on a two-node spline is out of range.
TEST(cubic_spline_death, contract_violations_name_the_broken_condition) {
    EXPECT_DEATH(
        {
            cubic_spline spline(0, 0, 1, 1, false);
            for (int i = 0; i < 9; ++i)
                spline.add_node(0.05f * float(i + 1), 0.5f);
            spline.rebuild_coefficients();
        },
        "num_nodes >= 2 && num_nodes <= 10");
    EXPECT_DEATH(
        {
            cubic_spline spline(0, 0, 1, 1, false);
            spline.move_node(2, 0.5f, 0.5f);
        },
        "idx < nodes.size\\(\\)");
}
#endif
