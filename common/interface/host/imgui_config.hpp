// Build configuration of the overlay toolkit's header (IMGUI_USER_CONFIG).
// The simulator compiles the toolkit with it and the plug-ins include the
// toolkit's header with it (through imgui_function_table.hpp), so both sides
// see the same structure layouts (ImGuiIO, ImGuiStyle, ImDrawList,
// ImDrawVert). Options that change a layout must therefore live here and
// nowhere else.
//
// Obsolete functions stay enabled: the host keeps the toolkit's lenient
// handling of older calling patterns (for example moving the cursor past the
// last item before End), as the host the plug-ins were written for does.
#pragma once

// ImVec2 / ImVec4 arithmetic operators (inline operators at global scope,
// not toolkit functions).
#define IMGUI_DEFINE_MATH_OPERATORS

// Lets imgui_function_table.hpp check that the toolkit header was read with
// this configuration.
#define HOST_IMGUI_CONFIG_APPLIED 1
