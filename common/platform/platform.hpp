// The operating-system services the plug-ins use, behind one header with a
// POSIX and a Win32 implementation. Plug-in code calls only these, never the
// operating system directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using module_handle = void *;

// Lists the modules loaded in this process, in load order, writing at most
// buffer_bytes / sizeof(module_handle) handles. *needed_bytes receives the
// bytes needed for all of them (as the Win32 call reports it). False when the
// enumeration fails.
bool enumerate_process_modules(module_handle *buffer, uint32_t buffer_bytes, uint32_t *needed_bytes);

// Address of an exported symbol of a module, or null.
void *find_export(module_handle module, const char *name);

// A handle of the module that contains the given address (used once from the
// entry point to learn the plug-in's own handle).
module_handle module_of_address(const void *address);

// The raw bytes of a named data resource embedded in a module (RT_RCDATA,
// language 1033 on Windows). Empty when the resource is missing.
std::vector<uint8_t> load_resource(module_handle module, const wchar_t *name);

// High-resolution performance counter and its ticks per second.
int64_t performance_counter();
int64_t performance_frequency();

// A counter reading in nanoseconds, without overflow for any reading a
// running system produces: whole seconds times 10^9 plus the remainder scaled
// on its own. The two frequencies Windows commonly reports convert with exact
// integer factors. Frequencies up to 9.2 GHz are exact (the remainder times
// 10^9 fits); a frequency of 0 or less (never reported) yields 0.
constexpr int64_t counter_to_nanoseconds(int64_t counter, int64_t frequency) {
    constexpr int64_t nanoseconds_per_second = 1000000000;
    if (frequency == 10000000)
        return counter * 100;
    if (frequency <= 0)
        return 0;
    const int64_t whole = counter / frequency * nanoseconds_per_second;
    const int64_t remainder = counter % frequency;
    if (frequency == 24000000)
        return whole + remainder * 125 / 3;   // 10^9 / 24 000 000 = 125 / 3
    return whole + remainder * nanoseconds_per_second / frequency;
}

// Text in the process's ANSI code page (UTF-8 on POSIX) to and from UTF-16/32.
std::wstring narrow_to_wide(std::string_view text);
std::string wide_to_narrow(std::wstring_view text);

// Opens an address in the user's browser through the system shell, without a
// console window. False when the shell could not be started.
bool open_url(const char *url);

// A slim reader/writer lock (no recursion, no upgrade).
class rw_lock {
public:
    rw_lock();
    ~rw_lock();
    rw_lock(const rw_lock &) = delete;
    rw_lock &operator=(const rw_lock &) = delete;

    void lock();            // exclusive
    void unlock();
    void lock_shared();
    void unlock_shared();

private:
    alignas(8) unsigned char storage_[64];
};

} // namespace platform
