// Glyphs of the host's icon font (UTF-8), which leads warning and reset labels.
#pragma once

namespace grading {

#define GRADING_ICON_WARNING "\xEF\x81\xB1"   // U+F071
#define GRADING_ICON_RESET "\xEF\x83\xA2"     // U+F0E2

} // namespace grading
