// The simulated host process: loaded add-ons and their registrations, devices
// and effect runtimes, the host configuration and base path, the log and call
// trace, input, the overlay, and the frame loop. There is one simulator per
// process because the host exports are plain C functions without a context.
// It is owned by the thread that runs the script (or trace); plug-ins call
// back into it on that same thread from inside the events it raises. Only
// the log is guarded for calls from other threads.
#pragma once

#include "addon_registry.hpp"
#include "camera_tools_host.hpp"
#include "host_log.hpp"
#include "ini_file.hpp"
#include "overlay.hpp"
#include "sim_device.hpp"
#include "sim_effect_runtime.hpp"

#include <memory>
#include <string>
#include <vector>

namespace hostsim {

class simulator {
public:
    // The API version the host offers; add-ons asking for a newer one are refused.
    static constexpr uint32_t api_version = 18;

    static simulator &instance();

    host_log log;
    addon_registry addons{log};
    host_input input;
    bool refuse_addons = false;   // make ReShadeRegisterAddon refuse every add-on (tests of load failure)
    // Answer text requests with a buffer too small like a lax host: the text
    // cut to fit, true, and the buffer's size (tests of the plug-ins' reads).
    bool cut_long_text = false;
    // The camera-tools stand-in, when loaded.
    camera_tools_host camera_tools;
    // Render the 3-D scene (host/scene) through the stand-in's camera into
    // the back buffer, in place of the test frame.
    bool scene_enabled = false;

    uint64_t next_handle() { return ++last_handle_; }

    // Devices and runtimes, newest last. The newest runtime is the current one.
    sim_device &create_device();                    // raises init_device
    void destroy_device(sim_device &device);        // its runtimes first, then destroy_device
    sim_effect_runtime &create_runtime(sim_device &device);   // raises init_effect_runtime
    void destroy_runtime(sim_effect_runtime &runtime);       // raises destroy_effect_runtime
    sim_device *newest_device() { return devices_.empty() ? nullptr : devices_.back().get(); }
    sim_effect_runtime *current_runtime() { return runtimes_.empty() ? nullptr : runtimes_.back().get(); }
    const std::vector<std::unique_ptr<sim_device>> &devices() const { return devices_; }
    // Finds a resource or view handle on any live device.
    sim_device *device_owning(uint64_t handle);

    // Loads effects into the runtime and raises reshade_reloaded_effects.
    bool load_effects(sim_effect_runtime &runtime, const std::vector<std::string> &paths, std::string *error);
    // Makes the file the runtime's preset and raises reshade_set_current_preset_path.
    void set_preset(sim_effect_runtime &runtime, const std::string &path);
    // Opens or closes the runtime's overlay and raises reshade_open_overlay.
    void set_overlay_open(sim_effect_runtime &runtime, bool open);
    overlay &overlay_instance();

    // One host frame for every runtime: begin-effects (76), the effect passes,
    // finish-effects (77), the frame tick (75), then, while the overlay is
    // open, the overlay event (81) and the settings panels.
    void run_frame();
    // Frames run so far; the frame being run while one runs.
    uint64_t frame_number() const { return frame_number_; }

    // Configuration (ReShade.ini in the base path once one is set).
    bool set_base_path(const std::string &path, std::string *error);
    const std::string &base_path() const { return base_path_; }
    std::optional<std::string> config_value(const std::string &section, const std::string &key) const;
    void set_config_value(const std::string &section, const std::string &key, const std::string &value);
    // Hands text to a plug-in's buffer under the size contract (or as a lax
    // host, see cut_long_text).
    bool copy_text(std::optional<std::string_view> text, char *buffer, size_t *size) const;

    // Objects plug-ins made through the device interface and have not
    // destroyed, including those left on devices that are gone.
    size_t live_resources() const;
    size_t live_views() const;
    // What the add-on still owns on live host objects: private data entries
    // and the resources and views it made ("private data on runtime 65792",
    // "resource 12"), so an unload can name them.
    std::vector<std::string> records_owned_by(const std::string &addon_name) const;

    // Destroys every runtime and device and unloads every add-on.
    void shutdown();

private:
    simulator();

    // Reports (as misuse of their owners) the records an add-on left on an
    // object the host is destroying.
    void report_left_records(const std::vector<std::string> &owners, const std::string &object);
    void run_overlay(sim_effect_runtime &runtime);
    ~simulator();

    uint64_t last_handle_ = 0;
    uint64_t frame_number_ = 0;
    uint64_t last_native_ = 0x10000;
    std::vector<std::unique_ptr<sim_device>> devices_;
    std::vector<std::unique_ptr<sim_effect_runtime>> runtimes_;
    std::unique_ptr<overlay> overlay_;
    std::string base_path_;
    bool config_on_disk_ = false;
    ini_file config_;
    size_t leaked_resources_ = 0, leaked_views_ = 0;
};

} // namespace hostsim
