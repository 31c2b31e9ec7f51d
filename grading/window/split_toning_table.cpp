/*
 * Lays out the split-toning controls as a three-column table, one column per tonal range: a row of
 * centred names, a row of colour wheels, then a row of hue and saturation sliders. Each range's
 * entry holds member pointers into grading_runtime_state, so every row reaches that range's two
 * variables through frame.state. Wheel edits mark both variables dirty directly, while slider
 * edits go through bind_float. The names row must come before the wheels row, because it measures
 * the column width the wheels use.
 */
#include "colour_tables.hpp"

#include "grading_runtime_state.hpp"
#include "colour_wheels.hpp"
#include "variable_binding.hpp"

#include <algorithm>
#include <array>

namespace grading {
namespace {

struct tonal_range {
    const char *name;
    const char *wheel_id;
    registered_variable<float> grading_runtime_state::*hue;
    registered_variable<float> grading_runtime_state::*saturation;
};
// The order of these entries is the column order; each name is both the column label and the
// centred heading, and wheel_id is what draw_colour_wheel receives for that column.
constexpr std::array<tonal_range, 3> tonal_ranges{{
    {"Shadows", "shadows", &grading_runtime_state::shadows_hue, &grading_runtime_state::shadows_sat},
    {"Midtones", "midtones", &grading_runtime_state::midtones_hue, &grading_runtime_state::midtones_sat},
    {"Highlights", "highlights", &grading_runtime_state::highlights_hue, &grading_runtime_state::highlights_sat},
}};

constexpr float wheel_side_in_font_sizes = 12.5f;
constexpr float slider_indent = 0.15f;   // of the column
// 0.15 of the column is skipped on the left and the slider takes 0.6 of it, so in a 200-pixel
// column the slider starts 30 pixels in and is 120 wide.
constexpr float slider_width = 0.6f;

// Moves the cursor so that an item `width` wide is centred in the column.
void centre_in_column(float width) {
    // Half of the room left over is added to the cursor: in a 200-pixel column a 50-pixel item
    // moves the cursor right by 75. An item wider than the column gives a negative shift and moves
    // the cursor left.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (ImGui::GetContentRegionAvail().x - width) * 0.5f);
}

void slider_row(registered_variable<float> &variable, const char *label, float column_width) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + slider_indent * column_width);
    ImGui::PushItemWidth(slider_width * column_width);
    // The widget's own changed flag feeds bind_float, which also refuses values that are not
    // finite.
    bind_float(variable, [&](float *value) { return ImGui::SliderFloat(label, value, 0.0f, 1.0f, "%.3f", 0); });
    ImGui::PopItemWidth();
}

} // namespace

void draw_split_toning_table(const window_frame &frame) {
    // The outer ID scopes the table and every widget inside it, so their ids cannot clash with
    // widgets of the same labels elsewhere in the window.
    ImGui::PushID("split toning");
    if (ImGui::BeginTable("colorwheels", int(tonal_ranges.size()), ImGuiTableFlags_SizingStretchProp,
                          ImVec2(0.0f, 0.0f), 0.0f)) {
        for (const tonal_range &range : tonal_ranges)
            ImGui::TableSetupColumn(range.name, ImGuiTableColumnFlags_WidthStretch, 1.0f, 0);

        ImGui::TableNextRow(ImGuiTableRowFlags_None, 0.0f);
        float column_width = 0.0f;
        for (const tonal_range &range : tonal_ranges) {
            ImGui::TableNextColumn();
            column_width = ImGui::GetContentRegionAvail().x;
            centre_in_column(ImGui::CalcTextSize(range.name).x);
            ImGui::TextUnformatted(range.name, nullptr);
        }

        // One side for all three wheels, from the last column's width as the
        // names row measured it: every column exists there, so the first
        // wheel is as large as the last.
        const float wheel_side = std::min(column_width, wheel_side_in_font_sizes * frame.font_size);
        ImGui::TableNextRow(ImGuiTableRowFlags_None, 0.0f);
        for (const tonal_range &range : tonal_ranges) {
            ImGui::TableNextColumn();
            // Every wheel is wheel_side square: with a 16-pixel font the cap is 200 pixels, so a
            // 150-pixel column makes all three wheels 150.
            centre_in_column(wheel_side);
            registered_variable<float> &hue = frame.state.*range.hue, &saturation = frame.state.*range.saturation;
            // The wheel edits values[0] of both variables in place and returns one flag for the
            // pair, so any change marks both hue and saturation dirty.
            if (draw_colour_wheel(range.wheel_id, wheel_side, hue.values[0], saturation.values[0], frame.colour_wheel_view))
                hue.dirty = saturation.dirty = true;
        }

        ImGui::TableNextRow(ImGuiTableRowFlags_None, 0.0f);
        for (size_t column = 0; column < tonal_ranges.size(); ++column) {
            ImGui::TableNextColumn();
            const float width = ImGui::GetContentRegionAvail().x;
            // The "Hue" and "Sat" labels repeat in every column, and pushing the column index
            // keeps their ids distinct.
            ImGui::PushID(int(column));
            slider_row(frame.state.*tonal_ranges[column].hue, "Hue", width);
            slider_row(frame.state.*tonal_ranges[column].saturation, "Sat", width);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopID();
}

} // namespace grading
