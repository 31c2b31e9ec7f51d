/*
 * Draws a five-column table with one row per colour band: a swatch, then the band's hue shift,
 * saturation and lightness as signed percentages. The header row leaves the swatch column empty
 * and centres the three headings. Each band row only reads the band from the frame's runtime state
 * and changes nothing. The last column is an empty spacer with the same weight as the swatch
 * column, so the readout columns sit in the middle.
 */
#include "colour_tables.hpp"

#include "band_readout.hpp"
#include "grading_runtime_state.hpp"

#include <array>

namespace grading {
namespace {

// Swatches of the bands red, orange, yellow, green, cyan, blue, purple, magenta.
constexpr std::array<ImVec4, grading_runtime_state::band_count> band_swatches{{
    {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f},
}};

// With stretch weights 0.2, 1, 1, 1 and 0.2 (3.4 in total), each swatch column gets 0.2/3.4, about
// 6% of the table's width.
constexpr float swatch_column_weight = 0.2f;
// Readouts are centred as if they were this wide, so the digits line up.
constexpr const char *readout_width_text = "5000";

void centre_in_column(float width) {
    // Shifts the cursor by half the space left over; for example, 100 pixels available and text 40
    // wide gives a shift of 30.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (ImGui::GetContentRegionAvail().x - width) * 0.5f);
}

void draw_readout(float value, float readout_width) {
    ImGui::TableNextColumn();
    centre_in_column(readout_width);
    // A value that band_readout_is_zero accepts is shown as a greyed " 0%", not as a signed
    // number.
    if (band_readout_is_zero(value)) {
        // What TextColored draws, without formatting a constant.
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextUnformatted(" 0%", nullptr);
        ImGui::PopStyleColor(1);
    } else
        ImGui::Text("%+3.1f%%", double(value * 100.0f));
}

} // namespace

void draw_hue_band_table(const window_frame &frame) {
    ImGui::PushID("hue bands");
    if (ImGui::BeginTable("colorwheels", 5, ImGuiTableFlags_SizingStretchProp, ImVec2(0.0f, 0.0f), 0.0f)) {
        ImGui::TableSetupColumn("Color", ImGuiTableColumnFlags_WidthStretch, swatch_column_weight, 0);
        ImGui::TableSetupColumn("Hue", ImGuiTableColumnFlags_WidthStretch, 1.0f, 0);
        ImGui::TableSetupColumn("Sat", ImGuiTableColumnFlags_WidthStretch, 1.0f, 0);
        ImGui::TableSetupColumn("Lum", ImGuiTableColumnFlags_WidthStretch, 1.0f, 0);
        ImGui::TableSetupColumn("##DummyColor", ImGuiTableColumnFlags_WidthStretch, swatch_column_weight, 0);

        ImGui::TableNextRow(ImGuiTableRowFlags_None, 0.0f);
        // The swatch column has no heading, so the header row steps over it.
        ImGui::TableNextColumn();
        for (const char *heading : {"Hue", "Saturation", "Lightness"}) {
            ImGui::TableNextColumn();
            centre_in_column(ImGui::CalcTextSize(heading).x);
            ImGui::TextUnformatted(heading, nullptr);
        }

        // Measured once outside the loop, so every row is centred on the same width.
        const float readout_width = ImGui::CalcTextSize(readout_width_text).x;
        for (size_t band = 0; band < grading_runtime_state::band_count; ++band) {
            const ColoristaVariable &variable = frame.state.colorista_bands[band];
            ImGui::TableNextRow(ImGuiTableRowFlags_None, 0.0f);
            // The band index as id keeps each row's "Color" button distinct from the others.
            ImGui::PushID(int(band));
            ImGui::TableNextColumn();
            ImGui::ColorButton("Color", band_swatches[band], ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoBorder,
                               ImVec2(0.0f, 0.0f));
            // Hue is shown as a shift from the band's initial hue, while saturation and lightness
            // show their stored values directly.
            draw_readout(band_hue_shift(variable.values[0], variable.initial_values[0]), readout_width);
            draw_readout(variable.values[1], readout_width);
            draw_readout(variable.values[2], readout_width);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopID();
}

} // namespace grading
