// The library entry point's contract. On Windows the loader calls DllMain with
// these reason codes and a false result for process_attach makes the load
// fail. POSIX loaders have no entry point that can fail, so there a module
// exports addon_entry_point with the same meaning and the host calls it right
// after loading (process_attach) and right before unloading (process_detach);
// false on attach makes the host unload the module again.
#pragma once

#include <cstdint>

namespace rs {

enum entry_reason : uint32_t {
    process_detach = 0,
    process_attach = 1,
    thread_attach  = 2,
    thread_detach  = 3,
};

// Each plug-in implements this once, in its entry file: start-up on
// process_attach (false makes the load fail), shut-down on process_detach;
// every other reason succeeds without work. The platform layer calls it from
// the operating system's entry point and keeps exceptions from crossing it.
bool addon_main(void *module, entry_reason reason);

} // namespace rs

extern "C" {
using addon_entry_point_fn = bool (*)(void *module, uint32_t reason);
}
