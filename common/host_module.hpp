// Finding the host among the modules of the process. The plug-ins link no host
// library: the host is the first loaded module that exports both
// ReShadeRegisterAddon and ReShadeUnregisterAddon.
#pragma once

#include "platform.hpp"

#include <functional>

namespace addon {

// The plug-in's own module handle. The entry point makes the first call with
// the handle it received; every later call passes nothing and gets that one.
platform::module_handle addon_module(platform::module_handle module = nullptr);

// The host module, or null. A found handle is cached for the life of the
// plug-in; a failed search is not, so the next call searches again.
platform::module_handle find_host_module();

// The search itself, over an enumeration and an export lookup shaped like the
// platform's. It lists the modules into a buffer of 8192 bytes (1024 handles);
// when the process has more, only the first 1024 are examined.
using module_enumerator = std::function<bool(platform::module_handle *buffer, uint32_t buffer_bytes, uint32_t *needed_bytes)>;
using export_finder = std::function<void *(platform::module_handle module, const char *name)>;
platform::module_handle search_host_module(const module_enumerator &enumerate, const export_finder &find);

} // namespace addon
