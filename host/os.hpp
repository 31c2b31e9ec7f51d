// The few operating-system services the simulator needs, behind one small
// interface so a Win32 implementation can sit beside the POSIX one.
#pragma once

#include <string>

namespace hostsim::os {

using module = void *;

// Loads a shared library; null with a reason in *error when it fails.
module open_module(const std::string &path, std::string *error);
void close_module(module handle);
// Address of an exported symbol (function or data), or null.
void *find_symbol(module handle, const char *name);
// The loaded module whose code or data contains the address, or null. The
// returned handle is the one open_module gave for that library.
module module_containing(const void *address);
// Full path of the running program, or empty.
std::string executable_path();

} // namespace hostsim::os
