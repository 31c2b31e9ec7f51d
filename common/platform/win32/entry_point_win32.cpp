// The Windows loader's entry point of a plug-in module. It runs under the
// loader lock: addon_main must not start or wait for threads here.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/module_entry.hpp"

static_assert(DLL_PROCESS_DETACH == platform::process_detach && DLL_PROCESS_ATTACH == platform::process_attach &&
              DLL_THREAD_ATTACH == platform::thread_attach && DLL_THREAD_DETACH == platform::thread_detach,
              "the entry reasons are the loader's own codes");

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    try {
        return platform::addon_main(instance, platform::entry_reason(reason)) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;   // nothing may unwind into the loader
    }
}
