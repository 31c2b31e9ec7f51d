// The smallest module there is: an entry point and no runtime. Copies of it
// fill a process's module list past the 1024 handles the host search reads.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI filler_entry(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
