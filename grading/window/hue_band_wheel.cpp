/*
 * Draws and edits the hue-band wheel: an invisible square button on which the bands appear as
 * coloured nodes over a disc picture, with a thumbnail in the corner that switches between editing
 * luma and saturation. Each frame it first handles input on the shared hue_band_state: picking the
 * nearest node, right-click reset, left-click selection, dragging and toggling the thumbnail. It
 * then renders the backdrop, the disc image, the zero-amount circle, the home ticks, the Shift or
 * Control guide and the nodes. Edits are written straight into the band span with dirty set, and
 * the return value tells whether the wheel was clicked or dragged.
 */
#include "colour_wheels.hpp"

#include "hue_band_state.hpp"
#include "polar_pickers.hpp"

#include <cmath>

namespace grading {
namespace {

constexpr uint32_t shift_key = 0x10, control_key = 0x11;

constexpr float node_radius_in_font_sizes = 0.6f;
constexpr float pick_radius_in_node_radii = 2.0f;
// An amount of +1 puts a node on the rim of the picture, at 0.85 of the widget's half-side.
constexpr float disc_radius = 0.85f;   // of the widget's radius: the picture, and amount +1
constexpr float backdrop_radius = 0.9f;
constexpr float backdrop_rim_pixels = 2.0f;
constexpr float thumbnail_inset = 0.04f, thumbnail_side = 0.125f;   // of the side
// This is half of thumbnail_side, so the clickable circle fits inside the thumbnail square.
constexpr float thumbnail_pick_radius = 0.0625f;
constexpr ImU32 faint_white = 0x4FFFFFFF, white = 0xFFFFFFFF;
constexpr float tick_inner = 0.9f, tick_outer = 1.1f;   // of the home position
constexpr float guide_thickness = 2.0f;

// The picture holds two discs side by side: hue against luma on the left,
// hue against saturation on the right.
constexpr ImVec2 luma_half_min(0.0f, 0.0f), luma_half_max(0.5f, 1.0f);
constexpr ImVec2 saturation_half_min(0.5f, 0.0f), saturation_half_max(1.0f, 1.0f);

// Which shift the wheel's radius edits: saturation (1) or luma (2).
size_t amount_index(const hue_band_state &state) { return state.saturation_mode ? 1 : 2; }

// Hue is always values[0]; the second coordinate is whichever amount the current mode edits.
float2 position_of(const ColoristaVariable &band, size_t amount) {
    return band_position(band.values[0], band.values[amount]);
}

// A point of the unit disc (y up) on screen around `centre`, the disc's rim
// `radius` pixels out.
ImVec2 on_screen(ImVec2 centre, float2 p, float radius) { return centre + ImVec2(p.x, -p.y) * radius; }

// The band nearest to the mouse (unit coordinates of the widget, y up) in
// pixels squared; the first wins ties.
size_t nearest_band(std::span<const ColoristaVariable, grading_runtime_state::band_count> bands, size_t amount,
                    float2 mouse, float side, float &distance_squared) {
    size_t nearest = 0;
    // nearest starts at band 0, so a mouse far from every node still gets band 0, with a distance
    // that fails the reach test.
    distance_squared = 1000000.0f;
    for (size_t i = 0; i < bands.size(); ++i) {
        const float2 p = position_of(bands[i], amount);
        // Maps a unit-disc position into the widget's unit square before scaling to pixels: p.x =
        // 1 gives 1·0.85·0.5 + 0.5 = 0.925.
        const float dx = (mouse.x - (p.x * disc_radius * 0.5f + 0.5f)) * side;
        const float dy = (mouse.y - (p.y * disc_radius * 0.5f + 0.5f)) * side;
        const float d2 = dx * dx + dy * dy;
        if (d2 < distance_squared) {
            distance_squared = d2;
            nearest = i;
        }
    }
    return nearest;
}

// The selected band follows the mouse: its hue unless Shift is held, its
// amount unless Control is held; dirty either way.
void drag_band(ColoristaVariable &band, size_t amount, float2 mouse, bool shift, bool control) {
    // The inverse of the mapping in nearest_band: mouse.x 0.925 gives (1.85 − 1)/0.85 = 1 on the
    // unit disc.
    const float2 p{(2.0f * mouse.x - 1.0f) / disc_radius, (2.0f * mouse.y - 1.0f) / disc_radius};
    if (!shift)
        band.values[0] = band_hue_at(p);
    if (!control)
        band.values[amount] = band_amount_at(p);
    band.dirty = true;
}

} // namespace

bool draw_hue_band_wheel(rs::effect_runtime *runtime, const char *id, float side,
                         std::span<ColoristaVariable, grading_runtime_state::band_count> bands, rs::resource_view view) {
    // A window too narrow for the wheel (the toolkit refuses empty buttons).
    if (!(side > 0.0f)) {
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
        return false;
    }
    hue_band_state &state = hue_band_wheel_state();
    const float font_size = ImGui::GetFontSize();
    const float node_radius = node_radius_in_font_sizes * font_size;
    const float pick_radius = pick_radius_in_node_radii * node_radius;
    // Both key states are read once, so input handling and the guide drawn below agree within the
    // frame.
    const bool shift = runtime->is_key_down(shift_key), control = runtime->is_key_down(control_key);

    bool changed = ImGui::InvisibleButton(id, ImVec2(side, side), ImGuiButtonFlags_None);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 mouse_pixels = ImGui::GetMousePos();
    // y is flipped so that up is positive, as on the unit disc.
    const float2 mouse{(mouse_pixels.x - min.x) / side, 1.0f - (mouse_pixels.y - min.y) / side};
    const bool right_clicked = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    // Read before the thumbnail toggle and read again after it, so the nodes are drawn in the mode
    // that is in use at the end of the frame.
    size_t amount = amount_index(state);

    // A right click is checked on its own because it does not make the button active.
    if (ImGui::IsItemActive() || right_clicked) {
        changed = true;
        float distance_squared = 0.0f;
        const size_t nearest = nearest_band(bands, amount, mouse, side, distance_squared);
        // Compares squared pixel distances, so no square root is needed.
        const bool within_reach = distance_squared < pick_radius * pick_radius;
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Right, false) && within_reach)
            bands[nearest].reset_to_default();
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left, false))
            state.selected_band = within_reach ? int(nearest) : -1;
        // The stored index comes from shared state, so it is range-checked before it is used.
        if (ImGui::IsMouseDragging(ImGuiMouseButton_Left, -1.0f) && state.selected_band >= 0 &&
            size_t(state.selected_band) < bands.size())
            drag_band(bands[size_t(state.selected_band)], amount, mouse, shift, control);
    }

    // The thumbnail shows the other mode's disc; a click on it switches.
    ImDrawList *draw_list = ImGui::GetWindowDrawList();
    const ImVec2 thumbnail_min = min + ImVec2(thumbnail_inset, thumbnail_inset) * side;
    const ImVec2 thumbnail_max = thumbnail_min + ImVec2(thumbnail_side, thumbnail_side) * side;
    // With no picture view, the thumbnail and the disc image are skipped, but the wheel still
    // works.
    if (view.handle != 0)
        draw_list->AddImage(texture_id_of(view), thumbnail_min, thumbnail_max,
                            state.saturation_mode ? luma_half_min : saturation_half_min,
                            state.saturation_mode ? luma_half_max : saturation_half_max, white);
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
        changed = true;
        const ImVec2 to_thumbnail = mouse_pixels - (thumbnail_min + thumbnail_max) * 0.5f;
        // The distance is measured in pixels from the thumbnail's centre, so clicks on the
        // thumbnail's corners do not toggle.
        if (std::sqrt(to_thumbnail.x * to_thumbnail.x + to_thumbnail.y * to_thumbnail.y) < thumbnail_pick_radius * side) {
            state.saturation_mode = !state.saturation_mode;
            amount = amount_index(state);
        }
    }

    // Render
    const float radius = 0.5f * side;
    const ImVec2 centre = min + ImVec2(radius, radius);
    const float disc = disc_radius * radius;
    // The larger circle in the frame colour, with the window-coloured circle drawn over it, leaves
    // a 2-pixel rim.
    draw_list->AddCircleFilled(centre, backdrop_radius * radius + backdrop_rim_pixels, ImGui::GetColorU32(ImGuiCol_FrameBg, 1.0f), 0);
    draw_list->AddCircleFilled(centre, backdrop_radius * radius, ImGui::GetColorU32(ImGuiCol_WindowBg, 1.0f), 0);
    if (view.handle != 0)
        draw_list->AddImage(texture_id_of(view), centre - ImVec2(disc, disc), centre + ImVec2(disc, disc),
                            state.saturation_mode ? saturation_half_min : luma_half_min,
                            state.saturation_mode ? saturation_half_max : luma_half_max, white);
    // Marks the radius where a band's amount is zero.
    draw_list->AddCircle(centre, disc * band_radius(0.0f), faint_white, 0, 1.0f);

    for (const ColoristaVariable &band : bands) {
        const float2 home = band_position(band.initial_values[0], band.initial_values[1]);
        // A short radial tick from 0.9 to 1.1 of each band's home position, drawn in faint white.
        draw_list->AddLine(on_screen(centre, home, tick_inner * disc), on_screen(centre, home, tick_outer * disc), faint_white, 1.0f);
    }

    if (state.selected_band >= 0 && size_t(state.selected_band) < bands.size()) {
        const ImVec2 selected = on_screen(centre, position_of(bands[size_t(state.selected_band)], amount), disc) - centre;
        // The tiny term keeps the division below finite when the selected node sits at the centre.
        const float length = std::sqrt(selected.x * selected.x + selected.y * selected.y) + 1e-8f;
        // With Shift held, a drag keeps the hue fixed, so the guide is the radial line the node
        // can move along; with Control held, the amount is fixed, so the guide is its circle.
        if (shift)
            draw_list->AddLine(centre, centre + selected * (disc / length), white, guide_thickness);
        else if (control)
            draw_list->AddCircle(centre, length, white, 0, guide_thickness);
    }

    const ImU32 node_rim = ImGui::GetColorU32(ImGuiCol_FrameBg, 1.0f);
    for (const ColoristaVariable &band : bands) {
        const ImVec2 node = on_screen(centre, position_of(band, amount), disc);
        float red = 0.0f, green = 0.0f, blue = 0.0f;
        // Nodes are coloured by their initial hue, so a node keeps its band's colour while its hue
        // is dragged.
        ImGui::ColorConvertHSVtoRGB(band.initial_values[0], 1.0f, 1.0f, red, green, blue);
        // Drawn one pixel larger first, so each node has a rim in the frame colour.
        draw_list->AddCircleFilled(node, node_radius + 1.0f, node_rim, 0);
        draw_list->AddCircleFilled(node, node_radius, ImGui::GetColorU32(ImVec4(red, green, blue, 1.0f)), 0);
    }
    return changed;
}

} // namespace grading
