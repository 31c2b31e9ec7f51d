// Loaded plug-in modules and what they registered: event callbacks per event
// id in registration order, and overlays. Registrations are attributed to the
// module whose entry point is running, otherwise to the module that contains
// the callback's code. Unloading a module drops whatever it left registered,
// so no callback can outlive its code.
#pragma once

#include "host/host_api.hpp"
#include "host_log.hpp"
#include "os.hpp"
#include "overlay.hpp"

#include <cstdint>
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

    // Loads the module and runs its entry point. Null when the library cannot
    // be opened, has no entry point, or its entry point fails (logged).
    loaded_addon *load(const std::string &path);
    void unload(loaded_addon *addon);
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
    // Forgets every registration of a module (ReShadeUnregisterAddon, unload).
    size_t drop_registrations(os::module module);

    // Calls every callback registered for the event, in registration order,
    // with a snapshot of the list so a callback may unregister itself.
    template <typename Fn, typename... Args>
    void dispatch(rs::addon_event event, Args... args) {
        for (void *callback : callbacks_of(event)) {
            try {
                reinterpret_cast<Fn>(callback)(args...);
            } catch (...) {
                log_.error(fmt_event_exception(event));
            }
        }
    }

    // Null-title overlays as the host's settings panels, labelled with their
    // module's NAME.
    std::vector<settings_panel> settings_panels();

private:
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
    // Drops what a module whose entry point failed left registered, and logs.
    void discard_failed_load(const loaded_addon &addon);
    std::vector<void *> callbacks_of(rs::addon_event event) const;
    static std::string fmt_event_exception(rs::addon_event event);

    host_log &log_;
    std::vector<std::unique_ptr<loaded_addon>> addons_;
    std::vector<event_registration> events_;
    std::vector<overlay_registration> overlays_;
    os::module in_entry_point_ = nullptr;
    loaded_addon *opening_ = nullptr;   // the record of the module being opened
};

} // namespace hostsim
