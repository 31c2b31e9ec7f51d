#include "toolkit_table.hpp"

#include "host/imgui_function_table.hpp"

#include <atomic>

namespace {
// Written once by the entry point, read by every toolkit call on the host's
// render thread.
std::atomic<const imgui_function_table *> table_instance{nullptr};
} // namespace

// Declared by the host interface for the forwarders, so it stays global.
const imgui_function_table *imgui_function_table_instance() {
    return table_instance.load(std::memory_order_acquire);
}

namespace addon {

void set_imgui_function_table_instance(const void *table) {
    table_instance.store(static_cast<const imgui_function_table *>(table), std::memory_order_release);
}

} // namespace addon
