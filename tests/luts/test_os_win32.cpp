/*
 * Windows test helpers: peak memory is the process's peak working-set size, 0 if the query fails,
 * and named-pipe creation always returns false.
 */
#include "test_os.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <psapi.h>

uint64_t peak_memory_bytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return uint64_t(counters.PeakWorkingSetSize);
}

bool make_named_pipe(const std::filesystem::path &) { return false; }
