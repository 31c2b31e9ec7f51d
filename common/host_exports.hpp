// Wrappers of the host's exports. Each export is resolved by name from the
// host module once per process (host_entry) and called when present; when it
// is missing the wrapper does nothing and returns false or null. Nothing is
// resolved again after an export was found missing.
#pragma once

#include "host/host_api.hpp"
#include "host_module.hpp"

#include <optional>
#include <string>

namespace addon {

// The address of a host export, or null (no host module, or no such export).
void *find_host_export(const char *name);

// The cached address of one export. Name is the export's name; the first call
// from any thread resolves it, null included.
template <typename Function, const char *Name>
Function host_entry() {
    static const Function entry = reinterpret_cast<Function>(find_host_export(Name));
    return entry;
}

// ReShadeRegisterAddon / ReShadeUnregisterAddon.
bool register_addon(platform::module_handle module, uint32_t api_version);
void unregister_addon(platform::module_handle module);

// ReShadeRegisterEvent / ReShadeUnregisterEvent with an untyped callback.
// Plug-ins register through handler_registration.hpp instead, which checks
// the signature and guards the handler.
void register_event(rs::addon_event event, void *callback);
void unregister_event(rs::addon_event event, void *callback);

// ReShadeRegisterOverlay / ReShadeUnregisterOverlay; a null title registers
// the plug-in's settings panel. Plug-ins use the guarded form in
// handler_registration.hpp.
void register_overlay(const char *title, rs::overlay_callback callback);
void unregister_overlay(const char *title, rs::overlay_callback callback);

// ReShadeGetImGuiFunctionTable: the toolkit table of that version, or null.
const void *get_imgui_function_table(uint32_t version);

// ReShadeLogMessage with the plug-in's own module.
void log_to_host(int level, const char *text);

// ReShadeGetConfigValue / ReShadeSetConfigValue with the plug-in's module.
// The raw form follows the host's in/out size contract.
bool get_config_value(rs::effect_runtime *runtime, const char *section, const char *key, char *value, size_t *size);
void set_config_value(rs::effect_runtime *runtime, const char *section, const char *key, const char *value);
// The whole value whatever its length, read first with a buffer of
// initial_size bytes (a guess of the usual length saves a second call);
// nullopt when the key is absent or the export is missing.
std::optional<std::string> get_config_string(rs::effect_runtime *runtime, const char *section, const char *key,
                                             size_t initial_size = 260);

// ReShadeGetBasePath: raw form, and the whole path (nullopt on failure).
bool get_base_path(char *path, size_t *size);
std::optional<std::string> get_base_path_string();

} // namespace addon
