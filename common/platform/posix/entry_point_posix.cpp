// The exported entry point the host calls right after loading a plug-in and
// right before unloading it (POSIX loaders have no entry point that can fail).
#include "host/export.hpp"
#include "host/module_entry.hpp"

extern "C" MODULE_EXPORT bool addon_entry_point(void *module, uint32_t reason) {
    try {
        return rs::addon_main(module, rs::entry_reason(reason));
    } catch (...) {
        return false;   // nothing may unwind into the loader
    }
}
