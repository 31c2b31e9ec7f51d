// The toolkit function table the host handed out at load. The struct and the
// ImGui:: forwarders that call through it live with the toolkit declarations.
#pragma once

struct imgui_function_table;

// Null until the entry point stored the host's table.
const imgui_function_table *imgui_function_table_instance();
// Kept by the entry point for the life of the plug-in.
void set_imgui_function_table_instance(const void *table);
