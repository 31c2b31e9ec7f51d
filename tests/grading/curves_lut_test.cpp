/*
 * Checks bake_curves_lut, which turns the four tone curves into 256 RGBA8 texels. Each input level
 * i/255 goes through the master curve, then each channel curve is applied to that result. Levels
 * are truncated, not rounded, and alpha is 255. In monochrome mode only the master curve is
 * carried, in red, with green and blue at 255. Overshoot between nodes is clamped per texel.
 */
#include "curves_lut.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "cubic_spline.hpp"

using namespace grading;

namespace {

using lut_bytes = std::array<uint8_t, curves_lut_bytes>;

// The four curves of one runtime, each starting as the identity.
struct curve_set {
    // A two-node (0,0)–(1,1) spline solves to y = x.
    cubic_spline rgb{0, 0, 1, 1, false};
    cubic_spline r{0, 0, 1, 1, false};
    cubic_spline g{0, 0, 1, 1, false};
    cubic_spline b{0, 0, 1, 1, false};

    tone_curves view() const { return {rgb, r, g, b}; }
    lut_bytes bake(bool monochrome) const {
        lut_bytes bytes{};
        bake_curves_lut(view(), monochrome, bytes);
        return bytes;
    }
};

void set_line(cubic_spline &spline, float y0, float y1) {
    // Replaces the nodes directly, skipping move_node's rules, so constant and inverted lines can
    // be set. A rebuild must follow before baking.
    spline.nodes = {{0, y0}, {1, y1}};
    spline.rebuild_coefficients();
}

} // namespace

// i/255·255 in float can come out just under i, and truncation then gives i−1.
TEST(curves_lut, identity_curves_give_a_truncated_ramp) {
    const lut_bytes bytes = curve_set{}.bake(false);
    for (int i = 0; i < 256; ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            const int level = bytes[4 * i + channel];
            // Truncation may land one below i where i / 255 · 255 falls short.
            EXPECT_TRUE(level == i || level == i - 1) << "texel " << i << " channel " << channel << " = " << level;
            if (i > 0) {
                EXPECT_GE(level, bytes[4 * (i - 1) + channel]);
            }
        }
        EXPECT_EQ(bytes[4 * i + 3], 255);
    }
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[4 * 255], 255);
}

TEST(curves_lut, levels_are_truncated_not_rounded) {
    struct level_case { float level; uint8_t byte; };
    // 0.999·255 = 254.745 gives 254, and 0.5·255 = 127.5 gives 127. The rgb curve is constant, so
    // every texel holds that byte in both modes.
    for (const level_case c : {level_case{0.999f, 254}, {0.5f, 127}, {0.0f, 0}, {1.0f, 255}}) {
        curve_set curves;
        set_line(curves.rgb, c.level, c.level);
        for (bool monochrome : {false, true}) {
            const lut_bytes bytes = curves.bake(monochrome);
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(bytes[4 * i], c.byte) << "level " << c.level << " texel " << i;
        }
    }
}

// Red is constant, so it reads 127 whatever the master gives. Green is the identity of the
// inverted master, and blue is half of it.
TEST(curves_lut, channel_curves_apply_to_the_master_output) {
    curve_set curves;
    set_line(curves.rgb, 1, 0);      // inverted master
    set_line(curves.r, 0.5f, 0.5f);  // constant red
    set_line(curves.b, 0, 0.5f);     // blue at half gain
    const lut_bytes bytes = curves.bake(false);
    for (int i = 0; i < 256; ++i) {
        const float master = 1.0f - float(i) / 255.0f;
        EXPECT_EQ(bytes[4 * i + 0], 127) << i;
        EXPECT_NEAR(bytes[4 * i + 1], master * 255.0f, 1.0f) << i;
        EXPECT_NEAR(bytes[4 * i + 2], master * 0.5f * 255.0f, 1.0f) << i;
        EXPECT_EQ(bytes[4 * i + 3], 255) << i;
    }
}

// The channel curves, including the non-identity blue, are ignored here.
TEST(curves_lut, monochrome_carries_only_the_master_curve_in_red) {
    curve_set curves;
    set_line(curves.rgb, 1, 0);
    set_line(curves.r, 0, 0);
    set_line(curves.g, 0, 0);
    set_line(curves.b, 0.2f, 0.3f);
    const lut_bytes bytes = curves.bake(true);
    for (int i = 0; i < 256; ++i) {
        EXPECT_NEAR(bytes[4 * i + 0], 255 - i, 1) << i;
        EXPECT_EQ(bytes[4 * i + 1], 255) << i;
        EXPECT_EQ(bytes[4 * i + 2], 255) << i;
        EXPECT_EQ(bytes[4 * i + 3], 255) << i;
    }
}

// The same overshooting shape goes on the master and green curves. above and below confirm that
// some texels really leave the unit range.
TEST(curves_lut, overshoot_between_nodes_is_clamped_per_texel) {
    curve_set curves;
    for (cubic_spline *spline : {&curves.rgb, &curves.g}) {
        spline->add_node(0.2f, 1.0f);
        spline->add_node(0.4f, 0.0f);
        spline->rebuild_coefficients();
    }
    int above = 0, below = 0;
    for (bool monochrome : {false, true}) {
        const lut_bytes bytes = curves.bake(monochrome);
        for (int i = 0; i < 256; ++i) {
            float raw, slope, curvature;
            curves.rgb.evaluate_with_derivatives(float(i) / 255.0f, raw, slope, curvature);
            if (raw > 1.0f) {
                ++above;
                EXPECT_EQ(bytes[4 * i], 255) << i;
            } else if (raw < 0.0f) {
                ++below;
                EXPECT_EQ(bytes[4 * i], 0) << i;
            }
            // Only checked in colour mode, since monochrome writes 255 to green anyway.
            if (!monochrome && raw > 1.0f) {
                // Master clamped to 1 feeds the overshooting green curve at its end node.
                EXPECT_EQ(bytes[4 * i + 1], 255) << i;
            }
        }
    }
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
}
