#include "grading_window.hpp"

#include "companion_warnings.hpp"
#include "effect_textures.hpp"
#include "grading_device_state.hpp"
#include "grading_runtime_state.hpp"
#include "header_strip.hpp"
#include "icon_glyphs.hpp"
#include "mode_switch.hpp"
#include "scope_area.hpp"
#include "sections.hpp"
#include "window_frame.hpp"
#include "window_theme.hpp"

#include <algorithm>
#include <cfloat>

namespace grading {
namespace {

constexpr const char *scope_texture = "API_TEX_SCOPE_TITLE";

// Smallest size, in font sizes.
constexpr float least_width_in_font_sizes = 16.0f;
constexpr float least_height_in_font_sizes = 32.0f;
// First use: at the top-left corner, wide enough for the rows, as high as
// the screen allows. The host lists its add-ons along the right edge, which
// this leaves free.
constexpr float first_width_in_font_sizes = 32.0f;
constexpr float screen_margin = 10.0f;

rs::resource_view icon_view(const std::unique_ptr<addon::IconResource> &icon) {
    return icon ? icon->handle : rs::resource_view{};
}

void place_on_first_use(float font_size) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float height = std::max(least_height_in_font_sizes * font_size, display.y - 2.0f * screen_margin);
    ImGui::SetNextWindowPos(ImVec2(screen_margin, screen_margin), ImGuiCond_FirstUseEver, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(first_width_in_font_sizes * font_size, height), ImGuiCond_FirstUseEver);
}

void draw_reset_everything(grading_runtime_state &state) {
    ImGui::Separator();
    if (ImGui::Button(GRADING_ICON_RESET " Reset everything to default", ImVec2(-1.0f, 0.0f)))
        state.reset_all_to_default();
}

void draw_body(rs::effect_runtime *runtime, grading_runtime_state &state, const grading_device_state *device) {
    const ImGuiStyle &style = ImGui::GetStyle();
    const window_frame frame{
        runtime,
        state,
        ImGui::GetFontSize(),
        ImGui::GetContentRegionAvail(),
        style.ItemSpacing,
        style.ItemInnerSpacing,
        style.WindowPadding,
        style.FramePadding,
        ImGui::CalcTextSize("Filmic Gamma").x,
        ImGui::CalcTextSize("5000000.0").x,
        device ? icon_view(device->colour_wheel_icon) : rs::resource_view{},
        device ? icon_view(device->hue_wheels_icon) : rs::resource_view{},
    };

    draw_header_strip(frame);
    draw_companion_warnings(frame);
    // The effect renders the waveforms and the vectorscope into this
    // texture; without it there is nothing to show the scopes on.
    if (const rs::resource_view scope_view = effect_texture_view(runtime, scope_texture))
        draw_scope_area(frame, scope_view);
    draw_mode_switch(frame);

    // Read after the switch, so a click shows the new mode in this frame.
    const bool monochrome = state.bw_enable.values[0];
    if (ImGui::BeginChild(monochrome ? "monochrome_gui" : "main", ImVec2(0.0f, 0.0f), ImGuiChildFlags_Border,
                          ImGuiWindowFlags_None)) {
        if (monochrome)
            draw_monochrome_sections(frame);
        else
            draw_colour_sections(frame);
        draw_reset_everything(state);
    }
    ImGui::EndChild();
}

} // namespace

void draw_grading_window(rs::effect_runtime *runtime, grading_runtime_state &state, const grading_device_state *device) {
    push_window_theme();
    const float font_size = ImGui::GetFontSize();
    place_on_first_use(font_size);
    ImGui::SetNextWindowSizeConstraints(ImVec2(least_width_in_font_sizes * font_size, least_height_in_font_sizes * font_size),
                                        ImVec2(FLT_MAX, FLT_MAX), nullptr, nullptr);
    if (ImGui::Begin(grading_window_title, nullptr, ImGuiWindowFlags_NoFocusOnAppearing))
        draw_body(runtime, state, device);
    ImGui::End();
    pop_window_theme();
}

} // namespace grading
