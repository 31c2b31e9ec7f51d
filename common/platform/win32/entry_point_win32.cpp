// The Windows loader's entry point of a plug-in module. It runs under the
// loader lock: addon_main must not start or wait for threads here.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "host/module_entry.hpp"

static_assert(DLL_PROCESS_DETACH == rs::process_detach && DLL_PROCESS_ATTACH == rs::process_attach &&
              DLL_THREAD_ATTACH == rs::thread_attach && DLL_THREAD_DETACH == rs::thread_detach,
              "the entry reasons are the loader's own codes");

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    try {
        return rs::addon_main(instance, rs::entry_reason(reason)) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;   // nothing may unwind into the loader
    }
}
