/*
 * Checks the packed point-set format and the built set. Each point is 3 bytes holding two 12-bit
 * coordinates, and each coordinate decodes to the centre of one of 4096 cells across [-1, 1]. The
 * tests cover decoding and encoding on that grid and how `assign` trims resources to whole points.
 * They also check that the generated file has every point inside the unit disk and that its small
 * prefixes are spread at least nearly as evenly as a golden-angle spiral.
 */
#include "point_set.hpp"
#include "sliced_wasserstein.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

using dof::float2;

namespace {

std::vector<uint8_t> generated_point_set() {
    std::ifstream file(DOF_POINT_SET_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Centre of cell v on the 4096-step grid; for v = 0 this is 0.5 / 4096 * 2 - 1 = -1 + 2^-12.
float cell(uint32_t v) { return (float(v) + 0.5f) / 4096.0f * 2.0f - 1.0f; }

// Golden-angle spiral of n points on the same 12-bit grid: the reference for
// an evenly spread set of a fixed size.
std::vector<float2> quantised_spiral(size_t n) {
    std::vector<float2> points(n);
    // About 2.39996 radians. With r = sqrt((i + 0.5) / n) each point covers an equal area of the
    // disk.
    const double golden_angle = std::numbers::pi * (3.0 - std::sqrt(5.0));
    for (size_t i = 0; i < n; ++i) {
        const double r = std::sqrt((double(i) + 0.5) / double(n)), a = double(i) * golden_angle;
        // Both coordinates go through encode and decode so the reference carries the same
        // quantisation error as the set it is compared with.
        points[i] = {dof::decode_coordinate(dof::encode_coordinate(float(r * std::cos(a)))),
                     dof::decode_coordinate(dof::encode_coordinate(float(r * std::sin(a))))};
    }
    return points;
}

} // namespace

TEST(point_set, decodes_the_packed_bit_layout) {
    struct case_t {
        uint8_t bytes[3];
        uint32_t x, y;
    };
    // Traced for 0x34 0x12 0xAB: x = 0x34 | (0x2 << 8) = 0x234, and y = (0x12 >> 4) | (0xAB << 4)
    // = 0xAB1.
    const case_t cases[] = {
        {{0x00, 0x00, 0x00}, 0x000, 0x000},
        {{0xFF, 0x0F, 0x00}, 0xFFF, 0x000}, // x is bits 0-11: b0 and the low nibble of b1
        {{0x00, 0xF0, 0xFF}, 0x000, 0xFFF}, // y is bits 12-23: high nibble of b1 and b2
        {{0x34, 0x12, 0xAB}, 0x234, 0xAB1},
        {{0xFF, 0xFF, 0xFF}, 0xFFF, 0xFFF},
    };
    for (const case_t &c : cases) {
        const float2 p = dof::decode_point(c.bytes);
        EXPECT_EQ(p.x, cell(c.x)) << int(c.bytes[0]) << ' ' << int(c.bytes[1]) << ' ' << int(c.bytes[2]);
        EXPECT_EQ(p.y, cell(c.y)) << int(c.bytes[0]) << ' ' << int(c.bytes[1]) << ' ' << int(c.bytes[2]);

        uint8_t packed[3];
        // Encoding the expected cells must give back exactly the input bytes, so the two functions
        // invert each other.
        dof::encode_point(c.x, c.y, packed);
        EXPECT_EQ(std::vector<uint8_t>(packed, packed + 3), std::vector<uint8_t>(c.bytes, c.bytes + 3));
    }
}

TEST(point_set, coordinates_are_cell_centres_half_a_step_inside) {
    EXPECT_EQ(dof::decode_coordinate(0), -1.0f + 0x1p-12f);
    EXPECT_EQ(dof::decode_coordinate(4095), 1.0f - 0x1p-12f);
    EXPECT_EQ(dof::decode_coordinate(2047), -0x1p-12f);
    EXPECT_EQ(dof::decode_coordinate(2048), 0x1p-12f);
    for (uint32_t v = 0; v < 4096; ++v) {
        // Cell 4095 - v mirrors cell v across zero, and every cell centre encodes back to its own
        // index.
        ASSERT_EQ(dof::decode_coordinate(4095 - v), -dof::decode_coordinate(v)) << v;
        ASSERT_EQ(dof::encode_coordinate(dof::decode_coordinate(v)), v) << v;
    }
    // Encoding clamps to the grid, also for the ends and for NaN.
    EXPECT_EQ(dof::encode_coordinate(-1.0f), 0u);
    EXPECT_EQ(dof::encode_coordinate(1.0f), 4095u);
    EXPECT_EQ(dof::encode_coordinate(-7.0f), 0u);
    EXPECT_EQ(dof::encode_coordinate(7.0f), 4095u);
    EXPECT_EQ(dof::encode_coordinate(std::nanf("")), 0u);
}

TEST(point_set, short_or_oversized_resources_keep_whole_points_only) {
    struct case_t {
        size_t bytes, points;
    };
    // Leftover bytes that do not make a whole point are dropped: 5 bytes give 1 point. Bytes past
    // point_set_bytes are ignored, so the size stays at 131072.
    const case_t cases[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {3000, 1000}, {dof::point_set_bytes + 4, 131072}};
    for (const case_t &c : cases) {
        // An exactly sized buffer, so AddressSanitizer catches any read past it.
        std::vector<uint8_t> bytes(c.bytes, 0x5A);
        dof::point_set set;
        set.assign(bytes);
        EXPECT_EQ(set.size(), c.points) << c.bytes;
        std::vector<float2> prefix;
        // Asking for 10 more points than exist appends only the ones that exist.
        set.append_prefix(c.points + 10, prefix);
        EXPECT_EQ(prefix.size(), c.points) << c.bytes;
        if (c.points > 0) {
            // The last kept point must decode from its own three bytes, which checks the offset
            // used for it.
            EXPECT_EQ(set.point(c.points - 1), dof::decode_point(&bytes[(c.points - 1) * 3]));
        }
    }
}

TEST(point_set, built_set_lies_inside_the_disk) {
    const std::vector<uint8_t> bytes = generated_point_set();
    ASSERT_EQ(bytes.size(), dof::point_set_bytes);
    dof::point_set set;
    set.assign(bytes);
    ASSERT_EQ(set.size(), dof::point_set_capacity);
    for (size_t k = 0; k < set.size(); ++k) {
        const float2 p = set.point(k);
        // The squared radius is computed in double, so float rounding cannot push a boundary point
        // across 1.
        ASSERT_LE(double(p.x) * p.x + double(p.y) * p.y, 1.0) << "point " << k;
    }
}

TEST(point_set, built_set_prefixes_are_evenly_spread) {
    // The benchmark checks every power-of-two prefix with 2048 directions;
    // here the small ones, which a wrong order would spoil first.
    const std::vector<uint8_t> bytes = generated_point_set();
    dof::point_set set;
    set.assign(bytes);
    ASSERT_EQ(set.size(), dof::point_set_capacity);
    for (size_t n = 256; n <= 2048; n *= 2) {
        std::vector<float2> prefix;
        set.append_prefix(n, prefix);
        // The prefix passes if its distance over 256 directions is under 1.5 times the spiral's
        // distance for the same n.
        const double ours = dof::sliced_wasserstein_to_disk(prefix, 256);
        const double spiral = dof::sliced_wasserstein_to_disk(quantised_spiral(n), 256);
        EXPECT_LT(ours, 1.5 * spiral) << n << " points";
    }
}
