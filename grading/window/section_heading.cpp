/*
 * Draws the framed section headers and the sub-headings that end in a bypass toggle.
 * measure_section is taken once at a section's start, so every sub-heading in that section places
 * its toggle against the same right edge, extent.left plus extent.width.
 */
#include "section_heading.hpp"

#include "bypass_toggle.hpp"

namespace grading {
namespace {

// The toggle is a golden-ratio cell one font size high.
constexpr float toggle_width_in_font_sizes = 1.236f;

} // namespace

bool begin_section(const char *title) {
    return ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_Framed | ImGuiTreeNodeFlags_DefaultOpen |
                                              ImGuiTreeNodeFlags_SpanAvailWidth);
}

section_extent measure_section() {
    return {ImGui::GetContentRegionAvail().x, ImGui::GetCursorPosX()};
}

void draw_sub_heading(const window_frame &frame, const section_extent &extent, const char *title,
                      registered_variable<bool> &bypass, const char *bypass_label) {
    const float toggle_width = toggle_width_in_font_sizes * frame.font_size;
    ImGui::TextUnformatted(title, nullptr);
    // SameLine keeps the toggle on the title's line; the cursor x is moved only after that.
    ImGui::SameLine(0.0f, -1.0f);
    // The toggle's left edge is the section's right edge less the toggle's width: with a 16-pixel
    // font the toggle is 19.776 pixels wide, so in a 300-pixel section starting at x 8 it starts
    // at 288.224.
    ImGui::SetCursorPosX(extent.left + extent.width - toggle_width);
    draw_bypass_toggle(bypass_label, bypass, ImVec2(toggle_width, frame.font_size));
    ImGui::Separator();
}

} // namespace grading
