// POSIX (glibc) implementation of the platform layer.
//
// Module handles are the handles dlopen returns. Every enumeration or lookup
// that needs one reopens the already loaded object with RTLD_NOLOAD and
// closes it again at once, so the reference counts the loader keeps are left
// as they were; the handle stays valid for as long as the object is loaded.
#include "platform.hpp"
#include "embedded_resources.hpp"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <cwchar>
#include <new>
#include <unistd.h>

extern char **environ;

namespace platform {

namespace {

// The link map entry of the object containing an address, or null.
const link_map *link_map_of_address(const void *address) {
    Dl_info info{};
    void *extra = nullptr;
    if (dladdr1(address, &info, &extra, RTLD_DL_LINKMAP) == 0)
        return nullptr;
    return static_cast<const link_map *>(extra);
}

const link_map *link_map_of_handle(module_handle module) {
    link_map *map = nullptr;
    if (module == nullptr || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    return map;
}

// The handle of an object that is already loaded, by its loader name (empty
// for the main program); null when it is not (the vDSO has no handle).
module_handle handle_of_loaded(const char *loader_name) {
    const bool main_program = loader_name == nullptr || loader_name[0] == '\0';
    void *handle = dlopen(main_program ? nullptr : loader_name, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);   // drop the reference NOLOAD added; the object stays loaded
    return handle;
}

} // namespace

bool enumerate_process_modules(module_handle *buffer, uint32_t buffer_bytes, uint32_t *needed_bytes) {
    if (needed_bytes == nullptr)
        return false;

    // Names first: the loader's list lock is held during dl_iterate_phdr, so
    // no dlopen happens inside the callback. The order is the load order,
    // main program first.
    // Nothing may unwind through the loader, so an allocation failure stops
    // the walk and fails the enumeration.
    struct walk {
        std::vector<std::string> names;
        bool failed = false;
    } state;
    dl_iterate_phdr([](dl_phdr_info *info, size_t, void *user) {
        auto *walk_state = static_cast<walk *>(user);
        try {
            walk_state->names.emplace_back(info->dlpi_name ? info->dlpi_name : "");
            return 0;
        } catch (...) {
            walk_state->failed = true;
            return 1;
        }
    }, &state);
    if (state.failed)
        return false;

    const uint32_t capacity = buffer == nullptr ? 0 : buffer_bytes / uint32_t(sizeof(module_handle));
    uint32_t count = 0;
    for (const std::string &name : state.names) {
        module_handle handle = handle_of_loaded(name.c_str());
        if (handle == nullptr)
            continue;
        if (count < capacity)
            buffer[count] = handle;
        ++count;
    }
    *needed_bytes = count * uint32_t(sizeof(module_handle));
    return true;
}

void *find_export(module_handle module, const char *name) {
    if (module == nullptr || name == nullptr)
        return nullptr;
    void *address = dlsym(module, name);
    if (address == nullptr)
        return nullptr;
    // dlsym also searches the module's dependencies; an export lookup must
    // only see what the module itself defines.
    const link_map *owner = link_map_of_address(address);
    return owner != nullptr && owner == link_map_of_handle(module) ? address : nullptr;
}

module_handle module_of_address(const void *address) {
    const link_map *owner = link_map_of_address(address);
    return owner != nullptr ? handle_of_loaded(owner->l_name) : nullptr;
}

std::vector<uint8_t> load_resource(module_handle module, const wchar_t *name) {
    if (name == nullptr)
        return {};
    auto table_of = reinterpret_cast<addon_embedded_resources_fn>(find_export(module, "addon_embedded_resources"));
    if (table_of == nullptr)
        return {};
    size_t count = 0;
    const embedded_resource *resources = table_of(&count);
    for (size_t i = 0; resources != nullptr && i < count; ++i) {
        if (resources[i].name != nullptr && std::wcscmp(resources[i].name, name) == 0)
            return std::vector<uint8_t>(resources[i].data, resources[i].data + resources[i].size);
    }
    return {};
}

int64_t performance_counter() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t performance_frequency() {
    return 1000000000;
}

std::wstring narrow_to_wide(std::string_view text) {
    // UTF-8 to UTF-32; malformed sequences become U+FFFD.
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(L'\uFFFD');
            ++i;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(L'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(wchar_t(code));
        i += length;
    }
    return out;
}

std::string wide_to_narrow(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wide : text) {
        char32_t code = char32_t(wide);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (code >> 18)));
            out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

bool open_url(const char *url) {
    if (url == nullptr || url[0] == '\0')
        return false;
    // The address is one argument of the opener: no shell ever parses it.
    // Everything the child needs is prepared before fork, so the child only
    // spawns and exits.
    char program[] = "xdg-open";
    std::string address;
    try {
        address = url;
    } catch (...) {
        return false;
    }
    char *argv[] = {program, address.data(), nullptr};

    // The opener is started by a short-lived intermediate child, which exits
    // at once: the opener is then adopted by init and never left as a zombie
    // of the host process, and the caller (a window button) does not wait
    // for the browser.
    const pid_t intermediate = fork();
    if (intermediate < 0)
        return false;
    if (intermediate == 0) {
        pid_t opener = 0;
        _exit(posix_spawnp(&opener, program, nullptr, nullptr, argv, environ) == 0 ? 0 : 1);
    }
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static_assert(sizeof(pthread_rwlock_t) <= 64, "rw_lock storage too small");

rw_lock::rw_lock() {
    new (storage_) pthread_rwlock_t;
    pthread_rwlock_init(reinterpret_cast<pthread_rwlock_t *>(storage_), nullptr);
}

rw_lock::~rw_lock() {
    pthread_rwlock_destroy(reinterpret_cast<pthread_rwlock_t *>(storage_));
}

void rw_lock::lock() { pthread_rwlock_wrlock(reinterpret_cast<pthread_rwlock_t *>(storage_)); }
void rw_lock::unlock() { pthread_rwlock_unlock(reinterpret_cast<pthread_rwlock_t *>(storage_)); }
void rw_lock::lock_shared() { pthread_rwlock_rdlock(reinterpret_cast<pthread_rwlock_t *>(storage_)); }
void rw_lock::unlock_shared() { pthread_rwlock_unlock(reinterpret_cast<pthread_rwlock_t *>(storage_)); }

} // namespace platform
