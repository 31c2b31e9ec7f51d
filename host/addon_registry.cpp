#include "addon_registry.hpp"

#include "host/module_entry.hpp"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

namespace hostsim {
namespace {

// NAME, DESCRIPTION and AUTHOR are exported `const char *` variables: the
// symbol's address is the address of the pointer.
std::string read_string_export(os::module module, const char *symbol) {
    const auto *variable = static_cast<const char *const *>(os::find_symbol(module, symbol));
    return variable && *variable ? std::string(*variable) : std::string();
}

} // namespace

addon_registry::~addon_registry() {
    unload_all();
}

loaded_addon *addon_registry::load(const std::string &path) {
    // The record exists before the module is opened: where the loader runs
    // the entry point inside open_module (Windows), the module registers
    // before its handle is known, and find_by_module adopts it then.
    auto record = std::make_unique<loaded_addon>();
    record->path = path;
    loaded_addon *raw = record.get();
    addons_.push_back(std::move(record));
    opening_ = raw;
    std::string error;
    bool entry_point_failed = false;
    const os::module module = os::open_module(path, &error, &entry_point_failed);
    opening_ = nullptr;
    if (!module) {
        if (entry_point_failed)
            discard_failed_load(*raw);
        else
            log_.error(fmt::format("cannot open {}: {}", path, error));
        addons_.pop_back();
        return nullptr;
    }
    if (raw->module == nullptr) {
        if (const loaded_addon *loaded = find_by_module(module)) {
            // The loader handed back the library already in the process: its
            // entry point must not run a second time.
            log_.error(fmt::format("{} is already loaded as {}", path, loaded->name));
            addons_.pop_back();
            os::close_module(module);
            return nullptr;
        }
        describe(*raw, module);
    }

    if (!os::loader_runs_entry_points()) {
        const auto entry = reinterpret_cast<addon_entry_point_fn>(os::find_symbol(module, "addon_entry_point"));
        if (!entry) {
            log_.error(fmt::format("{} has no addon_entry_point export", path));
            addons_.pop_back();
            os::close_module(module);
            return nullptr;
        }
        // Visible to the exports while the entry point runs.
        in_entry_point_ = module;
        bool attached = false;
        try {
            attached = entry(module, rs::process_attach);
        } catch (...) {
            log_.error(fmt::format("entry point of {} threw an exception", path));
        }
        in_entry_point_ = nullptr;
        if (!attached) {
            discard_failed_load(*raw);
            addons_.pop_back();
            os::close_module(module);
            return nullptr;
        }
    }
    if (!raw->registered)
        log_.warning(fmt::format("{} loaded without registering as an add-on", raw->name));
    return raw;
}

void addon_registry::describe(loaded_addon &addon, os::module module) {
    addon.module = module;
    addon.name = read_string_export(module, "NAME");
    if (addon.name.empty())
        addon.name = std::filesystem::path(addon.path).stem().string();
    addon.description = read_string_export(module, "DESCRIPTION");
    addon.author = read_string_export(module, "AUTHOR");
}

void addon_registry::discard_failed_load(const loaded_addon &addon) {
    if (addon.module) {
        if (const size_t left = drop_registrations(addon.module))
            log_.warning(fmt::format("{} failed to load but left {} registrations; dropped", addon.name, left));
    }
    log_.error(fmt::format("entry point of {} failed; module unloaded", addon.path));
}

void addon_registry::unload(loaded_addon *addon) {
    const auto found = std::find_if(addons_.begin(), addons_.end(), [&](const auto &a) { return a.get() == addon; });
    if (found == addons_.end())
        return;
    const os::module module = addon->module;
    // Calls made while the entry point runs belong to this module.
    in_entry_point_ = module;
    if (os::loader_runs_entry_points()) {
        os::close_module(module);   // the loader runs the entry point
    } else {
        const auto entry = reinterpret_cast<addon_entry_point_fn>(os::find_symbol(module, "addon_entry_point"));
        try {
            if (entry)
                entry(module, rs::process_detach);
        } catch (...) {
            log_.error(fmt::format("entry point of {} threw an exception while unloading", addon->path));
        }
    }
    in_entry_point_ = nullptr;
    if (const size_t left = drop_registrations(module))
        log_.warning(fmt::format("{} left {} registrations behind when unloaded; dropped", addon->name, left));
    addons_.erase(found);
    if (!os::loader_runs_entry_points())
        os::close_module(module);
}

void addon_registry::unload_all() {
    while (!addons_.empty())
        unload(addons_.back().get());
}

loaded_addon *addon_registry::find_by_name(const std::string &name) {
    for (const auto &addon : addons_)
        if (addon->name == name)
            return addon.get();
    return nullptr;
}

loaded_addon *addon_registry::find_by_module(os::module module) {
    if (!module)
        return nullptr;
    for (const auto &addon : addons_)
        if (addon->module == module)
            return addon.get();
    // A module whose entry point runs inside open_module calls the host
    // before open_module has returned its handle.
    if (opening_ && !opening_->module && os::is_module_file(module, opening_->path)) {
        describe(*opening_, module);
        return opening_;
    }
    return nullptr;
}

loaded_addon *addon_registry::attribute(const void *code) {
    if (in_entry_point_)
        return find_by_module(in_entry_point_);
    return code ? find_by_module(os::module_containing(code)) : nullptr;
}

std::string addon_registry::module_name(os::module module) {
    const loaded_addon *addon = find_by_module(module);
    return addon ? addon->name : "unknown module";
}

void addon_registry::register_event(rs::addon_event event, void *callback) {
    if (!callback) {
        log_.warning(fmt::format("ReShadeRegisterEvent {} with a null callback ignored", uint32_t(event)));
        return;
    }
    const loaded_addon *owner = attribute(callback);
    events_.push_back({event, callback, owner ? owner->module : nullptr});
}

void addon_registry::unregister_event(rs::addon_event event, void *callback) {
    const auto found = std::find_if(events_.begin(), events_.end(), [&](const event_registration &r) {
        return r.event == event && r.callback == callback;
    });
    if (found == events_.end()) {
        log_.warning(fmt::format("ReShadeUnregisterEvent {} for a callback that is not registered", uint32_t(event)));
        return;
    }
    events_.erase(found);
}

void addon_registry::register_overlay(const char *title, rs::overlay_callback callback) {
    if (!callback) {
        log_.warning("ReShadeRegisterOverlay with a null callback ignored");
        return;
    }
    const loaded_addon *owner = attribute(reinterpret_cast<const void *>(callback));
    overlays_.push_back({title ? std::optional<std::string>(title) : std::nullopt, callback,
                         owner ? owner->module : nullptr});
}

void addon_registry::unregister_overlay(const char *title, rs::overlay_callback callback) {
    const std::optional<std::string> wanted = title ? std::optional<std::string>(title) : std::nullopt;
    const auto found = std::find_if(overlays_.begin(), overlays_.end(), [&](const overlay_registration &r) {
        return r.title == wanted && r.callback == callback;
    });
    if (found == overlays_.end()) {
        log_.warning(fmt::format("ReShadeUnregisterOverlay {} for a callback that is not registered", title ? title : "null"));
        return;
    }
    overlays_.erase(found);
}

size_t addon_registry::drop_registrations(os::module module) {
    const size_t before = events_.size() + overlays_.size();
    std::erase_if(events_, [&](const event_registration &r) { return r.owner == module; });
    std::erase_if(overlays_, [&](const overlay_registration &r) { return r.owner == module; });
    return before - events_.size() - overlays_.size();
}

std::vector<void *> addon_registry::callbacks_of(rs::addon_event event) const {
    std::vector<void *> callbacks;
    for (const event_registration &r : events_)
        if (r.event == event)
            callbacks.push_back(r.callback);
    return callbacks;
}

std::string addon_registry::fmt_event_exception(rs::addon_event event) {
    return fmt::format("a callback of event {} threw an exception", uint32_t(event));
}

std::vector<settings_panel> addon_registry::settings_panels() {
    std::vector<settings_panel> panels;
    for (const overlay_registration &r : overlays_) {
        if (r.title)
            continue;
        const loaded_addon *owner = find_by_module(r.owner);
        panels.push_back({owner ? owner->name : std::string("unknown add-on"), r.callback});
    }
    return panels;
}

} // namespace hostsim
