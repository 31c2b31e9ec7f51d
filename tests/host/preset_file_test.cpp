/*
 * Checks that effect uniform values and technique states survive a trip through a preset file, and
 * that the ini_file underneath keeps its layout. store_preset writes one section per effect file
 * and a top-level Techniques list into an ini_file. apply_preset reads them back into
 * effect_instance objects and reports each unusable value through a callback. The ini_file tests
 * pin down parsing, the reporting of bad lines, the placement of new keys and the re-emitted text.
 */
#include "preset_file.hpp"

#include <gtest/gtest.h>

using namespace hostsim;

namespace {

// Builds an instance from a parsed declaration. Each uniform starts at its declared initial values
// and each technique at its declared enabled flag, so the second technique ("off") starts
// disabled. Both tests build every instance this way, so loaded values can be compared with the
// defaults.
effect_instance make_effect() {
    const declaration_result parsed = parse_effect_declaration(R"(
uniform int MOSAIK_ATLAS_IDX = 0
uniform uint2 MOSAIK_SOURCE_ATLAS
uniform float3 COLOUR = 1, 1, 1
technique Tarnwick_Mosaik
technique Tarnwick_Extra off
)", "Tarnwick_MOSAIK.fx");
    effect_instance effect;
    effect.name = parsed.effect->name;
    for (const uniform_declaration &u : parsed.effect->uniforms)
        effect.uniforms.push_back({u, 0, u.initial});
    for (const technique_declaration &t : parsed.effect->techniques)
        effect.techniques.push_back({t.name, 0, t.enabled});
    return effect;
}

} // namespace

TEST(preset_file, values_and_techniques_survive_a_save_and_load) {
    effect_instance saved = make_effect();
    saved.find_uniform("MOSAIK_ATLAS_IDX")->values = {7};
    // Both values are above the signed 32-bit range, so the uint2 must be written and read without
    // passing through a signed int.
    saved.find_uniform("MOSAIK_SOURCE_ATLAS")->values = {3425373221.0, 4158200608.0};
    // double(0.1f) is not exactly 0.1, yet the text must show "0.1" and loading must give back the
    // same double. So a float component has to be written and parsed at float precision.
    saved.find_uniform("COLOUR")->values = {0.25, 0.5, double(0.1f)};
    saved.find_technique("Tarnwick_Mosaik")->enabled = false;
    saved.find_technique("Tarnwick_Extra")->enabled = true;

    ini_file preset;
    store_preset(preset, {&saved});
    const std::string text = preset.to_text();
    // Only enabled techniques appear, as name@file, so the disabled Tarnwick_Mosaik is missing
    // from the list.
    EXPECT_NE(text.find("Techniques=Tarnwick_Extra@Tarnwick_MOSAIK.fx\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Tarnwick_MOSAIK.fx]\nMOSAIK_ATLAS_IDX=7\nMOSAIK_SOURCE_ATLAS=3425373221,4158200608\nCOLOUR=0.25,0.5,0.1\n"),
              std::string::npos) << text;

    effect_instance loaded = make_effect();
    std::vector<std::string> warnings;
    // The loaded instance starts at the defaults, so equal values prove they came from the text.
    apply_preset(ini_file::parse(text), {&loaded}, [&](const std::string &w) { warnings.push_back(w); });
    EXPECT_TRUE(warnings.empty());
    for (size_t i = 0; i < saved.uniforms.size(); ++i)
        EXPECT_EQ(loaded.uniforms[i].values, saved.uniforms[i].values) << saved.uniforms[i].declaration.name;
    EXPECT_FALSE(loaded.find_technique("Tarnwick_Mosaik")->enabled);
    EXPECT_TRUE(loaded.find_technique("Tarnwick_Extra")->enabled);
}

TEST(preset_file, bad_values_are_skipped_and_other_effects_are_kept) {
    // "twelve" is not a number, the uint2 gets only one value, and GONE names no declared uniform.
    // The Other.fx section and its technique belong to no loaded effect.
    const ini_file preset = ini_file::parse(R"(Techniques=Other@Other.fx,Tarnwick_Mosaik@Tarnwick_MOSAIK.fx
[Tarnwick_MOSAIK.fx]
MOSAIK_ATLAS_IDX=twelve
MOSAIK_SOURCE_ATLAS=1
COLOUR=0.5,0.5,0.5
GONE=1
[Other.fx]
KEEP=1,2
)");
    effect_instance effect = make_effect();
    std::vector<std::string> warnings;
    apply_preset(preset, {&effect}, [&](const std::string &w) { warnings.push_back(w); });
    // Only two warnings are expected: an undeclared key such as GONE is ignored without one.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Tarnwick_MOSAIK.fx.MOSAIK_ATLAS_IDX skipped"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("needs 2 values"), std::string::npos) << warnings[1];
    EXPECT_EQ(effect.find_uniform("MOSAIK_ATLAS_IDX")->values, std::vector<double>{0}) << "left at its value";
    EXPECT_EQ(effect.find_uniform("COLOUR")->values, (std::vector<double>{0.5, 0.5, 0.5}));
    EXPECT_TRUE(effect.find_technique("Tarnwick_Mosaik")->enabled);
    EXPECT_FALSE(effect.find_technique("Tarnwick_Extra")->enabled) << "not listed: disabled";

    // Saving over it keeps the other effect's section and technique, and keys
    // this effect no longer declares.
    ini_file saved = preset;
    store_preset(saved, {&effect});
    EXPECT_EQ(saved.get("Other.fx", "KEEP"), "1,2");
    EXPECT_EQ(saved.get("Tarnwick_MOSAIK.fx", "GONE"), "1");
    // The Other technique keeps its place at the front, and the enabled technique of this effect
    // stays in the list.
    EXPECT_EQ(saved.get("", "Techniques"), "Other@Other.fx,Tarnwick_Mosaik@Tarnwick_MOSAIK.fx");
    EXPECT_EQ(saved.get("Tarnwick_MOSAIK.fx", "MOSAIK_ATLAS_IDX"), "0");
}

TEST(ini_file, keeps_order_reports_bad_lines_and_round_trips) {
    std::vector<int> bad;
    const ini_file ini = ini_file::parse("top=1\n[B]\nx = 2\nnot a pair\n[A]\ny=\n[broken\n; note\nx=3\n", &bad);
    EXPECT_EQ(bad, (std::vector<int>{4, 7}));
    EXPECT_EQ(ini.get("", "top"), "1");
    EXPECT_EQ(ini.get("B", "x"), "2");
    EXPECT_EQ(ini.get("A", "y"), "");
    EXPECT_EQ(ini.get("A", "x"), "3");
    // A missing key gives nullopt, which is not the same as the empty string of "y=".
    EXPECT_EQ(ini.get("A", "z"), std::nullopt);
    // Lines without a value (the unreadable ones too) stay where they stood.
    EXPECT_EQ(ini.to_text(), "top=1\n\n[B]\nx=2\nnot a pair\n[A]\ny=\n[broken\n; note\nx=3\n");
    EXPECT_EQ(ini_file::parse(ini.to_text()).to_text(), ini.to_text());
}

TEST(ini_file, new_keys_go_after_a_sections_values_and_comments_survive) {
    // The input uses CRLF line endings, and the output must use LF.
    ini_file ini = ini_file::parse("# my settings\r\n[A]\r\n; how x works\r\nx=1\r\n\r\n; next\r\n[B]\r\ny=2\r\n");
    ini.set("A", "z", "3");
    ini.set("", "top", "0");
    ini.set("A", "x", "4");
    EXPECT_EQ(ini.get("A", "x"), "4");
    // The new key z goes right after x, not after the blank line and "; next" that stand before
    // [B]. The new top-level key goes first, and x is replaced where it stood.
    EXPECT_EQ(ini.to_text(), "top=0\n# my settings\n[A]\n; how x works\nx=4\nz=3\n\n; next\n[B]\ny=2\n");
}
