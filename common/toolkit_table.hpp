// Keeps the toolkit function table the host handed out at load; the
// forwarders read it through imgui_function_table_instance(), declared with
// the table in the host interface.
#pragma once

namespace addon {

// Kept by the entry point for the life of the plug-in.
void set_imgui_function_table_instance(const void *table);

} // namespace addon
