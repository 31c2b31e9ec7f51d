/*
 * Draws the vectorscope from the scope texture in two image passes, then the graticule over them,
 * with every position taken from layout_vectorscope. The layout is computed from the cursor's
 * screen position, so the strip, the square and each overlay mark share one origin. The target
 * labels move the cursor, so it is set back under the strip at the end.
 */
#include "vectorscope_display.hpp"

#include "vectorscope_geometry.hpp"

namespace grading {
namespace {

constexpr ImU32 outline_colour = 0x33FFFFFF;   // white at a fifth
constexpr ImU32 opaque_white = 0xFFFFFFFF;
constexpr float outline_thickness = 1.5f;
constexpr float cross_arm_in_font_sizes = 0.5f;

ImVec2 to_imvec(plot_point point) {
    return ImVec2(point.x, point.y);
}

} // namespace

void draw_vectorscope(const window_frame &frame, rs::resource_view scope_view, float width) {
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const vectorscope_layout layout = layout_vectorscope({top_left.x, top_left.y}, width, frame.font_size);
    const ImTextureID texture = texture_id_of(scope_view);
    const ImVec2 centre = to_imvec(layout.centre);

    // The whole strip in the colour of the texture's corner texel (the
    // effect's empty-scope colour), so the square sits on a matching band.
    ImGui::Image(texture, ImVec2(width, layout.side), ImVec2(0.0f, 0.0f), ImVec2(0.0f, 0.0f));
    // The plot square is centred on layout.centre; uv 0 to 0.5 across and 0 to 1 down shows only
    // the texture's left half.
    const ImVec2 half_plot(layout.plot_side * 0.5f, layout.plot_side * 0.5f);
    ImGui::SetCursorScreenPos(centre - half_plot);
    ImGui::Image(texture, ImVec2(layout.plot_side, layout.plot_side), ImVec2(0.0f, 0.0f), ImVec2(0.5f, 1.0f));

    ImDrawList *draw_list = ImGui::GetWindowDrawList();
    // The outline radius is a fraction of the strip's height, layout.side, not of plot_side.
    draw_list->AddCircle(centre, vectorscope_outline_radius * layout.side, outline_colour, 0, outline_thickness);
    draw_list->AddLine(centre, to_imvec(vectorscope_skin_tone_end(layout)), opaque_white, 1.0f);
    // Each target gets a cross with arms half a font size long each way (8 pixels at a 16-pixel
    // font), and its label is placed at the cross's lower-right corner in the target's own colour.
    const float arm = cross_arm_in_font_sizes * frame.font_size;
    for (const vectorscope_target &target : vectorscope_targets()) {
        const ImVec2 at = to_imvec(vectorscope_target_position(layout, target));
        draw_list->AddLine(at - ImVec2(arm, 0.0f), at + ImVec2(arm, 0.0f), opaque_white, 1.0f);
        draw_list->AddLine(at - ImVec2(0.0f, arm), at + ImVec2(0.0f, arm), opaque_white, 1.0f);
        ImGui::SetCursorScreenPos(at + ImVec2(arm, arm));
        // Passing the label through "%s" keeps a percent sign in it from being read as a format.
        ImGui::TextColored(ImVec4(target.red, target.green, target.blue, 1.0f), "%s", target.label);
    }
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, top_left.y + layout.side));
}

} // namespace grading
