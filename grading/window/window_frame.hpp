// What every part of the grading window reads in one frame: the runtime and
// its record, and the sizes taken once at the start of the window's body
// (sizes scale with the font; colours are read from the style where drawn).
#pragma once

#include "host/imgui_forwarders.hpp"
#include "host/host_api.hpp"

namespace grading {

struct grading_runtime_state;

struct window_frame {
    rs::effect_runtime *runtime;    // not owned
    grading_runtime_state &state;   // the runtime's record
    float font_size;                // GetFontSize at the start of the body
    ImVec2 available;               // GetContentRegionAvail at the same moment
    ImVec2 item_spacing;
    ImVec2 item_inner_spacing;
    ImVec2 window_padding;
    ImVec2 frame_padding;
    // Parameter rows: the label column is as wide as the longest label, the
    // numeric field as wide as the largest number it is expected to show.
    float row_label_width;          // of "Filmic Gamma"
    float row_number_width;         // of "5000000.0"
    rs::resource_view colour_wheel_view;   // 0 when the device has no such icon
    rs::resource_view hue_wheels_view;
};

// A host view as the toolkit's texture id.
inline ImTextureID texture_id_of(rs::resource_view view) {
    return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(view.handle));
}

} // namespace grading
