// The overlay's font: the toolkit's default font with the two icon glyphs the
// plug-ins put in front of warning and reset labels (U+F071 warning, U+F0E2
// reset) merged in from the system's Font Awesome.
#pragma once

#include <string>

struct ImFontAtlas;

namespace hostsim {

// Where Debian's fonts-font-awesome installs the icon font.
inline constexpr const char *icon_font_path = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

// The icon font file as this system reaches it: icon_font_path itself, or,
// under Wine, the same path on the drive that maps the POSIX root (Z:), for
// when the current drive is another. icon_font_path when neither exists.
std::string locate_icon_font();

inline constexpr unsigned int warning_glyph = 0xF071;
inline constexpr unsigned int reset_glyph = 0xF0E2;

// Adds the default font merged with the icon glyphs of the font file at
// icon_path and builds the atlas. When the file is missing or not a usable
// font, the atlas gets the default font alone, error says why and the result
// is false.
bool build_overlay_fonts(ImFontAtlas &atlas, const std::string &icon_path, std::string &error);

} // namespace hostsim
