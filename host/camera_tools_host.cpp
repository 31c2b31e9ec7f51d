/*
 * Loads the camera-tools library from the executable's folder, checks that it exports a control
 * table of the expected version, and then drives that table: start and stop, the current frame,
 * camera queries, and holding its thread out of the plug-ins. Each library handle is kept in
 * libraries_ and closed only by close_libraries, so unload stops the thread but leaves the code
 * mapped. frame_ records the last host frame, so a library loaded mid-run is told the current
 * frame right after it starts.
 */
#include "camera_tools_host.hpp"

#include <algorithm>
#include <filesystem>

namespace hostsim {

camera_tools_host::~camera_tools_host() {
    unload();
}

// Every failure path writes *error, so error must point to a string; a second load while one is
// active fails rather than replacing it.
bool camera_tools_host::load(bool partial, std::string *error) {
    if (control_) {
        *error = "the camera tools are loaded already";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(os::executable_path()).parent_path();
    const std::string path = (folder / (partial ? CAMERA_TOOLS_PARTIAL_FILE : CAMERA_TOOLS_FILE)).string();
    std::string reason;
    const os::module library = os::open_module(path, &reason);
    if (!library) {
        *error = "cannot load " + path + ": " + reason;
        return false;
    }
    const auto get_control =
        reinterpret_cast<hostsim_camera_tools_control_fn>(os::find_symbol(library, "hostsim_camera_tools_control"));
    const camera_tools_control *control = get_control ? get_control() : nullptr;
    // A missing entry point or a table of another version closes the module again, so nothing is
    // retained from a rejected file.
    if (!control || control->version != camera_tools_control_version) {
        os::close_module(library);
        *error = path + " is not the simulator's camera tools";
        return false;
    }
    // Loading a stand-in again hands back the library still mapped.
    if (std::find(libraries_.begin(), libraries_.end(), library) == libraries_.end())
        libraries_.push_back(library);
    else
        os::close_module(library);
    // control_ is set before start so that loaded() is already true; begin_frame then passes the
    // last recorded frame (0 if begin_frame was never called).
    control_ = control;
    control_->start();
    control_->begin_frame(frame_);
    return true;
}

// Only stops the library and forgets its table; the handle stays in libraries_.
void camera_tools_host::unload() {
    if (!control_)
        return;
    control_->stop();
    control_ = nullptr;
}

void camera_tools_host::begin_frame(uint64_t frame) {
    frame_ = frame;
    if (control_)
        control_->begin_frame(frame);
}

camera_view camera_tools_host::camera() const {
    camera_view view;
    if (control_)
        control_->camera(&view.x, &view.y, &view.fov_degrees);
    return view;
}

// With nothing loaded the callback runs directly; otherwise release_plugins follows hold_plugins
// even when the callback throws, and the exception is rethrown.
void camera_tools_host::while_plugins_held(const std::function<void()> &unload) {
    if (!control_) {
        unload();
        return;
    }
    control_->hold_plugins();
    try {
        unload();
    } catch (...) {
        control_->release_plugins();
        throw;
    }
    control_->release_plugins();
}

// Stops any running library first, then closes every handle that was recorded.
void camera_tools_host::close_libraries() {
    unload();
    for (os::module library : libraries_)
        os::close_module(library);
    libraries_.clear();
}

} // namespace hostsim
