/*
 * Draws a stage's bypass switch as an invisible button under two painted cells, and flips the
 * bypass uniform in place, marking it dirty for the later push.
 */
#include "bypass_toggle.hpp"

namespace grading {

bool draw_bypass_toggle(const char *label, registered_variable<bool> &bypass, ImVec2 size) {
    const bool clicked = ImGui::InvisibleButton(label, size, ImGuiButtonFlags_None);
    if (clicked) {
        bypass.values[0] = !bypass.values[0];
        bypass.dirty = true;
    }

    // Render
    const ImVec2 box_min = ImGui::GetItemRectMin();
    const ImVec2 box_max = box_min + size;
    const float middle = (box_min.y + box_max.y) * 0.5f;
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_None);
    ImDrawList *draw_list = ImGui::GetWindowDrawList();
    draw_list->AddRectFilled(box_min, box_max, ImGui::GetColorU32(ImGuiCol_ScrollbarBg));
    // When bypassed, the lower half is lit, from the middle down and inset one pixel on three
    // sides; when active, the upper half is lit. Hovering switches the shade.
    if (bypass.values[0])
        draw_list->AddRectFilled(ImVec2(box_min.x + 1.0f, middle), box_max - ImVec2(1.0f, 1.0f),
                                 ImGui::GetColorU32(hovered ? ImGuiCol_ButtonActive : ImGuiCol_Button));
    else
        draw_list->AddRectFilled(box_min + ImVec2(1.0f, 1.0f), ImVec2(box_max.x - 1.0f, middle),
                                 ImGui::GetColorU32(hovered ? ImGuiCol_SliderGrab : ImGuiCol_SliderGrabActive));
    return clicked;
}

} // namespace grading
