#include "host_exports.hpp"

#include "log.hpp"

#include <algorithm>
#include <vector>

namespace addon {

namespace {

// Names of the exports, as template arguments of host_entry.
constexpr char ReShadeRegisterAddon_name[]         = "ReShadeRegisterAddon";
constexpr char ReShadeUnregisterAddon_name[]       = "ReShadeUnregisterAddon";
constexpr char ReShadeRegisterEvent_name[]         = "ReShadeRegisterEvent";
constexpr char ReShadeUnregisterEvent_name[]       = "ReShadeUnregisterEvent";
constexpr char ReShadeRegisterOverlay_name[]       = "ReShadeRegisterOverlay";
constexpr char ReShadeUnregisterOverlay_name[]     = "ReShadeUnregisterOverlay";
constexpr char ReShadeGetImGuiFunctionTable_name[] = "ReShadeGetImGuiFunctionTable";
constexpr char ReShadeLogMessage_name[]            = "ReShadeLogMessage";
constexpr char ReShadeGetConfigValue_name[]        = "ReShadeGetConfigValue";
constexpr char ReShadeSetConfigValue_name[]        = "ReShadeSetConfigValue";
constexpr char ReShadeGetBasePath_name[]           = "ReShadeGetBasePath";

// Calls a host function that fills a char buffer under the in/out size
// contract, growing the buffer until the text fits. A host may answer a
// buffer that is too small with false and the size it needs, or (laxly) with
// true, the text cut and the buffer's size: either way an answer that does
// not leave room for the terminating NUL is asked again with a larger buffer,
// so the text is never cut silently.
template <typename Fill>
std::optional<std::string> read_sized_text(size_t initial_size, const char *what, Fill fill) {
    // Far beyond any configuration value or path the plug-ins store.
    constexpr size_t max_size = size_t(1) << 24;
    std::vector<char> buffer(std::max<size_t>(initial_size, 2));
    while (true) {
        size_t size = buffer.size();
        const bool ok = fill(buffer.data(), &size);
        if (ok && size < buffer.size())
            return std::string(buffer.data(), size);
        if (!ok && size == 0)
            return std::nullopt;   // absent
        if (!ok && size <= buffer.size())
            return std::nullopt;   // a refusal that asks for nothing larger
        const size_t next = std::max(size + 1, buffer.size() * 2);
        if (next > max_size) {
            log_message(rs::log_level::error, what);
            return std::nullopt;
        }
        buffer.assign(next, '\0');
    }
}

} // namespace

void *find_host_export(const char *name) {
    platform::module_handle host = find_host_module();
    return host != nullptr ? platform::find_export(host, name) : nullptr;
}

bool register_addon(platform::module_handle module, uint32_t api_version) {
    auto entry = host_entry<ReShadeRegisterAddon_fn, ReShadeRegisterAddon_name>();
    return entry != nullptr && entry(module, api_version);
}

void unregister_addon(platform::module_handle module) {
    if (auto entry = host_entry<ReShadeUnregisterAddon_fn, ReShadeUnregisterAddon_name>())
        entry(module);
}

void register_event(rs::addon_event event, void *callback) {
    if (auto entry = host_entry<ReShadeRegisterEvent_fn, ReShadeRegisterEvent_name>())
        entry(event, callback);
}

void unregister_event(rs::addon_event event, void *callback) {
    if (auto entry = host_entry<ReShadeUnregisterEvent_fn, ReShadeUnregisterEvent_name>())
        entry(event, callback);
}

void register_overlay(const char *title, rs::overlay_callback callback) {
    if (auto entry = host_entry<ReShadeRegisterOverlay_fn, ReShadeRegisterOverlay_name>())
        entry(title, callback);
}

void unregister_overlay(const char *title, rs::overlay_callback callback) {
    if (auto entry = host_entry<ReShadeUnregisterOverlay_fn, ReShadeUnregisterOverlay_name>())
        entry(title, callback);
}

const void *get_imgui_function_table(uint32_t version) {
    auto entry = host_entry<ReShadeGetImGuiFunctionTable_fn, ReShadeGetImGuiFunctionTable_name>();
    return entry != nullptr ? entry(version) : nullptr;
}

void log_to_host(int level, const char *text) {
    if (auto entry = host_entry<ReShadeLogMessage_fn, ReShadeLogMessage_name>())
        entry(addon_module(), level, text);
}

bool get_config_value(rs::effect_runtime *runtime, const char *section, const char *key, char *value, size_t *size) {
    auto entry = host_entry<ReShadeGetConfigValue_fn, ReShadeGetConfigValue_name>();
    if (entry == nullptr) {
        if (size != nullptr)
            *size = 0;
        return false;
    }
    return entry(addon_module(), runtime, section, key, value, size);
}

void set_config_value(rs::effect_runtime *runtime, const char *section, const char *key, const char *value) {
    if (auto entry = host_entry<ReShadeSetConfigValue_fn, ReShadeSetConfigValue_name>())
        entry(addon_module(), runtime, section, key, value);
}

std::optional<std::string> get_config_string(rs::effect_runtime *runtime, const char *section, const char *key,
                                             size_t initial_size) {
    return read_sized_text(initial_size, "A configuration value is too long to read.", [&](char *buffer, size_t *size) {
        return get_config_value(runtime, section, key, buffer, size);
    });
}

bool get_base_path(char *path, size_t *size) {
    auto entry = host_entry<ReShadeGetBasePath_fn, ReShadeGetBasePath_name>();
    return entry != nullptr && entry(path, size);
}

std::optional<std::string> get_base_path_string() {
    return read_sized_text(260, "The base path is too long to read.",
                           [](char *buffer, size_t *size) { return get_base_path(buffer, size); });
}

} // namespace addon
