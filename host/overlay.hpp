// The simulator's overlay: the toolkit function tables handed to plug-ins,
// simulated input, one toolkit frame per host frame while the overlay is open,
// the items drawn in the last frame, and rendering the draw data over the
// back buffer for screenshots.
//
// Call flow per host frame while the overlay is open:
//   begin_frame(...)            toolkit new frame with this frame's input
//   <host raises reshade_overlay> plug-ins draw their windows through the table,
//                               each callback inside run_balanced
//   draw_settings_panels(...)   the host's add-on window, one header per add-on
//   end_frame()                 draw data and item records kept for queries
#pragma once

#include "host/host_api.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hostsim {

struct overlay_input {
    float mouse_x = 0, mouse_y = 0;
    bool mouse_down[2] = {false, false};   // left, right
    float wheel = 0;                       // this frame's wheel movement, in notches
    bool shift = false, ctrl = false;
    bool enter = false, escape = false, tab = false;
    std::string typed;                     // characters typed in this frame (UTF-8)
};

// Level 0 of an RGBA8 texture, looked up by the view handle a plug-in used as
// toolkit texture id.
struct texture_pixels {
    const uint8_t *rgba = nullptr;
    int width = 0, height = 0;
};
using texture_lookup = std::function<bool(uint64_t view_handle, texture_pixels &out)>;

struct settings_panel {
    std::string addon_name;            // the module's NAME, the header's label
    rs::overlay_callback callback;
};
// Calls one panel's callback (the host wraps it: module, exceptions, stacks).
using panel_runner = std::function<void(const settings_panel &panel)>;

struct item_rect {
    std::string label;
    float x, y, w, h;
    // The string ids pushed since the item's window (or child window) began,
    // then its label, joined by "/". Empty for windows.
    std::string path;
};

// Where the overlay reports problems (missing icon font, textures a
// screenshot cannot find). Without one it writes to standard error.
using overlay_log = std::function<void(rs::log_level level, const std::string &message)>;

// The toolkit table of that version, or null when the version is not offered.
const void *toolkit_function_table(uint32_t version);

class overlay {
public:
    overlay();
    explicit overlay(overlay_log log);
    ~overlay();
    overlay(const overlay &) = delete;
    overlay &operator=(const overlay &) = delete;

    void begin_frame(int width, int height, float delta_seconds, const overlay_input &input);
    void draw_settings_panels(const std::vector<settings_panel> &panels, const panel_runner &run);
    // Runs a plug-in's overlay code inside the frame and returns what it left
    // unbalanced on the toolkit stacks ("" when nothing: see stack_balance.hpp);
    // the stacks are restored either way, also when the code throws.
    std::string run_balanced(const std::function<void()> &code);
    void end_frame();

    // Composites the last finished frame's draw data over an RGBA8 image (rows
    // packed). It draws that frame whenever it is called, so a host skips it
    // while the overlay is closed.
    void render_over(uint8_t *rgba, int width, int height, const texture_lookup &textures) const;

    // Labelled items of the last frame, in submission order, also those
    // outside the visible part of their window.
    const std::vector<item_rect> &items() const;
    // Items of the last frame with an id, whether drawn or clipped away.
    size_t submitted_item_count() const;
    // An item of the last frame by the name a script gives (see item_lookup.hpp).
    std::optional<item_rect> find_item(const std::string &name) const;
    std::optional<size_t> find_item_index(const std::string &name) const;
    std::optional<item_rect> window_rect(const std::string &title) const;

    // Whether the point lies in the part of the item's window shown on screen.
    bool item_point_visible(size_t index, float x, float y) const;
    // Asks the toolkit to bring that point of the item into view in the next
    // frame: its window and the windows around it scroll, and a window reaching
    // past the frame is moved. False when nothing can move any further.
    bool bring_item_point_into_view(size_t index, float x, float y);

    // What the toolkit answers plug-ins that ask whether their window is
    // docked (the simulator has no docking; scripts choose the answer).
    void set_windows_docked(bool docked);

private:
    struct state;
    state *state_;
};

} // namespace hostsim
