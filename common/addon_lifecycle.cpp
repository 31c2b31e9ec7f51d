/*
 * Binds the plug-in to the host in a fixed order (remember the module, find the host, register,
 * fetch the toolkit table) and undoes it on process detach. A shared flag records whether binding
 * completed, so detach work runs only after a full success.
 */
#include "addon_lifecycle.hpp"

#include "host_exports.hpp"
#include "toolkit_table.hpp"

#include <atomic>

namespace addon {

namespace {
// Set only at the end of a successful bind, and exchanged back to false once.
std::atomic<bool> bound{false};
} // namespace

bool bind_to_host(platform::module_handle module, uint32_t api_version, uint32_t toolkit_version) {
    // Stored first because register_addon and the later wrappers read it.
    addon_module(module);
    if (find_host_module() == nullptr)
        return false;
    if (!register_addon(addon_module(), api_version))
        return false;
    const void *table = get_imgui_function_table(toolkit_version);
    if (table == nullptr) {
        // The load fails and the module goes away: the host must not keep it
        // in its list of add-ons.
        unregister_addon(addon_module());
        return false;
    }
    set_imgui_function_table_instance(table);
    bound.store(true);
    return true;
}

bool bound_to_host() {
    return bound.load();
}

void unbind_from_host() {
    // The exchange makes a repeated call a no-op.
    if (!bound.exchange(false))
        return;
    if (find_host_module() != nullptr)
        unregister_addon(addon_module());
}

bool run_entry_point(platform::module_handle module, rs::entry_reason reason,
                     bool (*attach)(platform::module_handle module), void (*detach)()) {
    switch (reason) {
    case rs::process_attach:
        return attach(module);
    case rs::process_detach:
        if (bound_to_host()) {
            detach();
            unbind_from_host();
        }
        return true;
    default:
        return true;
    }
}

} // namespace addon
