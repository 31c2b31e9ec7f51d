#include "mode_switch.hpp"

#include "grading_runtime_state.hpp"

namespace grading {
namespace {

constexpr float font_scale = 1.6f;

// One button of the switch; true when it was clicked.
bool mode_button(const char *label, bool in_use, ImVec2 size) {
    if (!in_use)
        return ImGui::Button(label, size);
    // Lit and inert, at full opacity: DisabledAlpha must be in place before
    // BeginDisabled, which dims by it.
    ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetColorU32(ImGuiCol_SliderGrabActive));
    ImGui::BeginDisabled(true);
    ImGui::Button(label, size);
    ImGui::EndDisabled();
    ImGui::PopStyleColor(1);
    ImGui::PopStyleVar(1);
    return false;
}

} // namespace

void draw_mode_switch(const window_frame &frame) {
    registered_variable<bool> &monochrome = frame.state.bw_enable;
    const float available = ImGui::GetContentRegionAvail().x;
    const ImVec2 size((available - frame.item_spacing.x) * 0.5f, 0.0f);

    ImGui::PushFont(nullptr, font_scale * frame.font_size);
    const bool in_monochrome = monochrome.values[0];
    bool choose_monochrome = in_monochrome;
    if (mode_button("Color", !in_monochrome, size))
        choose_monochrome = false;
    ImGui::SameLine(0.0f, -1.0f);
    if (mode_button("Monochrome", in_monochrome, size))
        choose_monochrome = true;
    ImGui::PopFont();

    if (choose_monochrome != in_monochrome) {
        monochrome.values[0] = choose_monochrome;
        monochrome.dirty = true;
    }
}

} // namespace grading
