/*
 * Draws one tone-curve plot and edits the curve's mirror in place; the grid, curve and nodes are
 * painted over an invisible button. While the button is held, each frame hands the mouse to the
 * shared press logic, which moves a node, adds one or does nothing before the spline is re-solved.
 * The right-click menu resets the mirror instead. Picking and drawing both use the shared
 * curve-to-screen mapping.
 */
#include "curve_editor.hpp"

#include "curve_editing.hpp"
#include "icon_glyphs.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace grading {
namespace {

constexpr float node_radius_in_font_sizes = 0.3f;
constexpr float pick_radius_in_node_radii = 3.0f;
constexpr float menu_button_width = 230.0f;

constexpr float outline_thickness = 3.5f;
constexpr float curve_thickness = 2.5f;
constexpr float extension_thickness = 2.0f;
constexpr float end_ring_thickness = 1.5f;
constexpr ImU32 outline_colour = 0xFF000000;

// Colours use the toolkit's ImU32 packing, alpha highest and red lowest, so channel 0 is red, 1
// green, 2 blue and anything else white.
ImU32 curve_colour(int channel) {
    switch (channel) {
    case 0:  return 0xFF0000FF;
    case 1:  return 0xFF00FF00;
    case 2:  return 0xFFFF0000;
    default: return 0xFFFFFFFF;
    }
}

ImVec2 to_imvec(plot_point p) { return {p.x, p.y}; }

// A curve-space point of the plot at `origin`.
ImVec2 screen_point(float2 p, ImVec2 origin, ImVec2 size) {
    return to_imvec(curve_to_screen(p, {origin.x, origin.y}, size.x, size.y));
}

// One held frame: move the nearest node, add one, or do nothing; the curve is
// solved again in every case.
void follow_mouse(spline_mirror &curve, ImVec2 origin, ImVec2 size, float pick_radius) {
    const ImVec2 mouse = ImGui::GetMousePos();
    // Curve space runs 0 … 1 with y up. With the plot at (100, 50) and 200 by 100 pixels, a mouse
    // at (150, 75) gives (0.25, 0.75); outside the plot the values leave that range.
    const float2 at{(mouse.x - origin.x) / size.x, 1.0f - (mouse.y - origin.y) / size.y};
    size_t nearest = no_node;
    switch (curve_press(curve.spline.nodes, at, size.x, size.y, pick_radius,
                        ImGui::IsMouseDragging(ImGuiMouseButton_Left, -1.0f), nearest)) {
    case curve_press_action::move_nearest:
        curve.move_node(nearest, at.x, at.y);
        break;
    case curve_press_action::add_node:
        // Only new nodes are clamped here; a moved node is passed where the mouse left it.
        curve.add_node(std::clamp(at.x, 0.0f, 1.0f), std::clamp(at.y, 0.0f, 1.0f));
        break;
    case curve_press_action::nothing:
        break;
    }
    curve.rebuild();
}

// Lines at the middle, then the quarters, the eighths …; each level fainter.
void draw_grid(ImDrawList *draw_list, ImVec2 min, ImVec2 max, float font_size) {
    const ImVec2 size = max - min;
    const int vertical_levels = curve_grid_levels(size.x, font_size);
    const int horizontal_levels = curve_grid_levels(size.y, font_size);
    for (int level = 0; level < std::max(vertical_levels, horizontal_levels); ++level) {
        // Opacity is 2^(-1.25·level - 0.5): about 0.71 at level 0, 0.30 at level 1 and 0.125 at
        // level 2.
        const ImU32 colour = ImGui::GetColorU32(ImVec4(1.0f, 1.0f, 1.0f, std::exp2(-1.25f * float(level) - 0.5f)));
        const int lines = 1 << level;
        for (int j = 0; j < lines; ++j) {
            // Lines sit at odd multiples of 1/(2·lines): 0.5, then 0.25 and 0.75, then the
            // eighths, so no level redraws an earlier line.
            const float fraction = (float(j) + 0.5f) / float(lines);
            // Each axis stops at its own level count, so a wide, short plot keeps refining its
            // vertical lines after the horizontal ones end.
            if (level < vertical_levels) {
                const float x = min.x + fraction * size.x;
                draw_list->AddLine(ImVec2(x, min.y), ImVec2(x, max.y), colour, 1.0f);
            }
            if (level < horizontal_levels) {
                const float y = min.y + fraction * size.y;
                draw_list->AddLine(ImVec2(min.x, y), ImVec2(max.x, y), colour, 1.0f);
            }
        }
    }
}

void draw_curve(ImDrawList *draw_list, const cubic_spline &spline, ImVec2 min, ImVec2 max, ImU32 colour) {
    curve_polyline_points points;
    const size_t count = curve_polyline(spline, {min.x, min.y}, max.x - min.x, max.y - min.y, points);
    std::array<ImVec2, curve_polyline_capacity> line;
    for (size_t i = 0; i < count; ++i)
        line[i] = to_imvec(points[i]);
    // The wider black pass goes first, so the coloured line sits on an outline 0.5 pixels wide on
    // each side.
    draw_list->AddPolyline(line.data(), int(count), outline_colour, ImDrawFlags_None, outline_thickness);
    draw_list->AddPolyline(line.data(), int(count), colour, ImDrawFlags_None, curve_thickness);

    // Flat beyond the end nodes, at the nodes' own heights.
    const ImVec2 first = screen_point(spline.nodes.front(), min, max - min);
    const ImVec2 last = screen_point(spline.nodes.back(), min, max - min);
    draw_list->AddLine(first, ImVec2(min.x, first.y), colour, extension_thickness);
    draw_list->AddLine(last, ImVec2(max.x, last.y), colour, extension_thickness);
}

// Interior nodes filled; the end nodes, which cannot be removed, hollow.
void draw_nodes(ImDrawList *draw_list, const cubic_spline &spline, ImVec2 min, ImVec2 size, float radius, ImU32 colour) {
    const ImU32 background = ImGui::GetColorU32(ImGuiCol_WindowBg, 1.0f);
    const size_t last = spline.nodes.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        const ImVec2 centre = screen_point(spline.nodes[i], min, size);
        if (i == 0 || i == last) {
            draw_list->AddCircleFilled(centre, radius, background, 0);
            draw_list->AddCircle(centre, radius, colour, 0, end_ring_thickness);
        } else
            draw_list->AddCircleFilled(centre, radius, colour, 0);
    }
}

} // namespace

bool draw_curve_editor(const char *id, ImVec2 size, int channel, spline_mirror &curve) {
    // A window too narrow for the plot keeps its place and nothing else.
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        ImGui::Dummy(ImVec2(std::max(0.0f, size.x), std::max(0.0f, size.y)));
        return false;
    }
    const float font_size = ImGui::GetFontSize();
    // At font size 13, nodes have a 3.9-pixel radius and are picked within 11.7 pixels.
    const float node_radius = node_radius_in_font_sizes * font_size;

    bool changed = ImGui::InvisibleButton(id, size, ImGuiButtonFlags_None);
    // Read before the menu, whose items would otherwise be the last item.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = min + size;
    const bool held = ImGui::IsItemActive();
    // The id scope keeps each editor's menu apart, since all of them use the same popup name.
    ImGui::PushID(id);
    if (ImGui::BeginPopupContextItem("##context2", ImGuiPopupFlags_MouseButtonRight)) {
        if (ImGui::Button(GRADING_ICON_RESET " Reset to default", ImVec2(menu_button_width, 0.0f))) {
            curve.reset_to_default();
            changed = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    ImGui::PopID();

    // Every held frame counts as a change, moved or not, because the solve marks the mirror dirty.
    if (held) {
        changed = true;
        follow_mouse(curve, min, size, pick_radius_in_node_radii * node_radius);
    }

    // Render
    ImDrawList *draw_list = ImGui::GetWindowDrawList();
    const ImU32 colour = curve_colour(channel);
    draw_grid(draw_list, min, max, font_size);
    draw_curve(draw_list, curve.spline, min, max, colour);
    draw_nodes(draw_list, curve.spline, min, size, node_radius, colour);
    return changed;
}

} // namespace grading
