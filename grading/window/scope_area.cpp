#include "scope_area.hpp"

#include "grading_runtime_state.hpp"
#include "histogram_outline.hpp"
#include "histogram_widget.hpp"
#include "scope_modes.hpp"
#include "vectorscope_display.hpp"

#include <algorithm>

namespace grading {
namespace {

// The scope is half as high as it is wide, at most 20 font sizes.
constexpr float height_in_font_sizes = 20.0f;
// The picker is as wide as its longest entry would need.
constexpr const char *widest_mode_name = "Waveform RGB Parade";

void draw_scope(const window_frame &frame, rs::resource_view scope_view, scope_kind kind, ImVec2 size) {
    const std::span<const float> histogram = frame.state.histogram_readback->data;
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    switch (kind) {
    case scope_kind::histogram_luma:
        draw_histogram(size, histogram, histogram_luma_channel, true, 1.0f);
        break;
    case scope_kind::histogram_rgb:
        // Three passes over one box; only the first paints the background.
        for (int channel = 0; channel < 3; ++channel) {
            ImGui::SetCursorScreenPos(top_left);
            draw_histogram(size, histogram, channel, channel == 0, 1.0f);
        }
        break;
    case scope_kind::waveform_image:
        ImGui::Image(texture_id_of(scope_view), size, ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f));
        break;
    case scope_kind::vectorscope:
        draw_vectorscope(frame, scope_view, size.x);
        break;
    case scope_kind::none:
        // A mode this window does not know (from a preset): keep the area.
        ImGui::Dummy(size);
        break;
    }
}

void draw_scope_picker(const window_frame &frame, ImVec2 scope_top_left, bool monochrome,
                       registered_variable<int32_t> &mode) {
    const ImVec2 after_scope = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(scope_top_left + frame.item_inner_spacing);
    ImGui::PushItemWidth(2.0f * frame.frame_padding.x + ImGui::CalcTextSize(widest_mode_name).x);
    // Only the arrow shows over the scope; a mode outside the list has no name.
    const char *current_name = scope_mode_name(monochrome, mode.values[0]);
    if (ImGui::BeginCombo("##Scopes", current_name ? current_name : "", ImGuiComboFlags_NoPreview)) {
        const std::span<const char *const> names = scope_mode_names(monochrome);
        for (size_t value = 0; value < names.size(); ++value) {
            const bool current = int32_t(value) == mode.values[0];
            if (ImGui::Selectable(names[value], current, ImGuiSelectableFlags_None, ImVec2(0.0f, 0.0f))) {
                mode.values[0] = int32_t(value);
                mode.dirty = true;
            }
            if (current)
                ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    ImGui::PopItemWidth();
    ImGui::SetCursorScreenPos(after_scope + frame.frame_padding);
    ImGui::Spacing();
}

} // namespace

void draw_scope_area(const window_frame &frame, rs::resource_view scope_view) {
    grading_runtime_state &state = frame.state;
    const bool monochrome = state.bw_enable.values[0];
    registered_variable<int32_t> &mode = monochrome ? state.scope_mode_monochrome : state.scope_mode;

    const float width = std::max(0.0f, frame.available.x);
    const ImVec2 size(width, std::min(0.5f * width, height_in_font_sizes * frame.font_size));
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    draw_scope(frame, scope_view, scope_kind_of(monochrome, mode.values[0]), size);
    draw_scope_picker(frame, top_left, monochrome, mode);
}

} // namespace grading
