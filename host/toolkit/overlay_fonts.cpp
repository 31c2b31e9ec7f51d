#include "overlay_fonts.hpp"

#include "os.hpp"

#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <vector>

// A private copy of the toolkit's TrueType reader, only to check the icon
// font before the atlas takes it: the atlas treats an unreadable font as a
// programming error and stops the process.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <imstb_truetype.h>

namespace hostsim {
namespace {

constexpr float font_size = 13.0f;   // the default font's pixel size

// Glyph ranges stay referenced by the atlas until it is built.
const ImWchar icon_ranges[] = {
    ImWchar(warning_glyph), ImWchar(warning_glyph),
    ImWchar(reset_glyph), ImWchar(reset_glyph),
    0,
};

bool read_file(const std::string &path, std::vector<unsigned char> &bytes) {
    FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// Empty when the font parses and has both icon glyphs, else the reason.
std::string check_icon_font(const std::vector<unsigned char> &bytes) {
    if (bytes.empty())
        return "the file is empty";
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset))
        return "the file is not a TrueType font";
    if (stbtt_FindGlyphIndex(&info, int(warning_glyph)) == 0 || stbtt_FindGlyphIndex(&info, int(reset_glyph)) == 0)
        return "the font lacks the glyphs U+F071 and U+F0E2";
    return {};
}

} // namespace

std::string locate_icon_font() {
    for (const std::string &candidate : os::machine_path_spellings(icon_font_path)) {
        if (FILE *file = std::fopen(candidate.c_str(), "rb")) {
            std::fclose(file);
            return candidate;
        }
    }
    return icon_font_path;
}

bool build_overlay_fonts(ImFontAtlas &atlas, const std::string &icon_path, std::string &error) {
    atlas.Clear();
    atlas.AddFontDefault();

    std::vector<unsigned char> bytes;
    if (!read_file(icon_path, bytes))
        error = "Icon font " + icon_path + " could not be read; warning and reset icons are not drawn";
    else if (std::string reason = check_icon_font(bytes); !reason.empty())
        error = "Icon font " + icon_path + " is unusable (" + reason + "); warning and reset icons are not drawn";

    if (error.empty()) {
        // The atlas frees the data with the toolkit's allocator.
        void *data = IM_ALLOC(bytes.size());
        std::memcpy(data, bytes.data(), bytes.size());
        ImFontConfig config;
        config.MergeMode = true;
        config.PixelSnapH = true;
        config.GlyphMinAdvanceX = font_size;   // icons as wide as a line is high
        std::snprintf(config.Name, sizeof config.Name, "Font Awesome icons");
        atlas.AddFontFromMemoryTTF(data, int(bytes.size()), font_size, &config, icon_ranges);
    }
    atlas.Build();
    return error.empty();
}

} // namespace hostsim
