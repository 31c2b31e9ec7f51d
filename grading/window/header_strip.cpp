/*
 * Paints a thin horizontal gradient strip across the top of an undocked window, then moves the
 * cursor down past it. The strip is made of 32 filled rectangles whose colours are blended
 * linearly from the blue accent to the magenta accent. The content cursor is then advanced by the
 * strip's height.
 */
#include "header_strip.hpp"

namespace grading {
namespace {

constexpr int strip_segments = 32;
constexpr float strip_height = 3.0f;
constexpr ImVec4 accent_blue{14.0f / 255.0f, 145.0f / 255.0f, 248.0f / 255.0f, 1.0f};
constexpr ImVec4 accent_magenta{228.0f / 255.0f, 47.0f / 255.0f, 226.0f / 255.0f, 1.0f};

} // namespace

void draw_header_strip(const window_frame &frame) {
    // A docked window sits in the host's own frame, which has its own edge.
    if (ImGui::IsWindowDocked())
        return;
    // Subtracting the window padding moves the origin from where the content starts back to the
    // window's edge, so the strip lies against the border.
    const ImVec2 origin = ImGui::GetCursorScreenPos() - frame.window_padding;
    const float width = ImGui::GetWindowSize().x;
    ImDrawList *draw_list = ImGui::GetWindowDrawList();
    for (int i = 0; i < strip_segments; ++i) {
        // t runs from 0 at the first segment to exactly 1 at the last (31/31), so both end colours
        // appear; segment 16, for example, gets t = 16/31 ≈ 0.516.
        const float t = float(i) / float(strip_segments - 1);
        const ImVec4 colour(accent_blue.x * (1.0f - t) + accent_magenta.x * t,
                            accent_blue.y * (1.0f - t) + accent_magenta.y * t,
                            accent_blue.z * (1.0f - t) + accent_magenta.z * t, 1.0f);
        const ImVec2 from = origin + ImVec2(float(i) * width / float(strip_segments), 0.0f);
        const ImVec2 to = origin + ImVec2(float(i + 1) * width / float(strip_segments), strip_height);
        draw_list->AddRectFilled(from, to, ImGui::GetColorU32(colour));
    }
    // Without this step the first widget after the strip would be drawn on top of it.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + strip_height);
}

} // namespace grading
