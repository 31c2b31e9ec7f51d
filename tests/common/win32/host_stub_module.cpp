// A module that looks like the host to the plug-ins' search: it exports both
// functions the search asks for, and nothing else.
#include <cstdint>

extern "C" __declspec(dllexport) bool ReShadeRegisterAddon(void *, uint32_t) {
    return true;
}

extern "C" __declspec(dllexport) void ReShadeUnregisterAddon(void *) {}
