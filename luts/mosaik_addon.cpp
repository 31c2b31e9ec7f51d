// mosaik: exported strings, the entry point, and the registration and
// unregistration of every handler, in the order the host sees them.
#include "addon_lifecycle.hpp"
#include "handler_registration.hpp"
#include "host_exports.hpp"
#include "library_reload.hpp"
#include "log.hpp"
#include "lut_persistence.hpp"
#include "host/export.hpp"
#include "host/module_entry.hpp"
#include "runtime_data.hpp"
#include "settings_panel.hpp"

extern "C" {
MODULE_EXPORT const char *NAME = "TARNWICK Mosaik";
MODULE_EXPORT const char *DESCRIPTION = "Lookup Table Management Addon for ReShade";
MODULE_EXPORT const char *AUTHOR = "Tarnwick";
}

namespace luts {

using namespace addon;

namespace {

// Both versions go to bind_to_host, and attach registers nothing when that binding fails.
constexpr uint32_t api_version = 14;
constexpr uint32_t toolkit_version = 19040;

// The two events whose arguments the LUT manager does not need.
void on_reshade_begin_effects(rs::effect_runtime *runtime, rs::command_list *, rs::resource_view, rs::resource_view) {
    // The command list and both resource views are dropped; begin_effects finds the runtime's
    // record itself and pushes what is dirty.
    begin_effects(runtime);
}

// The path string is dropped: preset_changed pulls the uniforms from the effect instead of reading
// the preset file.
void on_reshade_set_current_preset_path(rs::effect_runtime *runtime, const char *) {
    preset_changed(runtime);
}

bool attach(platform::module_handle module) {
    if (!bind_to_host(module, api_version, toolkit_version))
        return false;

    using enum rs::addon_event;
    // The overlay is registered with a null argument, where detach passes the same null to
    // unregister it.
    register_overlay<draw_settings_panel>(nullptr);
    register_event<init_effect_runtime, init_runtime>();
    register_event<destroy_effect_runtime, destroy_runtime>();
    register_event<reshade_begin_effects, on_reshade_begin_effects>();
    register_event<reshade_reloaded_effects, reload_library>();
    register_event<reshade_set_current_preset_path, on_reshade_set_current_preset_path>();
    // Qualified, because `using enum` brings in the enumerator frame_tick, which hides the
    // function of the same name.
    register_event<frame_tick, luts::frame_tick>();
    return true;
}

// Removes the same seven handlers that attach adds, with the same template arguments, though in a
// different order.
void detach() {
    using enum rs::addon_event;
    unregister_overlay<draw_settings_panel>(nullptr);
    unregister_event<reshade_begin_effects, on_reshade_begin_effects>();
    unregister_event<reshade_reloaded_effects, reload_library>();
    unregister_event<init_effect_runtime, init_runtime>();
    unregister_event<destroy_effect_runtime, destroy_runtime>();
    unregister_event<reshade_set_current_preset_path, on_reshade_set_current_preset_path>();
    unregister_event<frame_tick, luts::frame_tick>();
}

} // namespace
} // namespace luts

// The host's entry point: module and reason pass unchanged to run_entry_point together with attach
// and detach.
bool rs::addon_main(void *module, entry_reason reason) {
    return addon::run_entry_point(module, reason, luts::attach, luts::detach);
}
