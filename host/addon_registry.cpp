/*
 * Keeps the loaded add-on modules and the event and overlay callbacks they register, and works out
 * which module each host call comes from. load creates the record first, opens the module and
 * describes it from its exports; where the loader does not run entry points itself, it then calls
 * addon_entry_point with process_attach. unload runs the detach, drops any registrations left
 * behind and closes the module. Attribution uses in_entry_point_ while an entry point runs and
 * otherwise the module that contains the callback's code, and callbacks run through
 * run_plugin_code, which labels their logs and catches their exceptions.
 */
#include "addon_registry.hpp"

#include "host/module_entry.hpp"
#include "running_module.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>

#include <fmt/format.h>

namespace hostsim {
namespace {

// NAME, DESCRIPTION and AUTHOR are exported `const char *` variables: the
// symbol's address is the address of the pointer.
std::string read_string_export(os::module module, const char *symbol) {
    // A missing symbol and a null pointer both give an empty string, which describe takes to mean
    // that no name is exported.
    const auto *variable = static_cast<const char *const *>(os::find_symbol(module, symbol));
    return variable && *variable ? std::string(*variable) : std::string();
}

// The events of the host interface; any other id is unknown to the host.
bool is_known_event(rs::addon_event event) {
    using enum rs::addon_event;
    // Only the listed ids return true; any other value, such as an id cast from a plain integer,
    // reaches the return false below.
    switch (event) {
    case init_device: case destroy_device: case init_effect_runtime: case destroy_effect_runtime:
    case frame_tick: case reshade_begin_effects: case reshade_finish_effects: case reshade_reloaded_effects:
    case reshade_overlay: case reshade_set_current_preset_path: case reshade_open_overlay:
        return true;
    }
    return false;
}

// An untitled overlay, the kind used for a settings panel, shows as "null" in logs.
std::string title_text(const std::optional<std::string> &title) {
    return title ? *title : std::string("null");
}

// A bare file name is a file in the working folder, as a user means it; the
// system loader would search its own path instead.
std::string module_path(const std::string &path) {
    const std::filesystem::path given(path);
    // A path with any folder part, such as "./a.addon" or "x/a.addon", is passed through
    // unchanged.
    if (given.has_parent_path() || given.is_absolute())
        return path;
    // If the working folder cannot be read, current_path gives an empty path and the bare name
    // reaches the loader as given.
    std::error_code error;
    return (std::filesystem::current_path(error) / given).string();
}

} // namespace

addon_registry::~addon_registry() {
    unload_all();
}

loaded_addon *addon_registry::load(const std::string &given_path, std::string *error) {
    const std::string path = module_path(given_path);
    // fail pops the last record, so it relies on the new record still being at the back of addons_
    // when it runs.
    const auto fail = [&](std::string reason) -> loaded_addon * {
        if (error) *error = std::move(reason);
        addons_.pop_back();
        return nullptr;
    };
    // The record exists before the module is opened: where the loader runs
    // the entry point inside open_module (Windows), the module registers
    // before its handle is known, and find_by_module adopts it then.
    auto record = std::make_unique<loaded_addon>();
    record->path = path;
    loaded_addon *raw = record.get();
    addons_.push_back(std::move(record));
    // opening_ lets find_by_module adopt this record, but only while open_module runs.
    opening_ = raw;
    std::string open_error;
    bool entry_point_failed = false;
    os::module module = nullptr;
    {
        // This scope ends right after open_module, so only code the loader runs during the open is
        // logged under this add-on.
        running_module running(raw->name);   // the name is filled in once the module registers
        module = os::open_module(path, &open_error, &entry_point_failed);
    }
    opening_ = nullptr;
    if (!module) {
        // Without an entry-point failure the loader refused the file itself, so there are no
        // registrations to discard.
        if (!entry_point_failed)
            return fail(fmt::format("cannot open {}: {}", path, open_error));
        // This has an effect only if the module registered during the open, which set raw->module
        // through find_by_module.
        discard_failed_load(*raw);
        return fail(fmt::format("the entry point of {} failed", path));
    }
    // raw->module is already set when the module registered from inside open_module; it has then
    // been described and the duplicate check is skipped.
    if (raw->module == nullptr) {
        if (const loaded_addon *loaded = find_by_module(module)) {
            // The loader handed back the library already in the process: its
            // entry point must not run a second time.
            const std::string name = loaded->name;
            os::close_module(module);
            return fail(fmt::format("{} is already loaded as {}", path, name));
        }
        describe(*raw, module);
    }

    // When the entry point is called here, the exports reach this module through in_entry_point_
    // instead of opening_.
    if (!os::loader_runs_entry_points()) {
        const auto entry = reinterpret_cast<addon_entry_point_fn>(os::find_symbol(module, "addon_entry_point"));
        if (!entry) {
            os::close_module(module);
            return fail(fmt::format("{} has no addon_entry_point export", path));
        }
        // Visible to the exports while the entry point runs.
        in_entry_point_ = module;
        bool attached = false;
        {
            running_module running(raw->name);
            try {
                // An exception counts as a failed attach, since attached stays false.
                attached = entry(module, rs::process_attach);
            } catch (...) {
                log_.misuse("an exception escaped the entry point (load)");
            }
        }
        in_entry_point_ = nullptr;
        if (!attached) {
            discard_failed_load(*raw);
            os::close_module(module);
            return fail(fmt::format("the entry point of {} failed", path));
        }
    }
    // Not registering is only a warning: the add-on stays loaded, but register_event and
    // register_overlay refuse its calls.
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
    if (!addon.module)
        return;
    // Registrations left behind by a failed entry point are removed and listed in the log.
    if (const std::string left = drop_registrations(addon.module); !left.empty())
        log_.misuse_by(addon.name, "its entry point failed and left registrations behind: " + left);
}

void addon_registry::unload(loaded_addon *addon) {
    // A pointer that is not in the list, such as one already unloaded, is ignored.
    const auto found = std::find_if(addons_.begin(), addons_.end(), [&](const auto &a) { return a.get() == addon; });
    if (found == addons_.end())
        return;
    // When the host sets around_unload, it wraps the whole unload: the detach, the cleanup and the
    // close.
    if (around_unload)
        around_unload([&] { unload_now(found); });
    else
        unload_now(found);
}

void addon_registry::unload_now(std::vector<std::unique_ptr<loaded_addon>>::iterator found) {
    loaded_addon *addon = found->get();
    // module is copied out because it is still needed to close the module after the record has
    // been erased.
    const os::module module = addon->module;
    const std::string name = addon->name;
    // Calls made while the entry point runs belong to this module.
    in_entry_point_ = module;
    {
        running_module running(name);
        // Where the loader runs entry points, closing the module is what runs the detach, so the
        // close happens here inside the attribution scope; otherwise the detach is called directly
        // and the close waits until the record is erased.
        if (os::loader_runs_entry_points()) {
            os::close_module(module);   // the loader runs the entry point
        } else {
            const auto entry = reinterpret_cast<addon_entry_point_fn>(os::find_symbol(module, "addon_entry_point"));
            try {
                if (entry)
                    entry(module, rs::process_detach);
            } catch (...) {
                log_.misuse("an exception escaped the entry point (unload)");
            }
        }
    }
    in_entry_point_ = nullptr;
    // Leftover registrations are reported first; only when none are left is a still-registered
    // add-on told it never unregistered.
    if (const std::string left = drop_registrations(module); !left.empty())
        log_.misuse_by(name, "left registrations behind at unload: " + left);
    else if (addon->registered)
        log_.misuse_by(name, "unloaded without calling ReShadeUnregisterAddon");
    addons_.erase(found);
    if (!os::loader_runs_entry_points())
        os::close_module(module);
}

void addon_registry::unload_all() {
    // Unloads newest first, the reverse of load order.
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
    // While an entry point runs, every call is charged to that module, whatever code pointer it
    // gives.
    if (in_entry_point_)
        return find_by_module(in_entry_point_);
    // Otherwise the module containing the code decides, and a null code pointer has no owner.
    return code ? find_by_module(os::module_containing(code)) : nullptr;
}

std::string addon_registry::module_name(os::module module) {
    const loaded_addon *addon = find_by_module(module);
    return addon ? addon->name : "unknown module";
}

std::string addon_registry::caller_name(const void *code) {
    if (const loaded_addon *addon = attribute(code))
        return addon->name;
    // A call that cannot be attributed is named after the module that running_module marks as
    // current.
    return running_module::current();
}

void addon_registry::register_event(rs::addon_event event, void *callback) {
    const uint32_t id = uint32_t(event);
    const loaded_addon *owner = attribute(callback);
    const std::string name = owner ? owner->name : running_module::current();
    // The checks run in this order, and each failure logs and returns without registering: null
    // callback, unknown event, no owning add-on, owner not registered, duplicate.
    if (!callback)
        return log_.misuse_by(name, fmt::format("ReShadeRegisterEvent {} with a null callback; ignored", id));
    if (!is_known_event(event))
        return log_.misuse_by(name, fmt::format("ReShadeRegisterEvent {}: no such event; ignored", id));
    if (!owner)
        return log_.misuse_by(name, fmt::format("ReShadeRegisterEvent {}: the callback is not in a loaded add-on; ignored", id));
    if (!owner->registered)
        return log_.misuse_by(name, fmt::format("ReShadeRegisterEvent {} before ReShadeRegisterAddon; ignored, it receives no events", id));
    // A duplicate is the same event with the same callback pointer; the same callback under
    // another event is allowed.
    for (const event_registration &r : events_)
        if (r.event == event && r.callback == callback)
            return log_.misuse_by(name, fmt::format("ReShadeRegisterEvent {}: this callback is registered already", id));
    // The owner's module is stored so that drop_registrations can find the entry at unload.
    events_.push_back({event, callback, owner->module});
}

void addon_registry::unregister_event(rs::addon_event event, void *callback) {
    const loaded_addon *caller = attribute(callback);
    const auto found = std::find_if(events_.begin(), events_.end(), [&](const event_registration &r) {
        // Only the module that registered an entry can remove it; with no attributable caller,
        // nothing matches.
        return r.event == event && r.callback == callback && caller && r.owner == caller->module;
    });
    if (found == events_.end())
        return log_.misuse_by(caller_name(callback),
                              fmt::format("ReShadeUnregisterEvent {} for a callback it did not register", uint32_t(event)));
    events_.erase(found);
}

void addon_registry::register_overlay(const char *title, rs::overlay_callback callback) {
    const void *code = reinterpret_cast<const void *>(callback);
    const loaded_addon *owner = attribute(code);
    const std::string name = owner ? owner->name : running_module::current();
    // A null title is kept as nullopt, which differs from an empty title; settings_panels collects
    // only the nullopt entries.
    const std::optional<std::string> wanted = title ? std::optional<std::string>(title) : std::nullopt;
    if (!callback)
        return log_.misuse_by(name, fmt::format("ReShadeRegisterOverlay {} with a null callback; ignored", title_text(wanted)));
    if (!owner)
        return log_.misuse_by(name, fmt::format("ReShadeRegisterOverlay {}: the callback is not in a loaded add-on; ignored", title_text(wanted)));
    if (!owner->registered)
        return log_.misuse_by(name, fmt::format("ReShadeRegisterOverlay {} before ReShadeRegisterAddon; ignored", title_text(wanted)));
    for (const overlay_registration &r : overlays_)
        if (r.title == wanted && r.callback == callback)
            return log_.misuse_by(name, fmt::format("ReShadeRegisterOverlay {}: this callback is registered already", title_text(wanted)));
    overlays_.push_back({wanted, callback, owner->module});
}

void addon_registry::unregister_overlay(const char *title, rs::overlay_callback callback) {
    const void *code = reinterpret_cast<const void *>(callback);
    const loaded_addon *caller = attribute(code);
    const std::optional<std::string> wanted = title ? std::optional<std::string>(title) : std::nullopt;
    const auto found = std::find_if(overlays_.begin(), overlays_.end(), [&](const overlay_registration &r) {
        return r.title == wanted && r.callback == callback && caller && r.owner == caller->module;
    });
    if (found == overlays_.end())
        return log_.misuse_by(caller_name(code),
                              fmt::format("ReShadeUnregisterOverlay {} for a callback it did not register", title_text(wanted)));
    overlays_.erase(found);
}

std::string addon_registry::drop_registrations(os::module module) {
    std::string dropped;
    // note joins entries with ", ": an event 3 and an untitled overlay give "event 3, overlay
    // null".
    const auto note = [&](const std::string &what) { dropped += (dropped.empty() ? "" : ", ") + what; };
    for (const event_registration &r : events_)
        if (r.owner == module)
            note(fmt::format("event {}", uint32_t(r.event)));
    for (const overlay_registration &r : overlays_)
        if (r.owner == module)
            note("overlay " + title_text(r.title));
    // Entries are listed before they are erased, so the returned text names every entry removed.
    std::erase_if(events_, [&](const event_registration &r) { return r.owner == module; });
    std::erase_if(overlays_, [&](const overlay_registration &r) { return r.owner == module; });
    return dropped;
}

void addon_registry::run_plugin_code(const std::string &addon_name, const std::string &what,
                                     const std::function<void()> &call) {
    running_module running(addon_name);
    try {
        call();
    } catch (const std::exception &e) {
        log_.misuse_by(addon_name, fmt::format("an exception escaped {}: {}", what, e.what()));
    } catch (...) {
        log_.misuse_by(addon_name, fmt::format("an exception escaped {}", what));
    }
}

void addon_registry::for_each_callback(rs::addon_event event, const std::function<void(void *callback)> &call) {
    // Dispatch runs over a copy, so callbacks can register or unregister during the round without
    // breaking the loop; a callback registered during this round is first called in the next one.
    std::vector<event_registration> snapshot;
    for (const event_registration &r : events_)
        if (r.event == event)
            snapshot.push_back(r);
    const std::string what = fmt::format("its callback of event {}", uint32_t(event));
    for (const event_registration &r : snapshot) {
        // A callback unregistered by an earlier one in this round is not called.
        const bool still_registered = std::any_of(events_.begin(), events_.end(), [&](const event_registration &e) {
            return e.event == r.event && e.callback == r.callback && e.owner == r.owner;
        });
        if (still_registered)
            run_plugin_code(module_name(r.owner), what, [&] { call(r.callback); });
    }
}

std::vector<settings_panel> addon_registry::settings_panels() {
    std::vector<settings_panel> panels;
    for (const overlay_registration &r : overlays_) {
        // Titled overlays are skipped; only untitled ones become settings panels.
        if (r.title)
            continue;
        const loaded_addon *owner = find_by_module(r.owner);
        // An owner that can no longer be found is shown as "unknown add-on".
        panels.push_back({owner ? owner->name : std::string("unknown add-on"), r.callback});
    }
    return panels;
}

} // namespace hostsim
