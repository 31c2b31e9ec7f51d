// The simulator's side door into the camera-tools stand-in. The stand-in is
// a plain shared library (not an add-on): besides the four entry points the
// depth-of-field plug-in calls, it exports hostsim_camera_tools_control,
// which hands the simulator this table. Only plain C types cross, so the
// table does not depend on the two sides sharing a standard library.
//
// Threads: every function is called by the simulator's thread (the one that
// runs the script and raises the host events). The stand-in's own thread
// makes every call into the plug-in; the functions that need it (connect,
// set_fov) post the work to it and wait.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Receives one text line of a record (moves, events).
using camera_tools_line_fn = void (*)(void *context, const char *line);

struct camera_tools_control {
    uint32_t version;   // camera_tools_control_version

    // Starts afresh (a camera at its origin, no session, no records, no
    // forced code, latency 1) and allows the stand-in's thread, which starts
    // with the first connect, field-of-view write or stress mode; call after
    // loading.
    void (*start)();
    // Stops and joins the thread and retires the stand-in: from then on
    // every entry point is a protocol error and does nothing. The library
    // stays mapped while plug-ins that may hold its entry points are loaded.
    void (*stop)();

    // The host frame that begins now: moves whose latency has passed take
    // effect, and records made from here on carry this number.
    void (*begin_frame)(uint64_t frame);
    // The camera as it is in the frame begun last: offset in scene units in
    // its image plane (x right, y up) and horizontal field of view in degrees.
    void (*camera)(float *x, float *y, float *fov_degrees);

    // Forces the start result (0 answers normally).
    void (*force_start_result)(int32_t code);
    // Frames between a move's arrival and the frame it shows in (0 or more).
    void (*set_latency)(uint32_t frames);
    // Moves the camera at once, outside any session.
    void (*move_directly)(float x, float y);
    // Sets the field of view and writes it into the connected plug-in's
    // buffer from the stand-in's thread; waits until written.
    void (*set_fov)(float degrees);
    // Finds the plug-in and calls its connect from the stand-in's thread;
    // waits. 1 the plug-in answered true, 0 it answered false, -1 no module
    // exports the plug-in's two functions.
    int32_t (*connect)();
    // Stress mode: the thread reconnects and rewrites the field of view
    // continuously until switched off.
    void (*set_stress)(bool on);

    // Hold the stand-in's thread out of every plug-in (it finishes what it
    // is doing first) while a module is unloaded; release lets it go on.
    void (*hold_plugins)();
    void (*release_plugins)();

    // Records since the previous call: "move FRAME X Y Z FLAG" lines, and
    // "start TYPE CODE" / "end" / "error TEXT" lines.
    void (*take_moves)(camera_tools_line_fn line, void *context);
    void (*take_events)(camera_tools_line_fn line, void *context);
    bool (*session_active)();
};

inline constexpr uint32_t camera_tools_control_version = 1;

using hostsim_camera_tools_control_fn = const camera_tools_control *(*)();

} // extern "C"
