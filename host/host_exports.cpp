// The host's exports, looked up by name by the plug-ins. Every call is
// recorded in the trace with its main argument. No exception leaves here.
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
    if (host.refuse_addons) {
        host.log.error(fmt::format("add-on {} refused (the host refuses add-ons)", name));
        return false;
    }
    if (api_version > simulator::api_version || api_version == 0) {
        host.log.error(fmt::format("add-on {} asks for API version {}; the host offers 1 to {}", name, api_version,
                                   simulator::api_version));
        return false;
    }
    if (addon) {
        addon->registered = true;
        addon->api_version = api_version;
    }
    return true;
}

HOST_EXPORT void ReShadeUnregisterAddon(rs::module_handle module) {
    simulator &host = simulator::instance();
    trace_export("ReShadeUnregisterAddon");
    if (hostsim::loaded_addon *addon = host.addons.find_by_module(module)) {
        addon->registered = false;
        if (const size_t left = host.addons.drop_registrations(module))
            host.log.warning(fmt::format("{} unregistered with {} registrations left; dropped", addon->name, left));
    }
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
    if (!table)
        simulator::instance().log.error(fmt::format("no toolkit function table of version {}", version));
    return table;
}

HOST_EXPORT void ReShadeLogMessage(rs::module_handle module, int level, const char *message) {
    simulator &host = simulator::instance();
    trace_export(fmt::format("ReShadeLogMessage {} {}", level, or_null(message)));
    host.log.message(level, message ? message : "", host.addons.module_name(module));
}

HOST_EXPORT bool ReShadeGetConfigValue(rs::module_handle module, rs::effect_runtime *runtime, const char *section,
                                       const char *key, char *value, size_t *size) {
    simulator &host = simulator::instance();
    trace_export(fmt::format("ReShadeGetConfigValue {} {}", or_null(section), or_null(key)));
    if (!key || !size) {
        if (size) *size = 0;
        return false;
    }
    // One configuration serves every runtime, as with a single host process.
    const std::optional<std::string> text = host.config_value(section ? section : "", key);
    return hostsim::copy_text_to_buffer(text ? std::optional<std::string_view>(*text) : std::nullopt, value, size);
}

HOST_EXPORT void ReShadeSetConfigValue(rs::module_handle module, rs::effect_runtime *runtime, const char *section,
                                       const char *key, const char *value) {
    simulator &host = simulator::instance();
    trace_export(fmt::format("ReShadeSetConfigValue {} {} {}", or_null(section), or_null(key), or_null(value)));
    if (!key)
        return;
    host.set_config_value(section ? section : "", key, value ? value : "");
}

HOST_EXPORT bool ReShadeGetBasePath(char *path, size_t *size) {
    trace_export("ReShadeGetBasePath");
    return hostsim::copy_text_to_buffer(std::string_view(simulator::instance().base_path()), path, size);
}
