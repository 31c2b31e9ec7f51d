// A tone curve's mirror in the companion effect: edits mark it dirty, and its
// nodes travel to and from the packed curve uniforms.
#include "spline_mirror.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_host.hpp"
#include "preset_variable.hpp"

using namespace grading;

namespace {

// The grading effect with nothing declared yet; every call is recorded.
struct curve_effect {
    // The device is declared before the runtime, so it is constructed first and is still alive for
    // as long as the runtime built from it.
    fakes::device device;
    fakes::effect_runtime runtime{device, kelvane_effect_file};

    // Recording makes every host call visible to written_uniforms, clear_counters and the call
    // counts that the tests below check.
    curve_effect() { runtime.recording = true; }

    // The count and all ten coordinate uniforms of a curve, holding the
    // given packed nodes.
    void declare_curve(const std::string &curve, const std::vector<uint32_t> &packed_nodes) {
        // The count uniform holds the number of packed nodes, so declaring {a, b, c} stores 3 here
        // and in the first three coordinate uniforms.
        runtime.declare_uniform("EXT_CURVES_NODE_COUNT_" + curve, {double(packed_nodes.size())});
        // All ten coordinate slots are always declared; slots past the last node hold 0, which
        // keeps a short curve from looking like a missing uniform.
        for (size_t i = 0; i < 10; ++i)
            runtime.declare_uniform("EXT_CURVES_NODE_COORDS_" + curve + std::to_string(i),
                                    {i < packed_nodes.size() ? double(packed_nodes[i]) : 0.0});
    }
    // Reads the first four components of a declared uniform as unsigned integers; the uniform must
    // exist, since the result of find is not checked.
    std::array<uint32_t, 4> values(const std::string &name) { return runtime.find(name)->values_as<uint32_t>(); }
};

// The first two points go to the constructor and the rest through add_node, so the list needs at
// least two points; rebuild then makes spline.nodes reflect the edits.
spline_mirror make_mirror(const std::vector<float2> &nodes, const char *name = "RGB") {
    spline_mirror mirror(name, nodes[0].x, nodes[0].y, nodes[1].x, nodes[1].y, false);
    for (size_t i = 2; i < nodes.size(); ++i)
        mirror.add_node(nodes[i].x, nodes[i].y);
    mirror.rebuild();
    return mirror;
}

} // namespace

TEST(spline_mirror, every_edit_marks_it_dirty) {
    const std::vector<float2> three = {{0, 0}, {0.5f, 0.5f}, {1, 1}};
    const struct {
        const char *what;
        std::vector<float2> start;
        void (*edit)(spline_mirror &);
        size_t nodes_after;
    } cases[] = {
        {"interior node dragged onto its neighbour", three, [](spline_mirror &m) { m.move_node(1, 0.009f, 0.7f); }, 2},
        {"interior node moved", three, [](spline_mirror &m) { m.move_node(1, 0.3f, 0.7f); }, 3},
        {"end node moved", three, [](spline_mirror &m) { m.move_node(0, 0.8f, 0.2f); }, 3},
        {"node added", three, [](spline_mirror &m) { m.add_node(0.25f, 0.1f); }, 4},
        {"node removed", three, [](spline_mirror &m) { EXPECT_TRUE(m.remove_node(1)); }, 2},
        {"removal refused at two nodes", {{0, 0}, {1, 1}},
         [](spline_mirror &m) { EXPECT_FALSE(m.remove_node(0)); EXPECT_FALSE(m.remove_node(1)); }, 2},
        {"reset", {{0, 0}, {1, 1}, {0.5f, 0.9f}}, [](spline_mirror &m) { m.reset_to_default(); }, 2},
    };
    // Each case starts from a fresh mirror with dirty cleared, so only the edit itself can set it;
    // the node count is checked after a rebuild, which merges the node dragged to x 0.009 into its
    // neighbour at 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        spline_mirror mirror = make_mirror(c.start);
        mirror.dirty = false;
        c.edit(mirror);
        EXPECT_TRUE(mirror.dirty);
        mirror.rebuild();
        EXPECT_EQ(mirror.spline.nodes.size(), c.nodes_after);
    }
    // After a reset the curve is the identity again.
    spline_mirror reset = make_mirror({{0, 0}, {1, 1}, {0.5f, 0.9f}});
    // Resetting the three-node curve drops back to the two end nodes, so 0.5 maps to 0.5.
    reset.reset_to_default();
    EXPECT_FLOAT_EQ(reset.spline.evaluate(0.5f), 0.5f);
}

TEST(spline_mirror, rebuild_marks_it_dirty_only_when_nodes_were_pushed_apart) {
    spline_mirror apart = make_mirror({{0, 0}, {1, 1}, {0.5f, 0.2f}});
    apart.dirty = false;
    apart.rebuild();
    EXPECT_FALSE(apart.dirty);

    spline_mirror coincident = make_mirror({{0, 0}, {1, 1}, {0.5f, 0.2f}});
    // The node goes straight into the spline and bypasses the mirror, so only rebuild's separation
    // of the two nodes at x 0.5 can set dirty.
    coincident.spline.add_node(0.5f, 0.8f);
    coincident.dirty = false;
    coincident.rebuild();
    EXPECT_TRUE(coincident.dirty);
}

TEST(spline_mirror, round_trip_quantises_to_1_255) {
    curve_effect effect;
    effect.declare_curve("R", {0x0000, 0xFFFF});
    spline_mirror mirror("R", 0, 0, 1, 1, false);
    mirror.read_from_runtime(&effect.runtime);
    ASSERT_TRUE(mirror.found);
    // In the packed form x is the high byte and y the low byte, each scaled by 255 and rounded: x
    // 0.6 gives 153 and y 0.25 gives 63.75, which rounds to 64.
    mirror.add_node(0.6f, 0.25f);
    mirror.rebuild();
    ASSERT_TRUE(mirror.write_to_runtime(&effect.runtime));
    EXPECT_FALSE(mirror.dirty);

    // Only the first component is checked for the node count; the new node sorts between the two
    // ends, so it is stored in slot 1.
    EXPECT_EQ(effect.values("EXT_CURVES_NODE_COUNT_R"), (std::array<uint32_t, 4>{3, 1, 0, 0}));
    EXPECT_EQ(effect.values("EXT_CURVES_NODE_COORDS_R1"), (std::array<uint32_t, 4>{(153u << 8) | 64u, 0, 0, 0}));

    spline_mirror reloaded("R", 0, 0, 1, 1, false);
    reloaded.read_from_runtime(&effect.runtime);
    ASSERT_EQ(reloaded.spline.nodes.size(), 3u);
    // Reloading decodes the bytes back to 153/255 and 64/255, which is the quantisation the test
    // name refers to.
    EXPECT_EQ(reloaded.spline.nodes[1].x, 153.0f / 255.0f);
    EXPECT_EQ(reloaded.spline.nodes[1].y, 64.0f / 255.0f);
    EXPECT_EQ(reloaded.spline.nodes[2].x, 1.0f);
}

TEST(spline_mirror, read_leaves_it_dirty_and_the_push_writes_the_same_values) {
    curve_effect effect;
    // Node 0x0010 decodes to x 0 and y 16, and 0xFFF0 decodes to x 255 and y 240; nodes are stored
    // in order of x.
    const std::vector<uint32_t> stored = {0x0010, (100u << 8) | 200u, (200u << 8) | 30u, 0xFFF0};
    effect.declare_curve("G", stored);
    spline_mirror mirror("G", 0, 0, 1, 1, false);
    mirror.dirty = false;
    mirror.read_from_runtime(&effect.runtime);
    EXPECT_TRUE(mirror.found);
    EXPECT_TRUE(mirror.dirty);
    ASSERT_TRUE(mirror.write_to_runtime(&effect.runtime));
    // For four nodes the push writes five uniforms: the count plus one coordinate uniform per
    // node, with none for the unused slots.
    EXPECT_EQ(effect.runtime.written_uniforms().size(), 1 + stored.size());
    EXPECT_EQ(effect.values("EXT_CURVES_NODE_COUNT_G")[0], stored.size());
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(effect.values("EXT_CURVES_NODE_COORDS_G" + std::to_string(i))[0], stored[i]);
    EXPECT_FALSE(mirror.write_to_runtime(&effect.runtime));   // clean now
}

// A stored curve that cannot be read is never written back: writing would
// replace the user's curve in the effect, and with auto-save in the preset.
TEST(spline_mirror, stored_count_outside_2_to_10_keeps_the_nodes_and_is_not_written_back) {
    // The list covers both sides of the 2 to 10 range, including the largest unsigned value, which
    // would overflow any count-based indexing.
    for (uint32_t count : {0u, 1u, 11u, 0xFFFFFFFFu}) {
        curve_effect effect;
        effect.declare_curve("B", {0x0000, 0x8080, 0xFFFF});
        effect.runtime.find("EXT_CURVES_NODE_COUNT_B")->values[0] = count;
        spline_mirror mirror = make_mirror({{0, 0}, {1, 1}, {0.3f, 0.6f}}, "B");
        mirror.dirty = false;
        mirror.read_from_runtime(&effect.runtime);
        EXPECT_FALSE(mirror.found) << count;
        EXPECT_FALSE(mirror.dirty) << count;
        ASSERT_EQ(mirror.spline.nodes.size(), 3u) << count;
        EXPECT_FLOAT_EQ(mirror.spline.nodes[1].x, 0.3f) << count;
        // Forcing dirty on shows that the refusal to write comes from found being false, not from
        // the mirror being clean.
        mirror.dirty = true;
        EXPECT_FALSE(mirror.write_to_runtime(&effect.runtime)) << count;
        EXPECT_TRUE(effect.runtime.written_uniforms().empty()) << count;
    }
}

TEST(spline_mirror, missing_uniforms_keep_the_nodes_and_nothing_is_written_back) {
    // No count uniform: nothing read, not found, nothing pushed.
    {
        curve_effect effect;
        spline_mirror mirror = make_mirror({{0, 0}, {1, 1}, {0.3f, 0.6f}});
        mirror.read_from_runtime(&effect.runtime);
        EXPECT_FALSE(mirror.found);
        EXPECT_EQ(mirror.spline.nodes.size(), 3u);
        EXPECT_FALSE(mirror.write_to_runtime(&effect.runtime));
        EXPECT_TRUE(effect.runtime.written_uniforms().empty());
    }
    // A coordinate uniform missing: the nodes stay as they were, not found.
    {
        curve_effect effect;
        // Three nodes are claimed but only slots 0 and 1 exist, so the read has to fail without
        // taking the partial data.
        effect.runtime.declare_uniform("EXT_CURVES_NODE_COUNT_RGB", {3});
        effect.runtime.declare_uniform("EXT_CURVES_NODE_COORDS_RGB0", {0x0000});
        effect.runtime.declare_uniform("EXT_CURVES_NODE_COORDS_RGB1", {0x8020});
        spline_mirror mirror = make_mirror({{0, 0}, {1, 1}, {0.3f, 0.6f}});
        mirror.dirty = false;
        mirror.read_from_runtime(&effect.runtime);
        EXPECT_FALSE(mirror.found);
        EXPECT_FALSE(mirror.dirty);
        ASSERT_EQ(mirror.spline.nodes.size(), 3u);
        EXPECT_FLOAT_EQ(mirror.spline.nodes[1].x, 0.3f);
    }
    // Read whole once, then a coordinate uniform gone (an effect reloaded
    // without it): the stored five-node curve is neither replaced nor
    // written back, and a later complete read finds it again.
    {
        curve_effect effect;
        effect.declare_curve("R", {0x0000, 0x4030, 0x8080, 0xC0D0, 0xFFFF});
        spline_mirror mirror("R", 0, 0, 1, 1, false);
        mirror.read_from_runtime(&effect.runtime);
        ASSERT_TRUE(mirror.found);
        ASSERT_TRUE(mirror.write_to_runtime(&effect.runtime));
        // Clearing the counters drops the writes from the first push, so written_uniforms only
        // sees what happens after the uniform is removed.
        effect.runtime.clear_counters();
        effect.runtime.remove_uniform("EXT_CURVES_NODE_COORDS_R3");
        mirror.read_from_runtime(&effect.runtime);
        EXPECT_FALSE(mirror.found);
        EXPECT_EQ(mirror.spline.nodes.size(), 5u);
        EXPECT_FALSE(mirror.write_to_runtime(&effect.runtime));
        EXPECT_TRUE(effect.runtime.written_uniforms().empty());
        // The effect still holds the five-node count that was written earlier, because the failed
        // read pushed nothing.
        EXPECT_EQ(effect.values("EXT_CURVES_NODE_COUNT_R")[0], 5u);

        effect.runtime.restore_uniform("EXT_CURVES_NODE_COORDS_R3");
        mirror.read_from_runtime(&effect.runtime);
        EXPECT_TRUE(mirror.found);
        EXPECT_EQ(mirror.spline.nodes.size(), 5u);
    }
}

TEST(spline_mirror, coincident_stored_nodes_are_separated) {
    curve_effect effect;
    // Two stored nodes share x 128, with y 10 and y 240; without separating them the spline
    // coefficients would not be finite.
    effect.declare_curve("RGB", {0x0000, (128u << 8) | 10u, (128u << 8) | 240u, 0xFFFF});
    spline_mirror mirror("RGB", 0, 0, 1, 1, false);
    mirror.read_from_runtime(&effect.runtime);
    ASSERT_EQ(mirror.spline.nodes.size(), 4u);
    for (float coefficient : mirror.spline.coefficients)
        ASSERT_TRUE(std::isfinite(coefficient));
    ASSERT_TRUE(mirror.write_to_runtime(&effect.runtime));
    // After separation the two nodes are written with different x bytes, so the effect never
    // receives a coincident pair back.
    EXPECT_NE(effect.values("EXT_CURVES_NODE_COORDS_RGB1")[0] >> 8, effect.values("EXT_CURVES_NODE_COORDS_RGB2")[0] >> 8);
}
