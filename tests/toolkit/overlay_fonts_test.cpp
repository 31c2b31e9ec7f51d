/*
 * Checks build_overlay_fonts. With the system icon font it merges the warning and reset glyphs
 * into the single default font. With a missing, non-font or empty file it returns false, names the
 * path and the reason in its error, and keeps the default font without the icons.
 */
#include "overlay_fonts.hpp"

#include <imgui.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// A toolkit context owns the atlas's allocator state.
struct font_context {
    // Created before the constructor body makes it current, so GetIO in atlas() refers to this
    // context; the destructor frees it.
    ImGuiContext *context = ImGui::CreateContext();
    font_context() { ImGui::SetCurrentContext(context); }
    ~font_context() { ImGui::DestroyContext(context); }
    ImFontAtlas &atlas() { return *ImGui::GetIO().Fonts; }
};

bool has_glyph(ImFontAtlas &atlas, unsigned int codepoint) {
    // NoFallback keeps a missing glyph from being answered by the fallback glyph; only the first
    // font is checked.
    return atlas.Fonts.Size > 0 && atlas.Fonts[0]->FindGlyphNoFallback(ImWchar(codepoint)) != nullptr;
}

TEST(overlay_fonts, system_icon_font_adds_the_warning_and_reset_glyphs) {
    font_context fonts;
    std::string error;
    ASSERT_TRUE(hostsim::build_overlay_fonts(fonts.atlas(), hostsim::icon_font_path, error)) << error;
    EXPECT_TRUE(has_glyph(fonts.atlas(), hostsim::warning_glyph));
    EXPECT_TRUE(has_glyph(fonts.atlas(), hostsim::reset_glyph));
    EXPECT_TRUE(has_glyph(fonts.atlas(), 'A'));
    EXPECT_EQ(fonts.atlas().Fonts.Size, 1);   // merged into the default font
}

TEST(overlay_fonts, unusable_icon_font_leaves_the_default_font_and_says_why) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "overlay_fonts_test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path junk = folder / "junk.ttf";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(junk, std::ios::binary) << "this is not a font, just some bytes of text";
    const std::filesystem::path empty = folder / "empty.ttf";
    // Leaves a zero-length file.
    std::ofstream(empty, std::ios::binary).flush();

    struct font_case {
        std::string path, reason;
    };
    const font_case cases[] = {
        {(folder / "absent.ttf").string(), "could not be read"},
        {junk.string(), "not a TrueType font"},
        {empty.string(), "empty"},
    };
    for (const font_case &c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh context per case keeps one case's atlas from affecting the next.
        font_context fonts;
        std::string error;
        EXPECT_FALSE(hostsim::build_overlay_fonts(fonts.atlas(), c.path, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(has_glyph(fonts.atlas(), 'A'));
        // The default font is still usable, but the failed font added no icons.
        EXPECT_FALSE(has_glyph(fonts.atlas(), hostsim::warning_glyph));
    }
    std::filesystem::remove_all(folder);
}

} // namespace
