#include "host_module.hpp"

#include <algorithm>
#include <atomic>

namespace addon {

platform::module_handle addon_module(platform::module_handle module) {
    static const platform::module_handle own_module = module;
    return own_module;
}

platform::module_handle search_host_module(const module_enumerator &enumerate, const export_finder &find) {
    constexpr uint32_t buffer_bytes = 8192;
    constexpr uint32_t capacity = buffer_bytes / sizeof(platform::module_handle);
    platform::module_handle modules[capacity] = {};
    uint32_t needed_bytes = 0;
    if (!enumerate(modules, buffer_bytes, &needed_bytes))
        return nullptr;

    const uint32_t listed = std::min<uint32_t>(needed_bytes / sizeof(platform::module_handle), capacity);
    for (uint32_t i = 0; i < listed; ++i) {
        if (find(modules[i], "ReShadeRegisterAddon") != nullptr && find(modules[i], "ReShadeUnregisterAddon") != nullptr)
            return modules[i];
    }
    return nullptr;
}

platform::module_handle find_host_module() {
    // Success is cached; a miss is searched again on the next call (the host
    // may not be loaded yet). Any thread may be the first caller.
    static std::atomic<platform::module_handle> cached{nullptr};
    if (platform::module_handle host = cached.load(std::memory_order_acquire))
        return host;
    platform::module_handle host = search_host_module(platform::enumerate_process_modules, platform::find_export);
    if (host != nullptr)
        cached.store(host, std::memory_order_release);
    return host;
}

} // namespace addon
