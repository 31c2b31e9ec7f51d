// The host's exports, looked up by name by the plug-ins. Every call is
// recorded in the trace with its main argument; breaches of the contract go
// to the misuse channel. No exception leaves here.
#include "host/export.hpp"
#include "simulator.hpp"
#include "text_buffer.hpp"

#include <fmt/format.h>

#define HOST_EXPORT extern "C" MODULE_EXPORT

using hostsim::simulator;

namespace {

void trace_export(std::string line) {
    simulator::instance().log.trace(std::move(line), true);
}

const char *or_null(const char *text) { return text ? text : "null"; }

} // namespace

HOST_EXPORT bool ReShadeRegisterAddon(rs::module_handle module, uint32_t api_version) {
    simulator &host = simulator::instance();
    trace_export(fmt::format("ReShadeRegisterAddon {}", api_version));
    hostsim::loaded_addon *addon = host.addons.find_by_module(module);
    const std::string name = addon ? addon->name : "unknown module";
    if (addon && addon->registered) {
        host.log.misuse_by(name, "ReShadeRegisterAddon called again while registered");
        return true;
    }
    if (host.refuse_addons) {
        host.log.error(fmt::format("add-on {} refused (the host refuses add-ons)", name));
        return false;
    }
    if (api_version > simulator::api_version || api_version == 0) {
        host.log.error(fmt::format("add-on {} asks for API version {}; the host offers 1 to {}", name, api_version,
                                   simulator::api_version));
        return false;
    }
    // A module the simulator did not load (a test loading a plug-in next to
    // the host library) is accepted as a host would; having no record, its
    // event registrations are refused (see addon_registry).
    if (addon) {
        addon->registered = true;
        addon->api_version = api_version;
    }
    return true;
}

HOST_EXPORT void ReShadeUnregisterAddon(rs::module_handle module) {
    simulator &host = simulator::instance();
    trace_export("ReShadeUnregisterAddon");
    hostsim::loaded_addon *addon = host.addons.find_by_module(module);
    if (!addon)
        return;   // a module the simulator did not load: nothing was recorded
    if (!addon->registered) {
        host.log.misuse_by(addon->name, "ReShadeUnregisterAddon without being registered");
        return;
    }
    addon->registered = false;
    // The add-on unregisters its callbacks first; whatever is left would be
    // called into code that is about to go away.
    if (const std::string left = host.addons.drop_registrations(module); !left.empty())
        host.log.misuse_by(addon->name, "ReShadeUnregisterAddon with registrations left: " + left);
}

HOST_EXPORT void ReShadeRegisterEvent(rs::addon_event event, void *callback) {
    trace_export(fmt::format("ReShadeRegisterEvent {}", uint32_t(event)));
    simulator::instance().addons.register_event(event, callback);
}

HOST_EXPORT void ReShadeUnregisterEvent(rs::addon_event event, void *callback) {
    trace_export(fmt::format("ReShadeUnregisterEvent {}", uint32_t(event)));
    simulator::instance().addons.unregister_event(event, callback);
}

HOST_EXPORT void ReShadeRegisterOverlay(const char *title, rs::overlay_callback callback) {
    trace_export(fmt::format("ReShadeRegisterOverlay {}", or_null(title)));
    simulator::instance().addons.register_overlay(title, callback);
}

HOST_EXPORT void ReShadeUnregisterOverlay(const char *title, rs::overlay_callback callback) {
    trace_export(fmt::format("ReShadeUnregisterOverlay {}", or_null(title)));
    simulator::instance().addons.unregister_overlay(title, callback);
}

HOST_EXPORT const void *ReShadeGetImGuiFunctionTable(uint32_t version) {
    trace_export(fmt::format("ReShadeGetImGuiFunctionTable {}", version));
    const void *table = hostsim::toolkit_function_table(version);
    if (!table)   // a version the host does not offer is an answer, not a breach
        simulator::instance().log.error(fmt::format("no toolkit function table of version {}", version));
    return table;
}

HOST_EXPORT void ReShadeLogMessage(rs::module_handle module, int level, const char *message) {
    simulator &host = simulator::instance();
    trace_export(fmt::format("ReShadeLogMessage {} {}", level, or_null(message)));
    const std::string name = host.addons.module_name(module);
    if (!message)
        host.log.misuse_by(name, "ReShadeLogMessage with a null message");
    host.log.message(level, message ? message : "", name);
}

HOST_EXPORT bool ReShadeGetConfigValue(rs::module_handle module, rs::effect_runtime *runtime, const char *section,
                                       const char *key, char *value, size_t *size) {
    simulator &host = simulator::instance();
    trace_export(fmt::format("ReShadeGetConfigValue {} {}", or_null(section), or_null(key)));
    if (!key || !size) {
        host.log.misuse_by(host.addons.module_name(module), "ReShadeGetConfigValue with a null key or size");
        if (size) *size = 0;
        return false;
    }
    // One configuration serves every runtime, as with a single host process.
    const std::optional<std::string> text = host.config_value(section ? section : "", key);
    return host.copy_text(text ? std::optional<std::string_view>(*text) : std::nullopt, value, size);
}

HOST_EXPORT void ReShadeSetConfigValue(rs::module_handle module, rs::effect_runtime *runtime, const char *section,
                                       const char *key, const char *value) {
    simulator &host = simulator::instance();
    trace_export(fmt::format("ReShadeSetConfigValue {} {} {}", or_null(section), or_null(key), or_null(value)));
    if (!key) {
        host.log.misuse_by(host.addons.module_name(module), "ReShadeSetConfigValue with a null key");
        return;
    }
    host.set_config_value(section ? section : "", key, value ? value : "");
}

HOST_EXPORT bool ReShadeGetBasePath(char *path, size_t *size) {
    trace_export("ReShadeGetBasePath");
    simulator &host = simulator::instance();
    if (!size) {
        host.log.misuse("ReShadeGetBasePath with a null size");
        return false;
    }
    return host.copy_text(std::string_view(host.base_path()), path, size);
}
