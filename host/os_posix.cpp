#include "os.hpp"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace hostsim::os {

bool loader_runs_entry_points() {
    return false;
}

module open_module(const std::string &path, std::string *error, bool *entry_point_failed) {
    if (entry_point_failed)
        *entry_point_failed = false;
    // RTLD_LOCAL: each plug-in keeps its own symbols, as separate DLLs would.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        const char *reason = dlerror();
        *error = reason ? reason : "unknown error";
        // The loader leads with the path, which the caller names already.
        if (error->starts_with(path + ": "))
            error->erase(0, path.size() + 2);
    }
    return handle;
}

void close_module(module handle) {
    // HOSTSIM_KEEP_MODULES=1 leaves unloaded libraries mapped, so a leak
    // report at exit can still name the code that allocated.
    static const bool keep = [] {
        const char *value = std::getenv("HOSTSIM_KEEP_MODULES");
        return value && *value && *value != '0';
    }();
    if (handle && !keep)
        dlclose(handle);
}

bool is_module_file(module handle, const std::string &path) {
    link_map *map = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return false;
    std::error_code ignored;
    return std::filesystem::equivalent(map->l_name, path, ignored);
}

void *find_symbol(module handle, const char *name) {
    return handle ? dlsym(handle, name) : nullptr;
}

bool visit_process_modules(const std::function<bool(module)> &visit) {
    // Names first: the loader's list lock is held during dl_iterate_phdr, so
    // nothing may be opened inside its callback.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string> *>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string &name : names) {
        // RTLD_NOLOAD takes a reference on a loaded library only (the vDSO
        // has none); it keeps the library mapped until released below.
        void *handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            continue;
        const bool done = visit(handle);
        dlclose(handle);
        if (done)
            return true;
    }
    return false;
}

module module_containing(const void *address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return nullptr;
    // RTLD_NOLOAD hands back the existing handle of a loaded library (and a
    // reference, released again right away) without loading anything.
    void *handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle;
}

std::string executable_path() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

void use_binary_standard_output() {}

std::vector<std::string> machine_path_spellings(const std::string &machine_path) { return {machine_path}; }

} // namespace hostsim::os
