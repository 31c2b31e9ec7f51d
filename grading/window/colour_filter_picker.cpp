#include "colour_wheels.hpp"

#include "effect_textures.hpp"
#include "polar_pickers.hpp"
#include "portable_turns.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace grading {
namespace {

constexpr float largest_side_in_font_sizes = 20.0f;
constexpr const char *clone_texture = "KelvanePlusBackbufferClone";
constexpr float marker_shown_within = 1.1f;   // radii from the centre
constexpr float marker_rim_radius = 7.0f, marker_radius = 6.0f;
constexpr ImU32 outer_ring = 0xFF000000, inner_ring = 0xFF111111;
constexpr float outer_ring_radius = 0.5f, inner_ring_radius = 0.495f;               // of the side
constexpr float outer_ring_thickness = 0.025f, inner_ring_thickness = 0.015f;      // of the side

// The four corners of the square outside the circle are filled with the
// window's background: a fan from each corner over a quarter of a 16-point
// rim.
constexpr int rim_points = 16;
constexpr int corner_count = 4;
constexpr int mask_vertex_count = corner_count + rim_points;
constexpr int mask_index_count = corner_count * (rim_points / corner_count) * 3;

struct unit_point {
    float x, y;
};
constexpr std::array<unit_point, corner_count> corners{{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}};

void mask_corners(ImDrawList *draw_list, ImVec2 top_left, float side) {
    const ImVec2 white_pixel = ImGui::GetFontTexUvWhitePixel();
    const ImU32 background = ImGui::GetColorU32(ImGuiCol_WindowBg, 1.0f);
    draw_list->PrimReserve(mask_index_count, mask_vertex_count);
    const ImDrawIdx first = ImDrawIdx(draw_list->_VtxCurrentIdx);
    const auto vertex = [&](float ux, float uy) {
        *draw_list->_VtxWritePtr++ = ImDrawVert{top_left + ImVec2(ux, uy) * side, white_pixel, background};
    };
    for (const unit_point &corner : corners)
        vertex(corner.x, corner.y);
    // Rim point k at angle -k/16 turn: 0 at the top, then counter-clockwise
    // on screen (left at k = 4), so quarter c lies next to corner c.
    for (int k = 0; k < rim_points; ++k) {
        const float angle = -float(k) / float(rim_points);   // in turns
        vertex(0.5f + 0.5f * sin_turns(angle), 0.5f - 0.5f * cos_turns(angle));
    }
    for (int c = 0; c < corner_count; ++c)
        for (int j = 0; j < rim_points / corner_count; ++j) {
            *draw_list->_IdxWritePtr++ = ImDrawIdx(first + c);
            *draw_list->_IdxWritePtr++ = ImDrawIdx(first + corner_count + (4 * c + j) % rim_points);
            *draw_list->_IdxWritePtr++ = ImDrawIdx(first + corner_count + (4 * c + j + 1) % rim_points);
        }
    draw_list->_VtxCurrentIdx += unsigned(mask_vertex_count);
}

// The part of the unprocessed frame (the effect's clone of the back buffer)
// that lies under the picker on screen, masked to a circle. False when the
// effect has no clone to show.
bool draw_frame_window(rs::effect_runtime *runtime, ImVec2 top_left, float side) {
    const rs::resource_view view = effect_texture_view(runtime, clone_texture);
    if (view.handle == 0)
        return false;
    rs::device *device = runtime->get_device();
    const rs::resource_desc desc = device->get_resource_desc(device->get_resource_from_view(view));
    if (desc.texture.width == 0 || desc.texture.height == 0)
        return false;
    const ImVec2 texture_size(float(desc.texture.width), float(desc.texture.height));
    ImGui::Image(texture_id_of(view), ImVec2(side, side), top_left / texture_size, (top_left + ImVec2(side, side)) / texture_size,
                 ImVec4(1.0f, 1.0f, 1.0f, 1.0f), ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImDrawList *draw_list = ImGui::GetWindowDrawList();
    mask_corners(draw_list, top_left, side);
    const ImVec2 centre = top_left + ImVec2(side, side) * 0.5f;
    draw_list->AddCircle(centre, outer_ring_radius * side, outer_ring, 0, outer_ring_thickness * side);
    draw_list->AddCircle(centre, inner_ring_radius * side, inner_ring, 0, inner_ring_thickness * side);
    return true;
}

} // namespace

void draw_colour_filter_picker(const window_frame &frame, float section_width) {
    registered_variable<float> &hue = frame.state.bw_pre_hue, &strength = frame.state.bw_pre_sat;
    const float side = std::min(largest_side_in_font_sizes * frame.font_size, section_width - 2.0f * ImGui::GetTextLineHeight());
    if (!(side > 0.0f)) {
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
        return;
    }
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (section_width - side) * 0.5f);
    const ImVec2 place = ImGui::GetCursorPos();
    ImGui::InvisibleButton("Color Filter Widget", ImVec2(side, side), ImGuiButtonFlags_None);
    ImGui::SetCursorPos(place);

    const bool held = ImGui::IsItemActive();
    const ImVec2 mouse = ImGui::GetMousePos();
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float radius = 0.5f * side;
    const ImVec2 centre = top_left + ImVec2(radius, radius);

    // Without the clone the picker still works; an empty item of its size
    // then keeps what follows below it.
    if (!draw_frame_window(frame.runtime, top_left, side))
        ImGui::Dummy(ImVec2(side, side));

    const float dx = (mouse.x - centre.x) / radius, dy = (mouse.y - centre.y) / radius;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (held) {
        const hue_and_amount picked = pick_on_screen(dx, dy);
        hue.values[0] = picked.hue;
        strength.values[0] = picked.amount;
        hue.dirty = strength.dirty = true;
    }
    float2 offset{};
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
        hue.values[0] = strength.values[0] = 0.0f;
        hue.dirty = strength.dirty = true;
    } else
        offset = marker_on_screen(hue.values[0], strength.values[0]);

    // Render the marker
    if (distance < marker_shown_within || held) {
        ImDrawList *draw_list = ImGui::GetWindowDrawList();
        const ImVec2 marker = centre + ImVec2(offset.x, offset.y) * radius;
        draw_list->AddCircleFilled(marker, marker_rim_radius, ImGui::GetColorU32(ImGuiCol_FrameBg, 1.0f), 0);
        draw_list->AddCircleFilled(marker, marker_radius, ImGui::GetColorU32(ImGuiCol_Text, 1.0f), 0);
    }
}

} // namespace grading
