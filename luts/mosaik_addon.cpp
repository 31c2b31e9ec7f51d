// mosaik: exported strings, the entry point, and the registration and
// unregistration of every handler, in the order the host sees them.
#include <exception>

#include "addon_lifecycle.hpp"
#include "host_exports.hpp"
#include "library_reload.hpp"
#include "log.hpp"
#include "lut_persistence.hpp"
#include "platform/export.hpp"
#include "platform/module_entry.hpp"
#include "runtime_data.hpp"
#include "settings_panel.hpp"

extern "C" {
PLATFORM_EXPORT const char *NAME = "TARNWICK Mosaik";
PLATFORM_EXPORT const char *DESCRIPTION = "Lookup Table Management Addon for ReShade";
PLATFORM_EXPORT const char *AUTHOR = "Tarnwick";
}

namespace {

constexpr uint32_t api_version = 14;
constexpr uint32_t toolkit_version = 19040;

// Nothing thrown inside a handler may reach the host: each handler logs what
// escaped and returns.
template <typename Body>
void guarded(const char *handler, Body &&body) noexcept {
    try {
        body();
    } catch (const std::exception &e) {
        log_error("{} failed: {}", handler, e.what());
    } catch (...) {
        log_error("{} failed.", handler);
    }
}

void on_init_effect_runtime(rs::effect_runtime *runtime) {
    guarded("init_effect_runtime", [&] { init_runtime(runtime); });
}

void on_destroy_effect_runtime(rs::effect_runtime *runtime) {
    guarded("destroy_effect_runtime", [&] { destroy_runtime(runtime); });
}

void on_reshade_begin_effects(rs::effect_runtime *runtime, rs::command_list *, rs::resource_view, rs::resource_view) {
    guarded("begin_effects", [&] { begin_effects(runtime); });
}

void on_reshade_reloaded_effects(rs::effect_runtime *runtime) {
    guarded("reloaded_effects", [&] { reload_library(runtime); });
}

void on_reshade_set_current_preset_path(rs::effect_runtime *runtime, const char *) {
    guarded("set_current_preset_path", [&] { preset_changed(runtime); });
}

void on_frame_tick(rs::effect_runtime *runtime) {
    guarded("frame_tick", [&] { frame_tick(runtime); });
}

void on_draw_settings_panel(rs::effect_runtime *runtime) {
    guarded("settings panel", [&] { draw_settings_panel(runtime); });
}

bool attach(platform::module_handle module) {
    if (!bind_to_host(module, api_version, toolkit_version))
        return false;

    using enum rs::addon_event;
    register_overlay(nullptr, on_draw_settings_panel);
    register_event<init_effect_runtime>(on_init_effect_runtime);
    register_event<destroy_effect_runtime>(on_destroy_effect_runtime);
    register_event<reshade_begin_effects>(on_reshade_begin_effects);
    register_event<reshade_reloaded_effects>(on_reshade_reloaded_effects);
    register_event<reshade_set_current_preset_path>(on_reshade_set_current_preset_path);
    register_event<frame_tick>(on_frame_tick);
    return true;
}

void detach() {
    using enum rs::addon_event;
    unregister_overlay(nullptr, on_draw_settings_panel);
    unregister_event<reshade_begin_effects>(on_reshade_begin_effects);
    unregister_event<reshade_reloaded_effects>(on_reshade_reloaded_effects);
    unregister_event<init_effect_runtime>(on_init_effect_runtime);
    unregister_event<destroy_effect_runtime>(on_destroy_effect_runtime);
    unregister_event<reshade_set_current_preset_path>(on_reshade_set_current_preset_path);
    unregister_event<frame_tick>(on_frame_tick);
}

} // namespace

bool platform::addon_main(void *module, entry_reason reason) {
    return run_entry_point(module, reason, attach, detach);
}
