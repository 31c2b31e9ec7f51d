#include "os.hpp"

#include <windows.h>

namespace hostsim::os {
namespace {

std::wstring widen(const std::string &text) {
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string narrow(const std::wstring &text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

} // namespace

module open_module(const std::string &path, std::string *error) {
    HMODULE handle = LoadLibraryW(widen(path).c_str());
    if (!handle && error)
        *error = "LoadLibraryW failed with error " + std::to_string(GetLastError());
    return reinterpret_cast<module>(handle);
}

void close_module(module handle) {
    if (handle && !GetEnvironmentVariableW(L"HOSTSIM_KEEP_MODULES", nullptr, 0))
        FreeLibrary(reinterpret_cast<HMODULE>(handle));
}

void *find_symbol(module handle, const char *name) {
    return handle ? reinterpret_cast<void *>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name)) : nullptr;
}

module module_containing(const void *address) {
    HMODULE handle = nullptr;
    // The module handle is its base address, the same value LoadLibraryW gave.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &handle))
        return nullptr;
    return reinterpret_cast<module>(handle);
}

std::string executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return narrow(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace hostsim::os
