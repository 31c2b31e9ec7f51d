// The grading runtime record driven in process, where a test can do what the
// window does (set a mirror and mark it dirty) and then run begin-effects
// passes: which uniforms are pushed, when the lookup texture is rebuilt, and
// how the curve selection copes with stored values out of range.
#include "grading_runtime_state.hpp"

#include <climits>

#include <gtest/gtest.h>

#include "curves_lut.hpp"
#include "fake_host.hpp"

using namespace addon;
using namespace grading;

namespace {

class grading_runtime : public testing::Test {
protected:
    // Declares the effect first, so that the record's construction pulls it.
    std::unique_ptr<grading_runtime_state> make_record() {
        effect.declare_companion_effect();
        return std::make_unique<grading_runtime_state>(&effect);
    }

    // The first pass after the record pulled the effect writes everything
    // back once; afterwards the record is clean.
    grading_runtime_state &settled() {
        state.write_all_to_runtime();
        effect.clear_counters();
        return state;
    }

    size_t writes(const std::string &name) { return effect.find(name)->writes; }
    size_t lut_uploads() { return effect.find_texture("KelvanePlusCurvesLUTTex")->uploads; }
    const std::vector<uint8_t> &lut() { return effect.find_texture("KelvanePlusCurvesLUTTex")->last_upload; }

    fakes::device device;
    fakes::effect_runtime effect{device, kelvane_effect_file};
    std::unique_ptr<grading_runtime_state> record = make_record();
    grading_runtime_state &state = *record;
};

TEST_F(grading_runtime, clean_frame_looks_nothing_up_and_writes_nothing) {
    state.write_all_to_runtime();
    EXPECT_EQ(lut_uploads(), 1u);   // the re-read curves were dirty
    EXPECT_EQ(writes("E_TEMP"), 1u);

    settled().write_all_to_runtime();
    EXPECT_EQ(effect.uniform_lookups, 0u);
    EXPECT_EQ(effect.texture_lookups, 0u);
    EXPECT_EQ(lut_uploads(), 0u);
}

TEST_F(grading_runtime, monochrome_switch_alone_rebuilds_the_lookup_texture) {
    settled();
    state.bw_enable.values[0] = true;
    state.bw_enable.dirty = true;
    state.write_all_to_runtime();

    EXPECT_EQ(effect.find("EXT_BW_ENABLE")->values[0], 1.0);
    ASSERT_EQ(lut_uploads(), 1u);
    for (uint32_t i = 0; i < curves_lut_width; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lut()[4 * i + 0], i);   // the identity master curve in red
        EXPECT_EQ(lut()[4 * i + 1], 255);
        EXPECT_EQ(lut()[4 * i + 2], 255);
        EXPECT_EQ(lut()[4 * i + 3], 255);
    }
}

TEST_F(grading_runtime, channel_curves_wait_for_colour_mode) {
    settled();
    state.bw_enable.values[0] = true;
    state.bw_enable.dirty = true;
    state.write_all_to_runtime();
    effect.clear_counters();

    // A red-curve edit in monochrome mode: held back, the master still goes.
    state.curve_r.move_node(0, 0.0f, 1.0f);   // red inverted
    state.curve_r.move_node(1, 1.0f, 0.0f);
    state.curve_r.rebuild();
    state.curve_rgb.add_node(0.5f, 0.6f);
    state.curve_rgb.rebuild();
    state.write_all_to_runtime();
    EXPECT_EQ(writes("EXT_CURVES_NODE_COUNT_R"), 0u);
    EXPECT_EQ(writes("EXT_CURVES_NODE_COORDS_R1"), 0u);
    EXPECT_EQ(effect.find("EXT_CURVES_NODE_COUNT_RGB")->values[0], 3.0);
    EXPECT_TRUE(state.curve_r.dirty);
    EXPECT_EQ(lut_uploads(), 1u);
    EXPECT_GE(lut()[4 * 255 + 0], 254);   // monochrome bake ignores the red curve

    // Back to colour: the held edit is pushed and baked in the same pass.
    effect.clear_counters();
    state.bw_enable.values[0] = false;
    state.bw_enable.dirty = true;
    state.write_all_to_runtime();
    EXPECT_EQ(writes("EXT_CURVES_NODE_COORDS_R1"), 1u);
    EXPECT_EQ(effect.find("EXT_CURVES_NODE_COORDS_R1")->values[0], double((255u << 8) | 0u));
    EXPECT_FALSE(state.curve_r.dirty);
    ASSERT_EQ(lut_uploads(), 1u);
    EXPECT_EQ(lut()[4 * 0 + 0], 255);     // red runs 255 → 0
    EXPECT_EQ(lut()[4 * 255 + 0], 0);
    EXPECT_GE(lut()[4 * 255 + 1], 254);   // green follows the master only
}

TEST_F(grading_runtime, reset_pushes_every_item_once_with_its_default) {
    settled();
    state.exposure.values[0] = 0.7f;
    state.colorista_bands[6].values[0] = -0.25f;
    state.curves_mode.values[0] = 0;
    state.curve_g.add_node(0.5f, 0.9f);
    state.curve_g.rebuild();
    state.write_all_to_runtime();
    effect.clear_counters();

    state.reset_all_to_default();
    for (const preset_mapped *variable : state.registry)
        EXPECT_TRUE(variable->dirty);
    state.write_all_to_runtime();

    size_t pushed = 0;
    for (const auto &uniform : effect.uniforms) {
        const bool node_beyond_two = uniform.name.find("COORDS") != std::string::npos &&
                                     uniform.name.back() >= '2';
        EXPECT_EQ(uniform.writes, node_beyond_two ? 0u : 1u) << uniform.name;
        pushed += uniform.writes;
    }
    EXPECT_EQ(pushed, 30u + 8u + 4u * 3u);   // scalars, bands, and count + two nodes per curve
    EXPECT_EQ(effect.find("E_EXPOSURE")->values[0], 0.0);
    EXPECT_FLOAT_EQ(float(effect.find("E_COLORISTA_HSL_PURPLE_V2")->values[0]), 0.75f);
    EXPECT_EQ(effect.find("EXT_CURVES_MODE")->values[0], 3.0);
    EXPECT_EQ(effect.find("EXT_CURVES_NODE_COUNT_G")->values[0], 2.0);
    EXPECT_EQ(lut_uploads(), 1u);
}

TEST_F(grading_runtime, curve_selection_bounds_any_stored_mode) {
    const struct {
        int32_t stored;
        int channel;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, 3}, {4, 3}, {7, 3}, {INT_MIN, 3}, {INT_MAX, 3}};
    const spline_mirror *curves[] = {&state.curve_r, &state.curve_g, &state.curve_b, &state.curve_rgb};
    settled();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        effect.find("EXT_CURVES_MODE")->values[0] = c.stored;
        state.read_all_from_runtime();
        EXPECT_EQ(state.curves_channel(), c.channel);
        EXPECT_EQ(&state.selected_curve(), curves[c.channel]);
        EXPECT_EQ(state.curves_mode.values[0], c.stored);   // the stored value is kept
    }
}

TEST(grading_runtime_without_effect, nothing_is_pushed_or_rebuilt) {
    fakes::device device;
    fakes::effect_runtime effect{device, kelvane_effect_file};
    effect.declare_texture("KelvanePlusCurvesLUTTex", 256, 1, rs::format::r8g8b8a8_unorm);
    grading_runtime_state state(&effect);
    effect.clear_counters();

    for (int frame = 0; frame < 3; ++frame)
        state.write_all_to_runtime();
    // The monochrome switch is dirty from construction but was never found:
    // it must not rebuild the texture (nor ask for a preset save) each frame.
    EXPECT_TRUE(state.bw_enable.dirty);
    EXPECT_EQ(effect.texture_lookups, 0u);
    EXPECT_EQ(effect.find_texture("KelvanePlusCurvesLUTTex")->uploads, 0u);
}

} // namespace
