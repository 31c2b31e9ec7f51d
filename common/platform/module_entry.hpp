// The library entry point's contract. On Windows the loader calls DllMain with
// these reason codes and a false result for process_attach makes the load
// fail. POSIX loaders have no entry point that can fail, so there a module
// exports addon_entry_point with the same meaning and the host calls it right
// after loading (process_attach) and right before unloading (process_detach);
// false on attach makes the host unload the module again.
#pragma once

#include <cstdint>

namespace platform {

enum entry_reason : uint32_t {
    process_detach = 0,
    process_attach = 1,
    thread_attach  = 2,
    thread_detach  = 3,
};

} // namespace platform

extern "C" {
using addon_entry_point_fn = bool (*)(void *module, uint32_t reason);
}
