#include "toolkit_table.hpp"

#include <atomic>

namespace {
// Written once by the entry point, read by every toolkit call on the host's
// render thread.
std::atomic<const imgui_function_table *> table_instance{nullptr};
} // namespace

const imgui_function_table *imgui_function_table_instance() {
    return table_instance.load(std::memory_order_acquire);
}

void set_imgui_function_table_instance(const void *table) {
    table_instance.store(static_cast<const imgui_function_table *>(table), std::memory_order_release);
}
