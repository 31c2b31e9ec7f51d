// Win32 implementation of the platform layer.
//
// Module handles are HMODULEs (the modules' base addresses). Resources are the
// module's own RT_RCDATA entries, placed by a resource script compiled with
// the module. Text is converted in the process's ANSI code page, as every
// narrow path of the plug-ins is.
#include "platform.hpp"
#include "win32/browser_command.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <psapi.h>

#include <climits>
#include <new>

namespace platform {

namespace {

// English (United States): the language the resource scripts declare.
constexpr WORD resource_language = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
static_assert(resource_language == 1033);

HMODULE to_hmodule(module_handle module) { return static_cast<HMODULE>(module); }

} // namespace

bool enumerate_process_modules(module_handle *buffer, uint32_t buffer_bytes, uint32_t *needed_bytes) {
    if (needed_bytes == nullptr)
        return false;
    // A caller asking only for the size still hands the call a real buffer:
    // one handle on the stack.
    HMODULE scratch[1] = {};
    HMODULE *modules = reinterpret_cast<HMODULE *>(buffer);
    DWORD bytes = buffer_bytes;
    if (buffer == nullptr || buffer_bytes < sizeof(HMODULE)) {
        modules = scratch;
        bytes = sizeof(scratch);
    }
    DWORD needed = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), modules, bytes, &needed))
        return false;
    *needed_bytes = needed;
    return true;
}

void *find_export(module_handle module, const char *name) {
    if (module == nullptr || name == nullptr)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(to_hmodule(module), name));
}

module_handle module_of_address(const void *address) {
    if (address == nullptr)
        return nullptr;   // the call would name the program for a null address
    HMODULE module = nullptr;
    // No reference is taken: the handle is the module's base address and
    // stays valid for as long as the module is loaded.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return module;
}

std::vector<uint8_t> load_resource(module_handle module, const wchar_t *name) {
    if (module == nullptr || name == nullptr)
        return {};
    HRSRC info = FindResourceExW(to_hmodule(module), MAKEINTRESOURCEW(10) /* RT_RCDATA */, name, resource_language);
    if (info == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(to_hmodule(module), info);
    if (loaded == nullptr)
        return {};
    const DWORD size = SizeofResource(to_hmodule(module), info);
    const auto *bytes = static_cast<const uint8_t *>(LockResource(loaded));
    if (bytes == nullptr)
        return {};
    // Resources are mapped with the module and need no unlock or free.
    return std::vector<uint8_t>(bytes, bytes + size);
}

int64_t performance_counter() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

int64_t performance_frequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

std::wstring narrow_to_wide(std::string_view text) {
    if (text.empty() || text.size() > size_t(INT_MAX))
        return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string wide_to_narrow(std::wstring_view text) {
    if (text.empty() || text.size() > size_t(INT_MAX))
        return {};
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string narrow(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

bool open_url(const char *url) {
    if (url == nullptr)
        return false;
    std::optional<std::string> command;
    try {
        command = browser_command_line(url);
    } catch (...) {
        return false;   // out of memory
    }
    if (!command)
        return false;

    // The shell is taken from the system folder by its full path: a bare
    // "cmd.exe" would be searched first in the game's own folder.
    char system_folder[MAX_PATH] = {};
    const UINT folder_length = GetSystemDirectoryA(system_folder, MAX_PATH);
    if (folder_length == 0 || folder_length >= MAX_PATH - 8)
        return false;
    std::string shell;
    try {
        shell = std::string(system_folder, folder_length) + "\\cmd.exe";
    } catch (...) {
        return false;
    }

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(shell.c_str(), command->data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return false;
    // Nothing waits for the shell: both handles go at once.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

static_assert(sizeof(SRWLOCK) <= 64, "rw_lock storage too small");

rw_lock::rw_lock() {
    InitializeSRWLock(new (storage_) SRWLOCK);
}

// A slim reader/writer lock owns no system resources.
rw_lock::~rw_lock() = default;

void rw_lock::lock() { AcquireSRWLockExclusive(reinterpret_cast<SRWLOCK *>(storage_)); }
void rw_lock::unlock() { ReleaseSRWLockExclusive(reinterpret_cast<SRWLOCK *>(storage_)); }
void rw_lock::lock_shared() { AcquireSRWLockShared(reinterpret_cast<SRWLOCK *>(storage_)); }
void rw_lock::unlock_shared() { ReleaseSRWLockShared(reinterpret_cast<SRWLOCK *>(storage_)); }

} // namespace platform
