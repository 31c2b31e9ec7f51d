// The part of loading and unloading that every plug-in shares. A plug-in's
// entry point is run_entry_point(module, reason, attach, detach) with:
//   attach: bind_to_host(...) or fail; own start-up; register events and overlay.
//   detach: unregister in the plug-in's order (run only after a successful
//           attach; leaving the host follows it).
#pragma once

#include "host/module_entry.hpp"
#include "platform.hpp"

#include <cstdint>

namespace addon {

// Remembers the plug-in's module, finds the host, registers the plug-in with
// its API version and keeps the toolkit table of its version. False when the
// host is missing, refuses the plug-in or has no such table; the plug-in is
// then not left registered.
bool bind_to_host(platform::module_handle module, uint32_t api_version, uint32_t toolkit_version);

// True between a successful bind_to_host and unbind_from_host. A failed load
// can still be followed by a detach (Windows does so); that detach must not
// unregister what was never registered.
bool bound_to_host();

// ReShadeUnregisterAddon with the plug-in's module, skipped when the host
// module is no longer found.
void unbind_from_host();

// The library entry point's dispatch: attach on process attach; on process
// detach, only when the attach succeeded, detach and then unbind_from_host();
// success without work for every other reason.
bool run_entry_point(platform::module_handle module, rs::entry_reason reason,
                     bool (*attach)(platform::module_handle module), void (*detach)());

} // namespace addon
