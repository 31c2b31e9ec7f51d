/*
 * Draws a split-toning colour wheel and edits the hue and saturation references in place. An
 * invisible square button catches the mouse, and the backdrop, cross-hair, picture and marker are
 * painted over it. Picking and marker placement both go through the shared polar conversions, with
 * the full-saturation radius as their unit.
 */
#include "colour_wheels.hpp"

#include "polar_pickers.hpp"

namespace grading {
namespace {

// Radii are fractions of half the side. At side 200 the backdrop is 90 pixels plus a 2-pixel rim,
// the picture and cross-hair 82, and full saturation 75.44.
constexpr float backdrop_radius = 0.9f;        // of the wheel's radius
constexpr float backdrop_rim_pixels = 2.0f;
constexpr float picture_radius = 0.82f;        // the picture and the cross-hair
constexpr float full_saturation_radius = 0.7544f;
constexpr float marker_line_thickness = 2.0f;
constexpr float marker_rim_radius = 7.0f, marker_radius = 6.0f;

} // namespace

bool draw_colour_wheel(const char *id, float side, float &hue, float &saturation, rs::resource_view view) {
    // A window too narrow for the wheel (the toolkit refuses empty buttons).
    if (!(side > 0.0f)) {
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
        return false;
    }
    // The button reports a completed click, which also counts as a change.
    bool changed = ImGui::InvisibleButton(id, ImVec2(side, side), ImGuiButtonFlags_None);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 mouse = ImGui::GetMousePos();
    const float radius = 0.5f * side;
    const ImVec2 centre = min + ImVec2(radius, radius);
    ImDrawList *draw_list = ImGui::GetWindowDrawList();

    draw_list->AddCircleFilled(centre, backdrop_radius * radius + backdrop_rim_pixels, ImGui::GetColorU32(ImGuiCol_FrameBg, 1.0f), 0);
    draw_list->AddCircleFilled(centre, backdrop_radius * radius, ImGui::GetColorU32(ImGuiCol_WindowBg, 1.0f), 0);
    const ImU32 separator = ImGui::GetColorU32(ImGuiCol_Separator, 1.0f);
    const float arm = picture_radius * radius;
    draw_list->AddLine(ImVec2(centre.x, centre.y - arm), ImVec2(centre.x, centre.y + arm), separator, 1.0f);
    draw_list->AddLine(ImVec2(centre.x - arm, centre.y), ImVec2(centre.x + arm, centre.y), separator, 1.0f);
    if (view.handle != 0)
        draw_list->AddImage(texture_id_of(view), centre - ImVec2(arm, arm), centre + ImVec2(arm, arm), ImVec2(0.0f, 0.0f),
                            ImVec2(1.0f, 1.0f), 0xFFFFFFFF);

    const float full = full_saturation_radius * radius;
    if (ImGui::IsItemActive() && full > 0.0f) {
        // The mouse offset is divided by the full-saturation radius. A press 75.44 pixels right of
        // the centre of a 200-pixel wheel therefore hands the picker (1, 0).
        const hue_and_amount picked = pick_on_screen((mouse.x - centre.x) / full, (mouse.y - centre.y) / full);
        hue = picked.hue;
        saturation = picked.amount;
        changed = true;
    }
    float2 offset{};
    // A right click zeroes both values and leaves the offset at zero, so the marker sits at the
    // centre in that same frame.
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
        hue = 0.0f;
        saturation = 0.0f;
        changed = true;
    } else
        offset = marker_on_screen(hue, saturation);

    // Render the marker
    const ImVec2 marker = centre + ImVec2(offset.x, offset.y) * full;
    draw_list->AddLine(centre, marker, ImGui::GetColorU32(ImGuiCol_Text, 1.0f), marker_line_thickness);
    draw_list->AddCircleFilled(marker, marker_rim_radius, ImGui::GetColorU32(ImGuiCol_FrameBg, 1.0f), 0);
    draw_list->AddCircleFilled(marker, marker_radius, ImGui::GetColorU32(ImGuiCol_Text, 1.0f), 0);
    return changed;
}

} // namespace grading
