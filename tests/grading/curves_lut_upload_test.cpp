// The curves lookup texture's upload into the companion effect.
#include "curves_lut_upload.hpp"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "cubic_spline.hpp"
#include "fake_host.hpp"
#include "preset_variable.hpp"

using namespace grading;

// update_curves_lut uploads only into a texture named KelvanePlusCurvesLUTTex inside a runtime
// opened on kelvane_effect_file. A missing name, or the right name in another effect, returns
// no_texture and leaves uploads at 0.
TEST(curves_lut, upload_goes_to_the_lookup_texture_when_it_exists) {
    // An inverted master, so the baked bytes differ from a plain ramp.
    cubic_spline rgb(0, 1, 1, 0, false), r(0, 0, 1, 1, false), g(0, 0, 1, 1, false), b(0, 0, 1, 1, false);
    const tone_curves curves{rgb, r, g, b};
    fakes::device device;

    fakes::effect_runtime without_texture(device, kelvane_effect_file);
    without_texture.declare_texture("SomethingElse", 256, 1, rs::format::r8g8b8a8_unorm);
    EXPECT_EQ(update_curves_lut(&without_texture, curves, false), curves_lut_upload::no_texture);
    EXPECT_EQ(without_texture.find_texture("SomethingElse")->uploads, 0u);

    fakes::effect_runtime other_effect(device, "Other.fx");
    other_effect.declare_texture("KelvanePlusCurvesLUTTex", 256, 1, rs::format::r8g8b8a8_unorm);
    EXPECT_EQ(update_curves_lut(&other_effect, curves, false), curves_lut_upload::no_texture);
    EXPECT_EQ(other_effect.find_texture("KelvanePlusCurvesLUTTex")->uploads, 0u);

    fakes::effect_runtime runtime(device, kelvane_effect_file);
    runtime.declare_texture("KelvanePlusCurvesLUTTex", 256, 1, rs::format::r8g8b8a8_unorm);
    // The uploaded texture must be 256 × 1 and byte-identical to a local bake in the same mode.
    for (bool monochrome : {false, true}) {
        ASSERT_EQ(update_curves_lut(&runtime, curves, monochrome), curves_lut_upload::uploaded);
        const fakes::effect_runtime::texture_variable &texture = *runtime.find_texture("KelvanePlusCurvesLUTTex");
        EXPECT_EQ(texture.last_upload_width, 256u);
        EXPECT_EQ(texture.last_upload_height, 1u);
        std::array<uint8_t, curves_lut_bytes> expected{};
        bake_curves_lut(curves, monochrome, expected);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), texture.last_upload.begin()));
    }
    // Two successful calls give two uploads, one for each mode.
    EXPECT_EQ(runtime.find_texture("KelvanePlusCurvesLUTTex")->uploads, 2u);
}

// A texture with the right name but any other size or format returns wrong_texture and is left
// unwritten.
TEST(curves_lut, a_lookup_texture_of_another_size_or_format_is_not_uploaded) {
    cubic_spline rgb(0, 1, 1, 0, false), r(0, 0, 1, 1, false), g(0, 0, 1, 1, false), b(0, 0, 1, 1, false);
    const tone_curves curves{rgb, r, g, b};
    const struct {
        uint32_t width, height;
        rs::format format;
    } wrong[] = {{128, 1, rs::format::r8g8b8a8_unorm}, {256, 2, rs::format::r8g8b8a8_unorm},
                 {256, 1, rs::format::r32_float}, {256, 1, rs::format::r32g32b32a32_float}};
    for (const auto &texture : wrong) {
        // Each case gets a fresh device and runtime, so upload counts start at zero.
        fakes::device device;
        fakes::effect_runtime runtime(device, kelvane_effect_file);
        runtime.declare_texture("KelvanePlusCurvesLUTTex", texture.width, texture.height, texture.format);
        EXPECT_EQ(update_curves_lut(&runtime, curves, false), curves_lut_upload::wrong_texture)
            << texture.width << " x " << texture.height;
        EXPECT_EQ(runtime.find_texture("KelvanePlusCurvesLUTTex")->uploads, 0u);
    }
}
