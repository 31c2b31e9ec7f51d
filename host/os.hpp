// The few operating-system services the simulator needs, behind one small
// interface so a Win32 implementation can sit beside the POSIX one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hostsim::os {

using module = void *;

// Whether the system loader runs a module's entry point itself: Windows calls
// DllMain inside open_module (attach) and close_module (detach). Elsewhere the
// host calls the module's addon_entry_point export after opening it and
// before closing it.
bool loader_runs_entry_points();

// Loads a shared library; null with a reason in *error when it fails. Where
// the loader runs entry points, *entry_point_failed tells a library that was
// found but whose entry point refused the load from one that could not be
// opened at all.
module open_module(const std::string &path, std::string *error, bool *entry_point_failed = nullptr);
void close_module(module handle);
// Whether the module was loaded from the file at the path (the same file,
// however the path is spelled).
bool is_module_file(module handle, const std::string &path);
// Address of an exported symbol (function or data), or null.
void *find_symbol(module handle, const char *name);
// Calls visit with each library loaded in the process (the program itself
// left out), in load order, until visit returns true; true when one did. A
// library stays loaded while visit runs, even if its owner unloads it then.
bool visit_process_modules(const std::function<bool(module)> &visit);
// The loaded module whose code or data contains the address, or null. The
// returned handle is the one open_module gave for that library.
module module_containing(const void *address);
// Full path of the running program, or empty.
std::string executable_path();
// Makes standard output and error carry exactly the bytes written (Windows
// would otherwise turn every line end into CR LF), so that every system
// prints the same lines.
void use_binary_standard_output();
// The spellings under which this program can open a file of the machine's
// own file system, most direct first: the path itself, and under Wine also
// the same path on drive Z:, where Wine maps the Unix root.
std::vector<std::string> machine_path_spellings(const std::string &machine_path);

} // namespace hostsim::os
