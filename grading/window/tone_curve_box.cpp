/*
 * Draws one tone-curve box: a plot centred in the section, the histogram of the box's channel
 * drawn first as a dim background, and the curve editor drawn over it from the same top-left
 * corner. In colour mode a row of channel buttons follows, which only write curves_mode and mark
 * it dirty; the channel shown comes from the caller's box. Everything is inside one group, so the
 * box lays out as a single item.
 */
#include "tone_curve_box.hpp"

#include "histogram_widget.hpp"
#include "curve_editor.hpp"

#include <algorithm>
#include <array>

namespace grading {
namespace {

constexpr float largest_height_in_font_sizes = 40.0f;
constexpr float background_alpha = 0.5f;

struct channel_button {
    const char *label;
    int channel;
};
// Master first: the order of the buttons, not of the channels.
constexpr std::array<channel_button, 4> channel_buttons{{{"Y", 3}, {"R", 0}, {"G", 1}, {"B", 2}}};

// Buttons for channels 0, 1 and 2 are pure red, green and blue; any other channel, master 3
// included, is grey. The selected button is at full level and the others at 0.3.
ImVec4 channel_button_colour(int channel, bool selected) {
    const float level = selected ? 1.0f : 0.3f;
    switch (channel) {
    case 0:  return {level, 0.0f, 0.0f, 1.0f};
    case 1:  return {0.0f, level, 0.0f, 1.0f};
    case 2:  return {0.0f, 0.0f, level, 1.0f};
    default: return {level, level, level, 1.0f};
    }
}

void draw_channel_buttons(registered_variable<int32_t> &curves_mode, int selected_channel) {
    for (size_t i = 0; i < channel_buttons.size(); ++i) {
        if (i > 0)
            ImGui::SameLine(0.0f, -1.0f);
        const channel_button &button = channel_buttons[i];
        const ImVec4 colour = channel_button_colour(button.channel, button.channel == selected_channel);
        // With no tooltip and no border, the colour swatch works as a plain button that returns
        // true on click.
        if (ImGui::ColorButton(button.label, colour, ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoBorder,
                               ImVec2(0.0f, 0.0f))) {
            // A click stores the button's channel, not its position in the row: clicking "Y", the
            // first button, writes 3.
            curves_mode.values[0] = button.channel;
            curves_mode.dirty = true;
        }
    }
}

} // namespace

void draw_tone_curve_box(const window_frame &frame, const section_extent &extent, const tone_curve_box &box) {
    // The plot is the section width less two line heights, clamped at zero, and square until the
    // height reaches 40 font sizes: a 600-pixel section with a 16-pixel font gives 568 by 568, and
    // the height never exceeds 640.
    const float width = std::max(0.0f, extent.width - 2.0f * ImGui::GetTextLineHeight());
    const ImVec2 size(width, std::min(width, largest_height_in_font_sizes * frame.font_size));

    ImGui::SetCursorPosX(extent.left + (extent.width - width) * 0.5f);
    ImGui::BeginGroup();
    ImGui::NewLine();
    const ImVec2 plot_top_left = ImGui::GetCursorScreenPos();
    draw_histogram(size, frame.state.histogram_readback->data, box.channel, true, background_alpha);
    // Going back to the plot's corner puts the editor on top of the histogram instead of below it.
    ImGui::SetCursorScreenPos(plot_top_left);
    draw_curve_editor(box.editor_id, size, box.channel, box.curve);
    ImGui::NewLine();
    if (box.channel_buttons)
        draw_channel_buttons(frame.state.curves_mode, box.channel);
    ImGui::NewLine();
    ImGui::EndGroup();
}

} // namespace grading
