/*
 * Draws one labelled float row: a right-aligned label, then a slider with no number and a numeric
 * drag field, both bound to the same variable through bind_float. The three widgets are grouped,
 * so afterwards the whole row counts as one item. Hovering the row enables Shift+wheel stepping,
 * and a right click on it resets the value.
 */
#include "parameter_row.hpp"

#include "variable_binding.hpp"

namespace grading {
namespace {

constexpr uint32_t shift_key = 0x10;

void step_with_wheel(const window_frame &frame, registered_variable<float> &variable, float speed) {
    int16_t wheel = 0;
    // Only the wheel delta is wanted, so both position pointers are null.
    frame.runtime->get_mouse_cursor_position(nullptr, nullptr, &wheel);
    if (wheel == 0 || !frame.runtime->is_key_down(shift_key))
        return;
    // Only the wheel's sign counts: a delta of 3 at speed 0.01 still adds just 0.02.
    variable.values[0] += wheel > 0 ? 2.0f * speed : -2.0f * speed;
    variable.dirty = true;
}

} // namespace

void draw_parameter_row(const window_frame &frame, const parameter_definition &row) {
    registered_variable<float> &variable = frame.state.*row.variable;

    ImGui::PushID(row.label);
    ImGui::BeginGroup();
    const float available = ImGui::GetContentRegionAvail().x;
    const float label_width = ImGui::CalcTextSize(row.label).x;
    const float label_column = frame.row_label_width;
    const float number_width = frame.row_number_width;
    // The slider gets what is left after the label column, the number field and two spacings; for
    // example, 400 − 120 − 60 − 2·8 = 204.
    const float slider_width = available - label_column - number_width - 2.0f * frame.item_spacing.x;

    // Right-aligned: every label ends where the widest one would.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + label_column - label_width);
    ImGui::TextUnformatted(row.label, nullptr);
    ImGui::SameLine(0.0f, -1.0f);

    ImGui::PushItemWidth(slider_width);
    ImGui::PushID("Slider");
    bind_float(variable, [&](float *value) { return ImGui::SliderFloat("##", value, row.min, row.max, "", 0); });
    ImGui::PopID();
    ImGui::PopItemWidth();

    ImGui::SameLine(0.0f, -1.0f);
    ImGui::PushItemWidth(number_width);
    ImGui::PushID("Drag");
    // Grey at the initial value; otherwise the text keeps the theme's colour,
    // so there is nothing to push.
    const bool at_default = variable.values[0] == variable.initial_values[0];
    if (at_default)
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    bind_float(variable, [&](float *value) {
        return ImGui::DragFloat("##", value, row.speed, row.min, row.max, row.format, 0);
    });
    if (at_default)
        ImGui::PopStyleColor(1);
    ImGui::PopID();
    ImGui::PopItemWidth();
    // Closing the group makes the following hover and click checks apply to the whole row.
    ImGui::EndGroup();

    if (ImGui::IsItemHovered(ImGuiHoveredFlags_None))
        step_with_wheel(frame, variable, row.speed);
    // A right click on the label, slider or field resets the variable to its default.
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right))
        variable.reset_to_default();
    ImGui::PopID();
}

} // namespace grading
