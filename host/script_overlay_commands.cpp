// Script commands that act on the overlay's items and keyboard: key, type,
// dock, click-item, drag-item and mouse-item. Items are named as
// host/toolkit/item_lookup.hpp describes; an item outside what its window
// shows is first scrolled into view, as a user would, one frame per step.
#include "script_arguments.hpp"
#include "script_runner.hpp"

#include <algorithm>

namespace hostsim {
namespace {

// Frames an item may need to come into view: its window appearing, its own
// scroll, each window around it, then a move of a window reaching past the
// frame.
constexpr int max_view_steps = 8;

} // namespace

bool script_runner::item_point(const std::string &name, float fx, float fy, float &x, float &y, std::string &error) {
    overlay &ui = host_.overlay_instance();
    bool waited = false;
    for (int step = 0;; ++step) {
        const std::optional<size_t> index = ui.find_item_index(name);
        if (!index) {
            error = "no item \"" + name + "\" was drawn in the last frame";
            return false;
        }
        // A fraction of 1 is the last pixel inside the box: the toolkit
        // counts its far edges as outside.
        const item_rect &item = ui.items()[*index];
        x = item.x + std::min(item.w * fx, std::max(item.w - 1.0f, 0.0f));
        y = item.y + std::min(item.h * fy, std::max(item.h - 1.0f, 0.0f));
        if (ui.item_point_visible(*index, x, y))
            return true;
        if (step == max_view_steps || !host_.current_runtime()) {
            error = "item \"" + name + "\" cannot be scrolled into view";
            return false;
        }
        // Nothing to scroll or move: the item's window may be one the
        // toolkit lays out hidden in its first frame, so wait for it once.
        if (!ui.bring_item_point_into_view(*index, x, y)) {
            if (waited) {
                error = "item \"" + name + "\" cannot be scrolled into view";
                return false;
            }
            waited = true;
        }
        host_.run_frame();
    }
}

bool script_runner::cmd_key(const args &a, std::string &error) {
    overlay_input &input = host_.input.state;
    bool *key = a[0] == "shift"  ? &input.shift
              : a[0] == "ctrl"   ? &input.ctrl
              : a[0] == "enter"  ? &input.enter
              : a[0] == "escape" ? &input.escape
              : a[0] == "tab"    ? &input.tab
                                 : nullptr;
    if (!key) {
        error = "expected shift, ctrl, enter, escape or tab, not \"" + a[0] + "\"";
        return false;
    }
    if (a[1] != "down" && a[1] != "up") {
        error = "expected down or up, not \"" + a[1] + "\"";
        return false;
    }
    *key = a[1] == "down";
    return true;
}

bool script_runner::cmd_type(const args &a, std::string &) {
    // The characters reach the focused field in the next frame.
    for (size_t i = 0; i < a.size(); ++i)
        host_.input.state.typed += (i > 0 ? " " : "") + a[i];
    return true;
}

bool script_runner::cmd_dock(const args &a, std::string &error) {
    bool docked = false;
    if (!parse_on_off(a[0], docked, error))
        return false;
    host_.overlay_instance().set_windows_docked(docked);
    return true;
}

bool script_runner::cmd_click_item(const args &a, std::string &error) {
    int button = 0;
    float x = 0, y = 0;
    if ((a.size() > 1 && !parse_button(a[1], button, error)) || !item_point(a[0], 0.5f, 0.5f, x, y, error))
        return false;
    return click_at(x, y, button, error);
}

bool script_runner::cmd_drag_item(const args &a, std::string &error) {
    float dx = 0, dy = 0, x = 0, y = 0;
    int frames = 10;
    if (!parse_number(a[1], -1e6f, 1e6f, dx, "DX", error) || !parse_number(a[2], -1e6f, 1e6f, dy, "DY", error) ||
        (a.size() > 3 && !parse_number(a[3], 1, 1000, frames, "frame count", error)) ||
        !item_point(a[0], 0.5f, 0.5f, x, y, error))
        return false;
    // Hover, press, move in even steps one frame each, release.
    overlay_input &input = host_.input.state;
    input.mouse_x = x;
    input.mouse_y = y;
    host_.run_frame();
    input.mouse_down[0] = true;
    host_.run_frame();
    for (int i = 1; i <= frames; ++i) {
        input.mouse_x = x + dx * float(i) / float(frames);
        input.mouse_y = y + dy * float(i) / float(frames);
        host_.run_frame();
    }
    input.mouse_down[0] = false;
    host_.run_frame();
    return true;
}

bool script_runner::cmd_mouse_item(const args &a, std::string &error) {
    float fx = 0, fy = 0, x = 0, y = 0;
    if (!parse_number(a[1], 0.0f, 1.0f, fx, "FX", error) || !parse_number(a[2], 0.0f, 1.0f, fy, "FY", error) ||
        !item_point(a[0], fx, fy, x, y, error))
        return false;
    host_.input.state.mouse_x = x;
    host_.input.state.mouse_y = y;
    return true;
}

} // namespace hostsim
