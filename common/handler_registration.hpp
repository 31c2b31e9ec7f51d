// Registration of a plug-in's event handlers and overlay callbacks. Each one
// is registered through a guard generated for it at compile time: whatever
// the handler throws is logged as "<handler> failed: <reason>" and the host
// gets the event's neutral answer (false for reshade_open_overlay), so no
// exception ever crosses into the host. Unregistering names the same handler
// and so removes the same guard.
//
//   register_event<rs::addon_event::frame_tick, on_frame_tick>();
//   register_overlay<draw_settings_panel>(nullptr);
#pragma once

#include "host_exports.hpp"
#include "log.hpp"

#include <exception>
#include <type_traits>

namespace addon {

// Callback type of each event the plug-ins register, so a handler with the
// wrong signature does not compile.
template <rs::addon_event Event> struct event_callback;
template <> struct event_callback<rs::addon_event::init_device>                     { using type = rs::on_device_event; };
template <> struct event_callback<rs::addon_event::destroy_device>                  { using type = rs::on_device_event; };
template <> struct event_callback<rs::addon_event::init_effect_runtime>             { using type = rs::on_runtime_event; };
template <> struct event_callback<rs::addon_event::destroy_effect_runtime>          { using type = rs::on_runtime_event; };
template <> struct event_callback<rs::addon_event::frame_tick>                      { using type = rs::on_runtime_event; };
template <> struct event_callback<rs::addon_event::reshade_begin_effects>           { using type = rs::on_effects_event; };
template <> struct event_callback<rs::addon_event::reshade_finish_effects>          { using type = rs::on_effects_event; };
template <> struct event_callback<rs::addon_event::reshade_reloaded_effects>        { using type = rs::on_runtime_event; };
template <> struct event_callback<rs::addon_event::reshade_overlay>                 { using type = rs::on_runtime_event; };
template <> struct event_callback<rs::addon_event::reshade_set_current_preset_path> { using type = rs::on_preset_path_event; };
template <> struct event_callback<rs::addon_event::reshade_open_overlay>            { using type = rs::on_open_overlay_event; };

// The handler's name in the log line of a failure.
constexpr const char *handler_name(rs::addon_event event) {
    switch (event) {
    case rs::addon_event::init_device:                     return "init_device";
    case rs::addon_event::destroy_device:                  return "destroy_device";
    case rs::addon_event::init_effect_runtime:             return "init_effect_runtime";
    case rs::addon_event::destroy_effect_runtime:          return "destroy_effect_runtime";
    case rs::addon_event::frame_tick:                      return "frame_tick";
    case rs::addon_event::reshade_begin_effects:           return "begin_effects";
    case rs::addon_event::reshade_finish_effects:          return "finish_effects";
    case rs::addon_event::reshade_reloaded_effects:        return "reloaded_effects";
    case rs::addon_event::reshade_overlay:                 return "overlay";
    case rs::addon_event::reshade_set_current_preset_path: return "set_current_preset_path";
    case rs::addon_event::reshade_open_overlay:            return "open_overlay";
    }
    return "handler";
}

template <const char *const &Name, typename Callback, Callback Handler> struct handler_guard;

template <const char *const &Name, typename Result, typename... Arguments, Result (*Handler)(Arguments...)>
struct handler_guard<Name, Result (*)(Arguments...), Handler> {
    static Result call(Arguments... arguments) noexcept {
        try {
            return Handler(arguments...);
        } catch (const std::exception &e) {
            log_error("{} failed: {}", Name, e.what());
        } catch (...) {
            log_error("{} failed.", Name);
        }
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
};

template <rs::addon_event Event>
inline constexpr const char *event_handler_name = handler_name(Event);
inline constexpr const char *settings_panel_name = "settings panel";
inline constexpr const char *overlay_window_name = "overlay window";

template <rs::addon_event Event, typename event_callback<Event>::type Handler>
void register_event() {
    using guard = handler_guard<event_handler_name<Event>, typename event_callback<Event>::type, Handler>;
    register_event(Event, reinterpret_cast<void *>(&guard::call));
}
template <rs::addon_event Event, typename event_callback<Event>::type Handler>
void unregister_event() {
    using guard = handler_guard<event_handler_name<Event>, typename event_callback<Event>::type, Handler>;
    unregister_event(Event, reinterpret_cast<void *>(&guard::call));
}

// A null title registers the settings panel, any other a window of its own.
template <rs::overlay_callback Callback>
void register_overlay(const char *title) {
    if (title == nullptr)
        register_overlay(title, &handler_guard<settings_panel_name, rs::overlay_callback, Callback>::call);
    else
        register_overlay(title, &handler_guard<overlay_window_name, rs::overlay_callback, Callback>::call);
}
template <rs::overlay_callback Callback>
void unregister_overlay(const char *title) {
    if (title == nullptr)
        unregister_overlay(title, &handler_guard<settings_panel_name, rs::overlay_callback, Callback>::call);
    else
        unregister_overlay(title, &handler_guard<overlay_window_name, rs::overlay_callback, Callback>::call);
}

} // namespace addon
