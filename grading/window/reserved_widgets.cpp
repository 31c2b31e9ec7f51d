#include "reserved_widgets.hpp"

#include <algorithm>

namespace grading {
namespace {

constexpr float filter_picker_side_in_font_sizes = 20.0f;

// An empty item; a size below zero (a window narrower than the widget's
// margins) keeps no space rather than overlapping what came before.
void reserve(ImVec2 size) {
    ImGui::Dummy(ImVec2(std::max(0.0f, size.x), std::max(0.0f, size.y)));
}

} // namespace

void reserve_curve_editor(const char *, ImVec2 size) {
    reserve(size);
}

void reserve_colour_wheel(const char *, float side) {
    reserve(ImVec2(side, side));
}

void reserve_hue_band_wheel(const char *, float side) {
    reserve(ImVec2(side, side));
}

void reserve_colour_filter_picker(const window_frame &frame, float section_width) {
    const float side = std::max(0.0f, std::min(filter_picker_side_in_font_sizes * frame.font_size,
                                               section_width - 2.0f * ImGui::GetTextLineHeight()));
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (section_width - side) * 0.5f);
    reserve(ImVec2(side, side));
}

} // namespace grading
