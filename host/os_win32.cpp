/*
 * Win32 versions of the OS services: UTF-8 paths are widened for the wide-character API and
 * results narrowed back, loader failures become the system's sentence plus the numeric code, and a
 * module is the loader's HMODULE cast to void *. Process modules are visited from a listing that
 * grows until it fits, each listed module pinned by an extra reference while the visitor runs.
 * Machine paths also get a drive Z: spelling.
 */
#include "os.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <psapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <filesystem>

namespace hostsim::os {
namespace {

// Paths on the command line and in scripts are UTF-8.
std::wstring widen(const std::string &text) {
    if (text.empty())
        return {};
    // Two passes: the first call only measures the UTF-16 length, the second fills a buffer of
    // exactly that size; text that fails to convert yields an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string narrow(const std::wstring &text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string out(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::wstring module_file_name(HMODULE module) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // GetModuleFileNameW returns the full buffer size when the name was cut short, so only a
        // shorter result is complete; otherwise the buffer doubles (260, 520, ...) and the call
        // repeats, and 0 means the call failed.
        const DWORD length = GetModuleFileNameW(module, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The system's own sentence for an error code, without the line end.
std::string system_message(DWORD code) {
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string message = length && text ? narrow(std::wstring(text, length)) : std::string("unknown error");
    if (text)
        LocalFree(text);
    // FormatMessageW ends its sentences with a period and a line end; both go, with any trailing
    // spaces, so the text can be followed by the error code.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                                message.back() == '.'))
        message.pop_back();
    return message;
}

} // namespace

bool loader_runs_entry_points() {
    return true;
}

module open_module(const std::string &path, std::string *error, bool *entry_point_failed) {
    // Forward slashes are the loader's own separators only after this.
    const std::wstring native = std::filesystem::path(widen(path)).make_preferred().wstring();
    // The loader shows no message box for a missing or broken library.
    const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE handle = LoadLibraryW(native.c_str());
    // The code is taken before SetErrorMode restores the previous mode, so no later call can
    // replace it.
    const DWORD failure = handle ? 0 : GetLastError();
    SetErrorMode(previous_mode);
    if (entry_point_failed)
        *entry_point_failed = failure == ERROR_DLL_INIT_FAILED;
    if (!handle && error)
        *error = system_message(failure) + " (LoadLibraryW error " + std::to_string(failure) + ")";
    return reinterpret_cast<module>(handle);
}

void close_module(module handle) {
    // Unlike the POSIX build there is no leak checker that needs unloaded
    // modules to stay mapped, and leaving them would skip DllMain's detach.
    if (handle)
        FreeLibrary(reinterpret_cast<HMODULE>(handle));
}

bool is_module_file(module handle, const std::string &path) {
    if (!handle)
        return false;
    const std::wstring file = module_file_name(reinterpret_cast<HMODULE>(handle));
    if (file.empty())
        return false;
    std::error_code ignored;
    return std::filesystem::equivalent(std::filesystem::path(file), std::filesystem::path(widen(path)), ignored);
}

void *find_symbol(module handle, const char *name) {
    return handle ? reinterpret_cast<void *>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name)) : nullptr;
}

bool visit_process_modules(const std::function<bool(module)> &visit) {
    std::vector<HMODULE> modules(256);
    for (;;) {
        DWORD needed = 0;
        if (!K32EnumProcessModules(GetCurrentProcess(), modules.data(), DWORD(modules.size() * sizeof(HMODULE)),
                                   &needed))
            return false;
        // needed is the byte size the whole list requires; when it exceeds the buffer, the buffer
        // grows to that count plus slack and the listing repeats.
        const size_t count = needed / sizeof(HMODULE);
        if (count <= modules.size()) {
            modules.resize(count);
            break;
        }
        modules.resize(count + 16);   // more were loaded meanwhile
    }
    const HMODULE program = GetModuleHandleW(nullptr);
    for (HMODULE listed : modules) {
        if (listed == program)
            continue;
        // A reference of our own keeps the library mapped while visited; a
        // library unloaded since the listing is skipped.
        HMODULE held = nullptr;
        // With FROM_ADDRESS the listed handle, which is the module's base address, serves as an
        // address inside it; without UNCHANGED_REFCOUNT the call adds the reference that
        // FreeLibrary drops after the visit.
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(listed), &held))
            continue;
        const bool done = visit(reinterpret_cast<module>(held));
        FreeLibrary(held);
        if (done)
            return true;
    }
    return false;
}

module module_containing(const void *address) {
    // UNCHANGED_REFCOUNT below takes no reference, so nothing has to be released here, unlike in
    // visit_process_modules.
    HMODULE handle = nullptr;
    // The module handle is its base address, the same value LoadLibraryW gave.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &handle))
        return nullptr;
    return reinterpret_cast<module>(handle);
}

std::string executable_path() {
    // A null module asks GetModuleFileNameW for the program's own file.
    return narrow(module_file_name(nullptr));
}

void use_binary_standard_output() {
    // Buffered output is flushed first, so bytes written before the switch still go out in the old
    // text mode.
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> machine_path_spellings(const std::string &machine_path) {
    // Example: /tmp/a.ini also gives Z:/tmp/a.ini.
    return {machine_path, "Z:" + machine_path};
}

} // namespace hostsim::os
