// KelvaneAddon: the per-device and per-runtime records, the event handlers
// that drive them, the exported strings, the entry point, and the
// registration and unregistration of every handler in the order the host
// sees them.
//
// Every handler runs on the thread on which the host raises its event (the
// render thread for frame and overlay events) and lets no exception escape.
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "addon_lifecycle.hpp"
#include "grading_device_state.hpp"
#include "grading_runtime_state.hpp"
#include "grading_window.hpp"
#include "handler_registration.hpp"
#include "host_exports.hpp"
#include "log.hpp"
#include "host/export.hpp"
#include "host/module_entry.hpp"
#include "private_data.hpp"
#include "resources.hpp"
#include "settings_panel.hpp"

extern "C" {
MODULE_EXPORT const char *NAME = "TARNWICK Kelvane+";
MODULE_EXPORT const char *DESCRIPTION = "Professional color grading suite for ReShade.";
MODULE_EXPORT const char *AUTHOR = "Tarnwick";
}

namespace grading {

using namespace addon;

namespace {

constexpr uint32_t api_version = 18;
constexpr uint32_t toolkit_version = 19222;

constexpr const char *grading_technique = "Tarnwick_KelvanePlus";

// Device and runtime records hang off their host objects under this one
// identifier (they live on different objects, so they never collide).
constexpr rs::private_data_id grading_private_data_id = private_data_id_from("{88B1C296-F7EE-11ED-B67E-0242AC120002}");

// The wheel pictures as PNG bytes, read from the module at load and kept
// until unload. Written only by the entry point, read by the device handlers.
std::vector<uint8_t> colour_wheel_image;
std::vector<uint8_t> hue_wheels_image;

// Written by the open-overlay event, read by the overlay event.
std::atomic<bool> overlay_open{false};

grading_runtime_state *runtime_record(rs::effect_runtime *runtime) {
    return get_private_record<grading_runtime_state>(runtime, grading_private_data_id);
}

grading_device_state *device_record(rs::device *device) {
    return device != nullptr ? get_private_record<grading_device_state>(device, grading_private_data_id) : nullptr;
}

// Device records -----------------------------------------------------------------

void on_init_device(rs::device *device) {
    try {
        set_private_record(device, grading_private_data_id, new grading_device_state(device));
    } catch (const std::exception &e) {
        log_error("No grading record for this device: {}", e.what());
    } catch (...) {
        log_error("No grading record for this device");
    }
}

void on_destroy_device(rs::device *device) {
    grading_device_state *state = device_record(device);
    if (state == nullptr)
        return;
    delete state;   // releases both icons through the device
    clear_private_record(device, grading_private_data_id);
}

// Runtime records ----------------------------------------------------------------

// The wheel textures, made with the device's first runtime (the upload needs
// a command queue, which only a runtime hands out).
void create_icons(grading_device_state &device_state, rs::effect_runtime *runtime) {
    device_state.colour_wheel_icon = std::make_unique<IconResource>(colour_wheel_image, runtime, device_state.device);
    device_state.hue_wheels_icon = std::make_unique<IconResource>(hue_wheels_image, runtime, device_state.device);
}

void on_init_effect_runtime(rs::effect_runtime *runtime) {
    try {
        set_private_record(runtime, grading_private_data_id, new grading_runtime_state(runtime));

        grading_device_state *device_state = device_record(runtime->get_device());
        if (device_state == nullptr) {
            log_info("init_runtime but device context is not ready!");
        } else {
            if (!device_state->icons_created) {
                create_icons(*device_state, runtime);
                device_state->icons_created = true;
            }
            const std::lock_guard lock(device_state->runtimes_lock);
            auto &runtimes = device_state->runtimes;
            if (std::find(runtimes.begin(), runtimes.end(), runtime) == runtimes.end())
                runtimes.push_back(runtime);
        }
        log_info("init_runtime {}", runtime->get_native());
    } catch (const std::exception &e) {
        log_error("Setting up the grading runtime failed: {}", e.what());
    } catch (...) {
        log_error("Setting up the grading runtime failed");
    }
}

void on_destroy_effect_runtime(rs::effect_runtime *runtime) {
    if (grading_runtime_state *state = runtime_record(runtime)) {
        delete state;
        clear_private_record(runtime, grading_private_data_id);
    }

    grading_device_state *device_state = device_record(runtime->get_device());
    if (device_state == nullptr) {
        log_info("destroy_runtime but device context is not ready!");
    } else {
        const std::lock_guard lock(device_state->runtimes_lock);
        std::erase(device_state->runtimes, runtime);
    }
    log_info("destroy_runtime {}", runtime->get_native());
}

// Effects, presets and frames ------------------------------------------------------

void on_reshade_reloaded_effects(rs::effect_runtime *runtime) {
    grading_runtime_state *state = runtime_record(runtime);
    if (state == nullptr)
        return;
    state->read_all_from_runtime();
    // Without the grading technique the effect is not ours (or not loaded):
    // leave its textures alone.
    if (runtime->find_technique(kelvane_effect_file, grading_technique))
        state->refresh_curves_lut();
}

void on_reshade_set_current_preset_path(rs::effect_runtime *runtime, const char *) {
    grading_runtime_state *state = runtime_record(runtime);
    if (state == nullptr)
        return;
    state->read_all_from_runtime();
    state->refresh_curves_lut();
}

void on_reshade_begin_effects(rs::effect_runtime *runtime, rs::command_list *, rs::resource_view, rs::resource_view) {
    if (grading_runtime_state *state = runtime_record(runtime))
        state->write_all_to_runtime();
}

void on_reshade_finish_effects(rs::effect_runtime *runtime, rs::command_list *, rs::resource_view, rs::resource_view) {
    if (grading_runtime_state *state = runtime_record(runtime))
        state->histogram_readback->update(runtime);
}

// Overlay ------------------------------------------------------------------------

bool on_reshade_open_overlay(rs::effect_runtime *, bool open, rs::input_source) {
    overlay_open.store(open, std::memory_order_relaxed);
    return false;   // never keeps the host from opening or closing its overlay
}

// The grading window shows only while the overlay is open and the companion
// effect's grading technique exists and is enabled.
bool grading_window_visible(rs::effect_runtime *runtime) {
    if (!overlay_open.load(std::memory_order_relaxed))
        return false;
    const rs::effect_technique technique = runtime->find_technique(kelvane_effect_file, grading_technique);
    return technique && runtime->get_technique_state(technique);
}

void on_reshade_overlay(rs::effect_runtime *runtime) {
    grading_runtime_state *state = runtime_record(runtime);
    if (state == nullptr || !grading_window_visible(runtime))
        return;
    draw_grading_window(runtime, *state, device_record(runtime->get_device()));
}

// Entry point ----------------------------------------------------------------------

bool attach(platform::module_handle module) {
    if (!bind_to_host(module, api_version, toolkit_version))
        return false;
    // A missing picture is not fatal: its icon logs the failure and the
    // wheels work without an image.
    colour_wheel_image = load_resource(L"RESOURCE_COLORWHEEL");
    hue_wheels_image = load_resource(L"RESOURCE_HUE_WHEELS");

    using enum rs::addon_event;
    register_event<init_device, on_init_device>();
    register_event<destroy_device, on_destroy_device>();
    register_event<init_effect_runtime, on_init_effect_runtime>();
    register_event<destroy_effect_runtime, on_destroy_effect_runtime>();
    register_event<reshade_reloaded_effects, on_reshade_reloaded_effects>();
    register_event<reshade_set_current_preset_path, on_reshade_set_current_preset_path>();
    register_event<reshade_begin_effects, on_reshade_begin_effects>();
    register_event<reshade_finish_effects, on_reshade_finish_effects>();
    register_event<reshade_open_overlay, on_reshade_open_overlay>();
    register_event<reshade_overlay, on_reshade_overlay>();
    register_overlay<draw_settings_panel>(nullptr);
    return true;
}

void detach() {
    using enum rs::addon_event;
    unregister_event<init_device, on_init_device>();
    unregister_event<destroy_device, on_destroy_device>();
    unregister_event<init_effect_runtime, on_init_effect_runtime>();
    unregister_event<destroy_effect_runtime, on_destroy_effect_runtime>();
    unregister_event<reshade_reloaded_effects, on_reshade_reloaded_effects>();
    unregister_event<reshade_set_current_preset_path, on_reshade_set_current_preset_path>();
    unregister_event<reshade_begin_effects, on_reshade_begin_effects>();
    unregister_event<reshade_finish_effects, on_reshade_finish_effects>();
    unregister_event<reshade_overlay, on_reshade_overlay>();
    unregister_event<reshade_open_overlay, on_reshade_open_overlay>();
    unregister_overlay<draw_settings_panel>(nullptr);
}

} // namespace
} // namespace grading

bool rs::addon_main(void *module, entry_reason reason) {
    return addon::run_entry_point(module, reason, grading::attach, grading::detach);
}
