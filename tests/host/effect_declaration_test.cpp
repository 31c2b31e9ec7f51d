/*
 * Tests the line-based effect declaration format and the typed value helpers.
 * parse_effect_declaration takes text and an effect name and returns a declaration_result: on
 * success `effect` holds the uniforms, textures and techniques in the order they were declared; on
 * failure it is empty and `error_line` and `error` give the one-based line and the reason.
 * load_effect_declaration does the same for a file path, and format_declaration_error turns a
 * failed result into a message that starts with that path. convert_to and format_value store and
 * print a number the way its declared type would.
 */
#include "effect_declaration.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace hostsim;

TEST(effect_declaration, reads_uniforms_textures_and_techniques) {
    const declaration_result result = parse_effect_declaration(R"(
# companion effect of the LUT manager
uniform int MOSAIK_ATLAS_IDX = 3
uniform uint2 MOSAIK_SOURCE_ATLAS = 3425373221, 4158200608
uniform float QZIGCS_BLUR_RADIUS = 1.5 source="QZIGCS_BLUR_RADIUS" ui_label="Blur Radius"
uniform float2 E_NODES[3] = 0,0, 0.5,0.5, 1,1
uniform bool EXT_BW_ENABLE
texture MosaikAtlas 1024 32 rgba8 semantic=TARN_MOSAIK
texture API_TEX_HISTOGRAM_TITLE 256 1 rgba32f
technique Tarnwick_Mosaik
technique Tarnwick_Other off
)", "Tarnwick_MOSAIK.fx");
    // On failure the streamed line number and reason show which declaration broke the parse.
    ASSERT_TRUE(result.effect) << result.error_line << ": " << result.error;
    const effect_declaration &e = *result.effect;
    EXPECT_EQ(e.name, "Tarnwick_MOSAIK.fx");
    ASSERT_EQ(e.uniforms.size(), 5u);
    EXPECT_EQ(e.uniforms[0].type, value_type::int32);
    EXPECT_EQ(e.uniforms[0].initial, std::vector<double>{3});
    EXPECT_EQ(e.uniforms[1].components, 2u);
    // Both uint2 values are above INT32_MAX and still come back exactly, so uint covers the full
    // unsigned 32-bit range.
    EXPECT_EQ(e.uniforms[1].initial, (std::vector<double>{3425373221.0, 4158200608.0}));
    ASSERT_EQ(e.uniforms[2].annotations.size(), 2u);
    // Annotations keep their written order and lose their quotes, and a quoted value may hold a
    // space ("Blur Radius").
    EXPECT_EQ(e.uniforms[2].annotations[0], (std::pair<std::string, std::string>{"source", "QZIGCS_BLUR_RADIUS"}));
    EXPECT_EQ(e.uniforms[2].annotations[1].second, "Blur Radius");
    EXPECT_EQ(e.uniforms[3].array_size, 3u);
    // value_count is components times array_size: float2 with [3] gives 2 * 3 = 6.
    EXPECT_EQ(e.uniforms[3].value_count(), 6u);
    // A bool with no initialiser still gets one value, zero.
    EXPECT_EQ(e.uniforms[4].initial, std::vector<double>{0});
    ASSERT_EQ(e.textures.size(), 2u);
    EXPECT_EQ(e.textures[0].semantic, "TARN_MOSAIK");
    EXPECT_EQ(e.textures[0].width, 1024u);
    EXPECT_EQ(e.textures[1].format, rs::format::r32g32b32a32_float);
    ASSERT_EQ(e.techniques.size(), 2u);
    // A technique with no on/off word starts enabled; "off" disables it.
    EXPECT_TRUE(e.techniques[0].enabled);
    EXPECT_FALSE(e.techniques[1].enabled);
}

TEST(effect_declaration, a_bad_line_is_reported_with_its_number_and_reason) {
    struct bad_case {
        const char *text;
        int line;
        const char *reason_part;
    };
    const bad_case cases[] = {
        {"uniform vec3 A", 1, "expected a type"},
        {"technique T\nuniform float", 2, "expected a uniform name"},
        {"uniform float2 A = 1", 1, "needs 2 values but has 1"},
        {"uniform int A = 1.5", 1, "not a 32-bit signed integer"},
        {"uniform uint A = -1", 1, "not a 32-bit unsigned integer"},
        {"uniform float A = nan", 1, "not a finite number"},
        {"uniform bool A = maybe", 1, "not a bool"},
        {"uniform float A[0]", 1, "array size"},
        {"uniform float A = 1 source=X", 1, "quoted text value"},
        {"uniform float A source=\"open", 1, "unterminated string"},
        {"uniform float A\nuniform int A", 2, "declared twice"},
        {"texture T 0 4 rgba8", 1, "width and a height"},
        {"texture T 4 4 bgra8", 1, "rgba8, rgba16 or rgba32f"},
        {"texture T 4 4 rgba8 semantic", 1, "semantic=<NAME>"},
        {"technique T maybe", 1, "on or off"},
        {"\n\nshader X", 3, "unknown declaration"},
    };
    for (const bad_case &c : cases) {
        const declaration_result result = parse_effect_declaration(c.text, "test.fx");
        EXPECT_FALSE(result.effect) << c.text;
        EXPECT_EQ(result.error_line, c.line) << c.text;
        // Only a substring of the reason is matched, so the wording around it may change.
        EXPECT_NE(result.error.find(c.reason_part), std::string::npos) << c.text << " -> " << result.error;
    }
}

TEST(effect_declaration, an_unreadable_file_is_refused_with_its_path) {
    const declaration_result result = load_effect_declaration("/nonexistent/Effect.fx");
    EXPECT_FALSE(result.effect);
    // A file that cannot be read has no line number, so the message is just "path: reason".
    EXPECT_EQ(format_declaration_error("/nonexistent/Effect.fx", result), "/nonexistent/Effect.fx: cannot open the file");
}

TEST(uniform_value, typed_stores_convert_like_the_declared_type) {
    // int32 truncates toward zero (-2.7 gives -2) and saturates, so 1e12 becomes INT32_MAX.
    EXPECT_EQ(convert_to(value_type::int32, -2.7), -2.0);
    EXPECT_EQ(convert_to(value_type::int32, 1e12), double(INT32_MAX));
    // uint32 clamps negatives and NaN to 0, and boolean turns any nonzero value into 1.
    EXPECT_EQ(convert_to(value_type::uint32, -5.0), 0.0);
    EXPECT_EQ(convert_to(value_type::uint32, std::nan("")), 0.0);
    EXPECT_EQ(convert_to(value_type::boolean, 0.25), 1.0);
    // float32 rounds through single precision, so 0.1 is stored as double(0.1f).
    EXPECT_EQ(convert_to(value_type::float32, 0.1), double(0.1f));
    // format_value prints that rounded value as "0.1" and a large uint32 as plain digits, which
    // keeps printed values the same as the declared ones.
    EXPECT_EQ(format_value(value_type::float32, double(0.1f)), "0.1");
    EXPECT_EQ(format_value(value_type::uint32, 4158200608.0), "4158200608");
}
