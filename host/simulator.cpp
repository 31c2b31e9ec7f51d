/*
 * Runs the simulated host: it owns the devices and effect runtimes it creates, tells the loaded
 * add-ons of each lifecycle event, and drives each frame through every runtime in turn. Devices
 * and runtimes take their native values from one shared counter and their handles from
 * next_handle. When a device or runtime is destroyed, each private data record, resource or view
 * an add-on left on it is reported as that add-on's misuse, and the leaked counts are kept so
 * live_resources and live_views still include them. Configuration lives in ReShade.ini under the
 * base path, which is only read and written after set_base_path succeeds.
 */
#include "simulator.hpp"

#include "scene.hpp"
#include "test_frame.hpp"
#include "text_buffer.hpp"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

namespace hostsim {
namespace {

// Fixed time step given to the overlay each frame (60 frames per second), whatever time really
// passes.
constexpr float frame_seconds = 1.0f / 60.0f;

} // namespace

// One simulator per process, built on first call as a function-local static; its destructor runs
// shutdown at exit.
simulator &simulator::instance() {
    static simulator host;
    return host;
}

simulator::simulator() {
    std::error_code error;
    // With the error-code overload an unreadable current directory gives an empty base path
    // instead of an exception.
    base_path_ = std::filesystem::current_path(error).string();
    // Each add-on unload is run inside camera_tools.while_plugins_held.
    addons.around_unload = [this](const std::function<void()> &unload) { camera_tools.while_plugins_held(unload); };
}

simulator::~simulator() {
    shutdown();
}

sim_device &simulator::create_device() {
    // Shared with create_runtime, so the first object gets 0x100, the next 0x200, and so on: no
    // device and runtime share a native value.
    last_native_ += 0x100;
    devices_.push_back(std::make_unique<sim_device>(last_native_, log, [this] { return next_handle(); }));
    sim_device &device = *devices_.back();
    // init_device is sent after the device is in devices_, so a handler calling device_owning
    // already finds it.
    addons.dispatch<rs::on_device_event>(rs::addon_event::init_device, static_cast<rs::device *>(&device));
    return device;
}

void simulator::destroy_device(sim_device &device) {
    // Counts down because destroy_runtime erases from runtimes_; indices below i stay valid.
    // Runtimes go first, so add-ons see destroy_effect_runtime before destroy_device.
    for (size_t i = runtimes_.size(); i-- > 0;)
        if (&runtimes_[i]->device() == &device)
            destroy_runtime(*runtimes_[i]);
    addons.dispatch<rs::on_device_event>(rs::addon_event::destroy_device, static_cast<rs::device *>(&device));

    // An add-on's objects live and die with the device's events: what is
    // left now would leak in a real host.
    const std::string device_name = fmt::format("device {}", device.get_native());
    // Checked after destroy_device was dispatched, so only what the handlers did not clear is
    // reported.
    report_left_records(device.private_data_owners(), device_name);
    for (const auto &[handle, r] : device.store.resources())
        if (!r.host_owned)
            log.misuse_by(r.owner, fmt::format("{} destroyed while it still holds {}", device_name,
                                               device.store.describe_resource(handle)));
    for (const auto &[handle, v] : device.store.views())
        if (!v.host_owned)
            log.misuse_by(v.owner, fmt::format("{} destroyed while it still holds {}", device_name,
                                               device.store.describe_view(handle)));
    // Taken before the device is erased, so destroyed devices' leaks stay in the live totals.
    const size_t resources = device.store.live_resources(), views = device.store.live_views();
    leaked_resources_ += resources;
    leaked_views_ += views;
    // The unique_ptr frees the device here; the reference passed in must not be used afterwards.
    std::erase_if(devices_, [&](const auto &d) { return d.get() == &device; });
}

sim_effect_runtime &simulator::create_runtime(sim_device &device) {
    last_native_ += 0x100;
    runtimes_.push_back(std::make_unique<sim_effect_runtime>(last_native_, device, log, input,
                                                             [this] { return next_handle(); }));
    sim_effect_runtime &runtime = *runtimes_.back();
    addons.dispatch<rs::on_runtime_event>(rs::addon_event::init_effect_runtime,
                                          static_cast<rs::effect_runtime *>(&runtime));
    return runtime;
}

void simulator::destroy_runtime(sim_effect_runtime &runtime) {
    addons.dispatch<rs::on_runtime_event>(rs::addon_event::destroy_effect_runtime,
                                          static_cast<rs::effect_runtime *>(&runtime));
    // Checked after the destroy event, so an add-on that clears its data in its handler is not
    // reported.
    report_left_records(runtime.private_data_owners(), fmt::format("runtime {}", runtime.native()));
    std::erase_if(runtimes_, [&](const auto &r) { return r.get() == &runtime; });
}

void simulator::report_left_records(const std::vector<std::string> &owners, const std::string &object) {
    for (const std::string &owner : owners)
        log.misuse_by(owner, fmt::format("{} destroyed with its private data still set (a record that leaks)", object));
}

// Lists what one add-on still holds on the current runtimes and devices, as entries like "resource
// 42"; host-owned resources and views never count, whatever their owner.
std::vector<std::string> simulator::records_owned_by(const std::string &addon_name) const {
    std::vector<std::string> records;
    const auto note_private_data = [&](const std::vector<std::string> &owners, const std::string &object) {
        if (std::find(owners.begin(), owners.end(), addon_name) != owners.end())
            records.push_back("private data on " + object);
    };
    for (const auto &runtime : runtimes_)
        note_private_data(runtime->private_data_owners(), fmt::format("runtime {}", runtime->native()));
    for (const auto &device : devices_) {
        note_private_data(device->private_data_owners(), fmt::format("device {}", device->get_native()));
        for (const auto &[handle, r] : device->store.resources())
            if (!r.host_owned && r.owner == addon_name)
                records.push_back(fmt::format("resource {}", handle));
        for (const auto &[handle, v] : device->store.views())
            if (!v.host_owned && v.owner == addon_name)
                records.push_back(fmt::format("view {}", handle));
    }
    return records;
}

// First device whose store knows the handle as a resource or a view; nullptr when none does.
sim_device *simulator::device_owning(uint64_t handle) {
    for (const auto &device : devices_)
        if (device->store.find_resource(handle) || device->store.find_view(handle))
            return device.get();
    return nullptr;
}

bool simulator::load_effects(sim_effect_runtime &runtime, const std::vector<std::string> &paths, std::string *error) {
    // On a failed load the runtime keeps its old effects and no reshade_reloaded_effects event is
    // sent.
    if (!runtime.load_effects(paths, error))
        return false;
    addons.dispatch<rs::on_runtime_event>(rs::addon_event::reshade_reloaded_effects,
                                          static_cast<rs::effect_runtime *>(&runtime));
    return true;
}

void simulator::set_preset(sim_effect_runtime &runtime, const std::string &path) {
    // The preset is applied before the event, so handlers reading uniforms see its values.
    runtime.set_preset(path);
    addons.dispatch<rs::on_preset_path_event>(rs::addon_event::reshade_set_current_preset_path,
                                              static_cast<rs::effect_runtime *>(&runtime), path.c_str());
}

void simulator::set_overlay_open(sim_effect_runtime &runtime, bool open) {
    runtime.overlay_open = open;
    // The callbacks' results would let an add-on keep the overlay from
    // opening; nothing the plug-ins do relies on it, so they are not used.
    addons.dispatch<rs::on_open_overlay_event>(rs::addon_event::reshade_open_overlay,
                                               static_cast<rs::effect_runtime *>(&runtime), open,
                                               rs::input_source::keyboard);
}

overlay &simulator::overlay_instance() {
    // Built on first use; its messages go to the log with their numeric level and the source
    // "host".
    if (!overlay_)
        overlay_ = std::make_unique<overlay>([this](rs::log_level level, const std::string &message) {
            this->log.message(int(level), message, "host");
        });
    return *overlay_;
}

void simulator::run_frame() {
    // The wheel value is kept for this frame before input.state.wheel is cleared at the end.
    input.wheel_this_frame = int16_t(input.state.wheel);
    camera_tools.begin_frame(++frame_number_);
    // Stays empty when the scene is off, and reset_back_buffer then draws the test frame; the
    // camera is captured by value as it stands after begin_frame.
    sim_effect_runtime::frame_painter paint_scene;
    if (scene_enabled) {
        const camera_view camera = camera_tools.camera();
        paint_scene = [camera](uint8_t *rgba, uint32_t width, uint32_t height) {
            render_scene({camera.x, camera.y, camera.fov_degrees}, rgba, width, height);
        };
    }
    // Snapshot: a handler may not create or destroy runtimes, but be safe.
    std::vector<sim_effect_runtime *> frame_runtimes;
    for (const auto &r : runtimes_)
        frame_runtimes.push_back(r.get());

    for (sim_effect_runtime *runtime : frame_runtimes) {
        auto *rt = static_cast<rs::effect_runtime *>(runtime);
        auto *cmd_list = static_cast<rs::command_list *>(&runtime->device().queue().immediate_list());
        const rs::resource_view rtv{runtime->back_buffer_rtv()}, rtv_srgb{runtime->back_buffer_rtv_srgb()};

        // Order per runtime: redraw the back buffer, begin_effects, the passes only when effects
        // are enabled, finish_effects, frame_tick, then the overlay if it is open.
        runtime->reset_back_buffer(paint_scene);
        addons.dispatch<rs::on_effects_event>(rs::addon_event::reshade_begin_effects, rt, cmd_list, rtv, rtv_srgb);
        if (runtime->effects_enabled())
            runtime->run_effect_passes();
        addons.dispatch<rs::on_effects_event>(rs::addon_event::reshade_finish_effects, rt, cmd_list, rtv, rtv_srgb);
        addons.dispatch<rs::on_runtime_event>(rs::addon_event::frame_tick, rt);
        if (runtime->overlay_open)
            run_overlay(*runtime);
    }
    // A wheel movement and typed characters are reported for one frame only.
    input.state.wheel = 0;
    input.state.typed.clear();
    // Cleared after every runtime ran, so each one saw the same wheel value this frame.
    input.wheel_this_frame = 0;
}

void simulator::run_overlay(sim_effect_runtime &runtime) {
    auto *rt = static_cast<rs::effect_runtime *>(&runtime);
    overlay &ui = overlay_instance();
    // Each piece of plug-in overlay code must leave the toolkit's stacks as
    // it found them; what it left open is its misuse, and is closed again.
    const auto balanced = [&](const std::string &what, const std::function<void()> &code) {
        // An empty string means the code left the toolkit's stacks as it found them.
        const std::string unbalanced = ui.run_balanced(code);
        if (!unbalanced.empty())
            log.misuse(fmt::format("{} left the toolkit unbalanced: {}", what, unbalanced));
    };
    // The overlay frame is sized to the test frame.
    ui.begin_frame(int(test_frame_width), int(test_frame_height), frame_seconds, input.state);
    addons.for_each_callback(rs::addon_event::reshade_overlay, [&](void *callback) {
        // Each reshade_overlay callback is cast back to an overlay_callback and checked on its
        // own, so one callback's leftovers are reported separately from the next.
        balanced("its callback of event 81", [&] { reinterpret_cast<rs::overlay_callback>(callback)(rt); });
    });
    ui.draw_settings_panels(addons.settings_panels(), [&](const settings_panel &panel) {
        // Panels, unlike the event callbacks, run through run_plugin_code under their add-on's
        // name.
        addons.run_plugin_code(panel.addon_name, "its settings panel", [&] {
            balanced("its settings panel", [&] { panel.callback(rt); });
        });
    });
    ui.end_frame();
}

bool simulator::set_base_path(const std::string &path, std::string *error) {
    std::error_code ec;
    // A missing or unreadable path counts as not a directory; base path and configuration then
    // stay as they were.
    if (!std::filesystem::is_directory(path, ec)) {
        if (error) *error = "base path " + path + " is not a directory";
        return false;
    }
    base_path_ = path;
    // Set even if ReShade.ini cannot be loaded, so later set_config_value calls save to this
    // directory.
    config_on_disk_ = true;
    const std::string file = (std::filesystem::path(path) / "ReShade.ini").string();
    std::vector<int> bad_lines;
    // Bad lines are only reported when load returns true; a failed load is not logged.
    if (config_.load(file, &bad_lines)) {
        for (int line : bad_lines)
            log.warning(fmt::format("{}:{}: not a section header or KEY=VALUE line; skipped", file, line));
    }
    return true;
}

std::optional<std::string> simulator::config_value(const std::string &section, const std::string &key) const {
    return config_.get(section, key);
}

void simulator::set_config_value(const std::string &section, const std::string &key, const std::string &value) {
    // One value per line: a line break would split the entry into a broken one.
    if (value.find_first_of("\r\n") != std::string::npos || key.find_first_of("=\r\n[]") != std::string::npos ||
        section.find_first_of("\r\n[]") != std::string::npos) {
        log.warning(fmt::format("configuration value {}.{} refused: line breaks or brackets cannot be stored", section, key));
        return;
    }
    config_.set(section, key, value);
    // Until a base path is set, values are kept only in memory.
    if (!config_on_disk_)
        return;
    std::string error;
    if (!config_.save((std::filesystem::path(base_path_) / "ReShade.ini").string(), &error))
        log.error("cannot save the configuration: " + error);
}

bool simulator::copy_text(std::optional<std::string_view> text, char *buffer, size_t *size) const {
    // cut_long_text chooses which helper fills the caller's buffer and size.
    return cut_long_text ? copy_text_cut_to_buffer(text, buffer, size) : copy_text_to_buffer(text, buffer, size);
}

size_t simulator::live_resources() const {
    // Starts from the counts leaked by devices already destroyed.
    size_t count = leaked_resources_;
    for (const auto &device : devices_)
        count += device->store.live_resources();
    return count;
}

size_t simulator::live_views() const {
    size_t count = leaked_views_;
    for (const auto &device : devices_)
        count += device->store.live_views();
    return count;
}

void simulator::shutdown() {
    // The stand-in's thread stops first; its library stays mapped until no
    // plug-in can call it any more.
    camera_tools.unload();
    // destroy_device erases the last element, so the loop ends once all devices and their runtimes
    // are gone.
    while (!devices_.empty())
        destroy_device(*devices_.back());
    // The overlay goes before the add-ons are unloaded, and the libraries are closed last.
    overlay_.reset();
    addons.unload_all();
    camera_tools.close_libraries();
}

} // namespace hostsim
