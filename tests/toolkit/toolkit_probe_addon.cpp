// A test plug-in that draws through the host's toolkit table: a window with a
// button, a checkbox, a drag field, text with the two icon glyphs and an image
// of a texture it uploads, plus a settings panel. It logs every change so the
// end-to-end tests can follow what a click or drag did.
//
// Items without a label of their own (texts, the image) are covered by an
// invisible button with a label, so tests can find their rectangles.
//
// Below them, what scripts name items by: a field inside string ids, twin
// buttons, an "###id" label, a colour button, a combo box, a short child
// window whose rows mostly lie outside it, and a second window that reaches
// past the bottom of the frame.
//
// PROBE_TOOLKIT_VERSION selects the table version the probe asks for.
#include "addon_lifecycle.hpp"
#include "host/imgui_forwarders.hpp"
#include "handler_registration.hpp"
#include "host_exports.hpp"
#include "log.hpp"
#include "host/export.hpp"
#include "host/module_entry.hpp"

using namespace addon;

extern "C" {
MODULE_EXPORT const char *NAME = "Toolkit Probe";
MODULE_EXPORT const char *DESCRIPTION = "Test module of the overlay toolkit.";
MODULE_EXPORT const char *AUTHOR = "Tarnwick";
}

namespace {

constexpr uint32_t api_version = 18;
constexpr uint32_t toolkit_version = PROBE_TOOLKIT_VERSION;

// The uploaded picture: 8 × 8 texels of one colour.
constexpr int texture_size = 8;
constexpr uint8_t texture_colour[4] = {255, 0, 255, 255};

struct probe_state {
    rs::device *device = nullptr;
    rs::resource texture;
    rs::resource_view view;
    int presses = 0;
    bool enabled = false;
    float value = 0.0f;
    float typed_value = 1.0f;
    int mode = 0;
    int docked = -1;   // what the window last reported, -1 before it asked
    int hover_fx = -1, hover_fy = -1;
} probe;

constexpr const char *mode_names[] = {"First mode", "Second mode", "Third mode"};

void on_init_effect_runtime(rs::effect_runtime *runtime) {
    rs::device *device = runtime->get_device();
    uint8_t pixels[texture_size * texture_size * 4];
    for (int i = 0; i < texture_size * texture_size; ++i)
        for (int c = 0; c < 4; ++c)
            pixels[i * 4 + c] = texture_colour[c];
    const rs::subresource_data data{pixels, texture_size * 4, texture_size * texture_size * 4};
    const rs::resource_desc desc(texture_size, texture_size, 1, 1, rs::format::r8g8b8a8_unorm, 1, rs::memory_heap::gpu_only,
                                 rs::resource_usage::shader_resource);
    if (!device->create_resource(desc, &data, rs::resource_usage::shader_resource, &probe.texture)) {
        log_error("Probe texture not created");
        return;
    }
    const rs::resource_view_desc view_desc(rs::resource_view_type::texture_2d, rs::format::r8g8b8a8_unorm, 0, 1, 0, 1);
    if (!device->create_resource_view(probe.texture, rs::resource_usage::shader_resource, view_desc, &probe.view)) {
        log_error("Probe texture view not created");
        device->destroy_resource(probe.texture);
        probe.texture = {};
        return;
    }
    probe.device = device;
}

void on_destroy_effect_runtime(rs::effect_runtime *) {
    if (probe.device == nullptr)
        return;
    probe.device->destroy_resource_view(probe.view);
    probe.device->destroy_resource(probe.texture);
    probe = {};
}

// Draws the text, then an invisible button with the label over the same rectangle.
void labelled_text(const char *label, const char *text) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::TextUnformatted(text);
    const ImVec2 size = ImGui::GetItemRectSize();
    ImGui::SetCursorScreenPos(at);
    ImGui::InvisibleButton(label, size);
}

// Where over the last item the pointer is, in percent of its box.
void log_hover_place() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax(), mouse = ImGui::GetMousePos();
    const int fx = int(100.0f * (mouse.x - min.x) / (max.x - min.x) + 0.5f);
    const int fy = int(100.0f * (mouse.y - min.y) / (max.y - min.y) + 0.5f);
    if (fx != probe.hover_fx || fy != probe.hover_fy)
        log_info("Swatch hovered at {},{}", fx, fy);
    probe.hover_fx = fx;
    probe.hover_fy = fy;
}

void draw_named_items() {
    const int docked = ImGui::IsWindowDocked() ? 1 : 0;
    if (docked != probe.docked)
        log_info("Docked {}", docked != 0);
    probe.docked = docked;

    ImGui::PushID("Typed");
    ImGui::PushID("Drag");
    ImGui::DragFloat("##", &probe.typed_value, 0.1f, 0.0f, 10.0f, "%.2f");
    if (ImGui::IsItemDeactivatedAfterEdit())
        log_info("Typed {}", int(probe.typed_value * 100.0f));
    ImGui::PopID();
    ImGui::PopID();

    for (int i = 1; i <= 2; ++i) {
        ImGui::PushID(i);
        if (ImGui::Button("Twin"))
            log_info("Twin {}", i);
        ImGui::PopID();
        ImGui::SameLine();
    }
    if (ImGui::Button("Shown text###fixed"))
        log_info("Fixed pressed");
    if (ImGui::ColorButton("Swatch", ImVec4(0, 1, 0, 1), ImGuiColorEditFlags_NoTooltip, ImVec2(40, 20)))
        log_info("Swatch pressed");
    if (ImGui::IsItemHovered())
        log_hover_place();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(2.0f * ImGui::GetFrameHeight());
    if (ImGui::BeginCombo("##Modes", mode_names[probe.mode], ImGuiComboFlags_NoPreview)) {
        for (int i = 0; i < 3; ++i) {
            if (ImGui::Selectable(mode_names[i], i == probe.mode)) {
                probe.mode = i;
                log_info("Mode {}", i);
            }
        }
        ImGui::EndCombo();
    }

    // Three rows fit; the others are reached by scrolling.
    if (ImGui::BeginChild("rows", ImVec2(200, 3.0f * ImGui::GetFrameHeightWithSpacing()), ImGuiChildFlags_Border)) {
        for (int i = 0; i < 30; ++i) {
            ImGui::PushID(i);
            if (ImGui::Button("Row"))
                log_info("Row {} pressed", i);
            ImGui::PopID();
        }
    }
    ImGui::EndChild();
}

// Starts near the bottom of the frame and is taller than what is left of it.
void draw_tall_window() {
    ImGui::SetNextWindowPos(ImVec2(20, 600), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(200, 400), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Tall Probe", nullptr, ImGuiWindowFlags_NoCollapse)) {
        ImGui::Dummy(ImVec2(10, 300));
        if (ImGui::Button("Bottom"))
            log_info("Bottom pressed");
    }
    ImGui::End();
}

void on_reshade_overlay(rs::effect_runtime *) {
    if (ImGui::Begin("Toolkit Probe", nullptr, ImGuiWindowFlags_NoCollapse)) {
        if (ImGui::Button("Press"))
            log_info("Pressed {}", ++probe.presses);
        if (ImGui::Checkbox("Enabled", &probe.enabled))
            log_info("Enabled {}", probe.enabled);
        ImGui::DragFloat("Value", &probe.value, 0.1f, -100.0f, 100.0f, "%.1f");
        if (ImGui::IsItemDeactivatedAfterEdit())
            log_info("Value {}", int(probe.value * 10.0f));
        ImGui::Text("Presses: %d", probe.presses);
        labelled_text("warning icon", "\xef\x81\xb1");   // U+F071
        ImGui::SameLine();
        labelled_text("reset icon", "\xef\x83\xa2");     // U+F0E2
        ImGui::SameLine();
        labelled_text("probe text", "Probe text");
        ImGui::SameLine();
        labelled_text("question mark", "?");             // what a glyph the font lacks looks like
        if (probe.view) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(probe.view.handle)), ImVec2(32, 32));
            ImGui::SetCursorScreenPos(at);
            ImGui::InvisibleButton("probe image", ImVec2(32, 32));
        }
        // A push with a size, as the plug-ins draw their big buttons.
        ImGui::PushFont(nullptr, 2.0f * ImGui::GetFontSize());
        labelled_text("big text", "Big");
        ImGui::PopFont();
        draw_named_items();
    }
    ImGui::End();
    draw_tall_window();
}

void draw_settings_panel(rs::effect_runtime *) {
    ImGui::TextColored(ImVec4(1, 1, 0, 1), "Probe settings %d", probe.presses);
}

bool attach(platform::module_handle module) {
    if (!bind_to_host(module, api_version, toolkit_version))
        return false;
    using enum rs::addon_event;
    register_event<init_effect_runtime, on_init_effect_runtime>();
    register_event<destroy_effect_runtime, on_destroy_effect_runtime>();
    register_event<reshade_overlay, on_reshade_overlay>();
    register_overlay<draw_settings_panel>(nullptr);
    return true;
}

void detach() {
    using enum rs::addon_event;
    unregister_overlay<draw_settings_panel>(nullptr);
    unregister_event<reshade_overlay, on_reshade_overlay>();
    unregister_event<destroy_effect_runtime, on_destroy_effect_runtime>();
    unregister_event<init_effect_runtime, on_init_effect_runtime>();
}

} // namespace

bool rs::addon_main(void *module, entry_reason reason) {
    return run_entry_point(module, reason, attach, detach);
}
