// _Tarnwick_CameraToolsConnector: exported strings, the entry point, and the
// registration and unregistration of every handler, in the order the host
// sees them.
#include "addon_lifecycle.hpp"
#include "handler_registration.hpp"
#include "host_exports.hpp"
#include "host/export.hpp"
#include "host/module_entry.hpp"

extern "C" {
MODULE_EXPORT const char *NAME = "TARNWICK Sedrin DOF";
MODULE_EXPORT const char *DESCRIPTION =
    "Renders highest-quality Depth of Field by jittering the camera and stacking frames. Requires IGCS by Ferrow_Ix to work!";
MODULE_EXPORT const char *AUTHOR = "Tarnwick";
}

namespace dof {

using namespace addon;

namespace {

constexpr uint32_t api_version = 18;
constexpr uint32_t toolkit_version = 19250;

// Handlers of the events the plug-in takes part in. They do nothing until
// the depth-of-field runtime exists, but registering the full set now keeps
// the module's host contract (what it registers and in which order) fixed.
void on_init_device(rs::device *) {}
void on_destroy_device(rs::device *) {}
void on_init_effect_runtime(rs::effect_runtime *) {}
void on_destroy_effect_runtime(rs::effect_runtime *) {}
void on_reshade_begin_effects(rs::effect_runtime *, rs::command_list *, rs::resource_view, rs::resource_view) {}
void on_reshade_reloaded_effects(rs::effect_runtime *) {}
void on_reshade_overlay(rs::effect_runtime *) {}
bool on_reshade_open_overlay(rs::effect_runtime *, bool, rs::input_source) { return false; }
void about_panel(rs::effect_runtime *) {}

bool attach(platform::module_handle module) {
    if (!bind_to_host(module, api_version, toolkit_version))
        return false;
    // The plug-in's own start-up belongs before the first registration, so
    // that a failure can still unbind and fail the load with nothing left
    // registered.

    using enum rs::addon_event;
    register_event<init_device, on_init_device>();
    register_event<destroy_device, on_destroy_device>();
    register_event<init_effect_runtime, on_init_effect_runtime>();
    register_event<destroy_effect_runtime, on_destroy_effect_runtime>();
    register_event<reshade_begin_effects, on_reshade_begin_effects>();
    register_event<reshade_reloaded_effects, on_reshade_reloaded_effects>();
    register_event<reshade_overlay, on_reshade_overlay>();
    register_event<reshade_open_overlay, on_reshade_open_overlay>();
    register_overlay<about_panel>(nullptr);
    return true;
}

void detach() {
    using enum rs::addon_event;
    unregister_overlay<about_panel>(nullptr);
    unregister_event<reshade_open_overlay, on_reshade_open_overlay>();
    unregister_event<reshade_overlay, on_reshade_overlay>();
    unregister_event<reshade_reloaded_effects, on_reshade_reloaded_effects>();
    unregister_event<reshade_begin_effects, on_reshade_begin_effects>();
    unregister_event<destroy_effect_runtime, on_destroy_effect_runtime>();
    unregister_event<init_effect_runtime, on_init_effect_runtime>();
    unregister_event<destroy_device, on_destroy_device>();
    unregister_event<init_device, on_init_device>();
}

} // namespace
} // namespace dof

bool rs::addon_main(void *module, entry_reason reason) {
    return addon::run_entry_point(module, reason, dof::attach, dof::detach);
}
