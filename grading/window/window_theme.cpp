/*
 * Holds the window's style as two constant tables and pushes them row by row. pop_window_theme
 * takes its counts from the same arrays, so adding or removing a row keeps the push and the pop
 * matched. The toolkit pops the most recent entries, so anything pushed after push_window_theme
 * must be popped before pop_window_theme runs.
 */
#include "window_theme.hpp"

#include "host/imgui_forwarders.hpp"

#include <array>

namespace grading {
namespace {

// One 0 to 255 level on all three channels, fully opaque: grey(37) is about 0.145 in each channel.
constexpr ImVec4 grey(int level) {
    return ImVec4(float(level) / 255.0f, float(level) / 255.0f, float(level) / 255.0f, 1.0f);
}
constexpr ImVec4 rgb(int red, int green, int blue) {
    return ImVec4(float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, 1.0f);
}
constexpr ImVec4 transparent{0.0f, 0.0f, 0.0f, 0.0f};
constexpr ImVec4 white = grey(255);
constexpr ImVec4 background = grey(37);
constexpr ImVec4 frame = grey(45);
constexpr ImVec4 hovered = grey(73);
constexpr ImVec4 active = grey(131);
constexpr ImVec4 title = grey(14);
constexpr ImVec4 accent_magenta = rgb(228, 47, 226);

struct theme_colour {
    ImGuiCol index;
    ImVec4 value;
};

// In push order.
constexpr std::array<theme_colour, 25> theme_colours{{
    {ImGuiCol_Text, white},
    {ImGuiCol_CheckMark, white},
    {ImGuiCol_WindowBg, background},
    {ImGuiCol_ChildBg, background},
    {ImGuiCol_PopupBg, background},
    {ImGuiCol_FrameBg, frame},
    {ImGuiCol_FrameBgHovered, hovered},
    {ImGuiCol_FrameBgActive, active},
    {ImGuiCol_Button, frame},
    {ImGuiCol_ButtonHovered, hovered},
    {ImGuiCol_ButtonActive, active},
    {ImGuiCol_Separator, grey(54)},
    {ImGuiCol_Border, grey(29)},
    {ImGuiCol_BorderShadow, transparent},
    {ImGuiCol_PlotHistogram, rgb(230, 179, 0)},
    {ImGuiCol_TitleBg, title},
    {ImGuiCol_TitleBgActive, title},
    {ImGuiCol_ResizeGrip, transparent},
    {ImGuiCol_ResizeGripHovered, hovered},
    {ImGuiCol_ResizeGripActive, accent_magenta},
    {ImGuiCol_SliderGrab, white},
    {ImGuiCol_ScrollbarBg, background},
    {ImGuiCol_ScrollbarGrab, white},
    {ImGuiCol_ScrollbarGrabActive, white},
    {ImGuiCol_ScrollbarGrabHovered, white},
}};

struct theme_variable {
    ImGuiStyleVar index;
    float value;
};

// Every row is pushed with one float, so only style variables that take a single float belong in
// this table.
constexpr std::array<theme_variable, 8> theme_variables{{
    {ImGuiStyleVar_WindowBorderSize, 0.0f},
    {ImGuiStyleVar_ChildBorderSize, 1.0f},
    {ImGuiStyleVar_FrameBorderSize, theme_frame_border_size},
    {ImGuiStyleVar_WindowRounding, 0.0f},
    {ImGuiStyleVar_FrameRounding, theme_frame_rounding},
    {ImGuiStyleVar_TabBarBorderSize, 0.0f},
    {ImGuiStyleVar_ScrollbarSize, 6.0f},
    {ImGuiStyleVar_ScrollbarRounding, 0.0f},
}};

} // namespace

void push_window_theme() {
    for (const theme_colour &colour : theme_colours)
        ImGui::PushStyleColor(colour.index, colour.value);
    for (const theme_variable &variable : theme_variables)
        ImGui::PushStyleVar(variable.index, variable.value);
}

void pop_window_theme() {
    // Colours and variables live on separate stacks, so the order of these two pops does not
    // matter, only their counts.
    ImGui::PopStyleVar(int(theme_variables.size()));
    ImGui::PopStyleColor(int(theme_colours.size()));
}

} // namespace grading
