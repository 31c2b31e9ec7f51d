// Loaded plug-in modules and what they registered: event callbacks per event
// id in registration order, and overlays. Registrations are attributed to the
// module whose entry point is running, otherwise to the module that contains
// the callback's code. Only a module registered as an add-on may register.
// Every breach of the registration contract is a misuse line (see host_log):
// unregistering what that module did not register, registering twice, an
// unknown event id, registrations left behind at unload or after a failed
// entry point, an exception escaping a callback. Unloading a module drops
// whatever it left registered, so no callback can outlive its code.
#pragma once

#include "host/host_api.hpp"
#include "host_log.hpp"
#include "os.hpp"
#include "overlay.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hostsim {

struct loaded_addon {
    std::string path;
    os::module module = nullptr;
    std::string name, description, author;
    bool registered = false;          // called ReShadeRegisterAddon and was accepted
    uint32_t api_version = 0;
};

class addon_registry {
public:
    explicit addon_registry(host_log &log) : log_(log) {}
    ~addon_registry();

    // Loads the module and runs its entry point. Null with the reason in
    // *error when the library cannot be opened, has no entry point, is loaded
    // already, or its entry point fails. A path without a folder names a file
    // in the working folder (not one on the loader's search path).
    loaded_addon *load(const std::string &path, std::string *error = nullptr);
    void unload(loaded_addon *addon);
    // Runs around every unloading of a module (the camera-tools stand-in
    // keeps its thread out of plug-ins meanwhile).
    std::function<void(const std::function<void()> &)> around_unload;
    void unload_all();   // newest first

    loaded_addon *find_by_name(const std::string &name);
    loaded_addon *find_by_module(os::module module);
    const std::vector<std::unique_ptr<loaded_addon>> &addons() const { return addons_; }
    // The module a call is attributed to: the one in its entry point, or the
    // one containing `code` (may be null).
    loaded_addon *attribute(const void *code);
    // NAME of a module handle for log lines ("unknown module" when not ours).
    std::string module_name(os::module module);

    void register_event(rs::addon_event event, void *callback);
    void unregister_event(rs::addon_event event, void *callback);
    void register_overlay(const char *title, rs::overlay_callback callback);
    void unregister_overlay(const char *title, rs::overlay_callback callback);
    // Forgets every registration of a module and names what it dropped
    // ("event 75, overlay null"; empty when there was nothing).
    std::string drop_registrations(os::module module);

    // Calls every callback registered for the event, in registration order,
    // with a snapshot of the list so a callback may unregister itself.
    template <typename Fn, typename... Args>
    void dispatch(rs::addon_event event, Args... args) {
        for_each_callback(event, [&](void *callback) { reinterpret_cast<Fn>(callback)(args...); });
    }
    // The same with the call made by the caller: `call` runs once per
    // callback, inside its module (running_module) and with an exception
    // that escapes it reported as that module's misuse.
    void for_each_callback(rs::addon_event event, const std::function<void(void *callback)> &call);
    // Runs plug-in code of the module named `addon_name` the same way.
    void run_plugin_code(const std::string &addon_name, const std::string &what, const std::function<void()> &call);

    // Null-title overlays as the host's settings panels, labelled with their
    // module's NAME.
    std::vector<settings_panel> settings_panels();

private:
    void unload_now(std::vector<std::unique_ptr<loaded_addon>>::iterator found);
    struct event_registration {
        rs::addon_event event;
        void *callback;
        os::module owner;
    };
    struct overlay_registration {
        std::optional<std::string> title;
        rs::overlay_callback callback;
        os::module owner;
    };

    // Sets the module handle and reads the exported strings.
    void describe(loaded_addon &addon, os::module module);
    // Drops what a module whose entry point failed left registered (misuse).
    void discard_failed_load(const loaded_addon &addon);
    // NAME of the module a registration call comes from (see attribute).
    std::string caller_name(const void *code);

    host_log &log_;
    std::vector<std::unique_ptr<loaded_addon>> addons_;
    std::vector<event_registration> events_;
    std::vector<overlay_registration> overlays_;
    os::module in_entry_point_ = nullptr;
    loaded_addon *opening_ = nullptr;   // the record of the module being opened
};

} // namespace hostsim
