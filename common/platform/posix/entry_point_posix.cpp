// The exported entry point the host calls right after loading a plug-in and
// right before unloading it (POSIX loaders have no entry point that can fail).
#include "platform/export.hpp"
#include "platform/module_entry.hpp"

extern "C" PLATFORM_EXPORT bool addon_entry_point(void *module, uint32_t reason) {
    try {
        return platform::addon_main(module, platform::entry_reason(reason));
    } catch (...) {
        return false;   // nothing may unwind into the loader
    }
}
