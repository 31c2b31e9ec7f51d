// The simulator's handle on the camera-tools stand-in (camera_tools/): loads
// the library as a plain library (not as an add-on), drives it through its
// control table and holds its thread out of the plug-ins while a module is
// unloaded.
//
// Unloading the stand-in stops its thread and retires it, but its library
// stays mapped until the host shuts down, after every add-on is gone: a
// plug-in may still hold its entry points and call them, which then records
// a protocol error instead of jumping into unmapped code.
#pragma once

#include "camera_tools/camera_control.hpp"
#include "os.hpp"

#include <functional>
#include <string>
#include <vector>

namespace hostsim {

struct camera_view {
    float x = 0, y = 0;          // offset in the camera's image plane, scene units
    float fov_degrees = 60.0f;   // horizontal
};

class camera_tools_host {
public:
    ~camera_tools_host();

    // Loads the full or the partial build from the program's folder.
    bool load(bool partial, std::string *error);
    void unload();
    bool loaded() const { return control_ != nullptr; }
    const camera_tools_control *control() const { return control_; }

    // The host frame that begins now, and the camera it shows (the origin
    // and the default field of view while no stand-in is loaded).
    void begin_frame(uint64_t frame);
    camera_view camera() const;

    // Runs the unloading of a module while the stand-in's thread is held out
    // of every plug-in.
    void while_plugins_held(const std::function<void()> &unload);
    // Closes the libraries of every stand-in ever loaded; after the add-ons.
    void close_libraries();

private:
    const camera_tools_control *control_ = nullptr;
    uint64_t frame_ = 0;
    std::vector<os::module> libraries_;
};

} // namespace hostsim
