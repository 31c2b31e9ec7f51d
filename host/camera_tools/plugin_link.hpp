// The stand-in's own thread, which makes every call into the depth-of-field
// plug-in, as the real camera tools do: it finds the module exporting
// connectFromCameraTools and getDataFromCameraToolsBuffer among the
// process's modules, calls connect, and writes the field of view into the
// plug-in's buffer (degrees, little-endian float at bytes 4..7) with one
// aligned 32-bit store.
//
// Jobs (connect, write the field of view) are posted by the simulator's
// thread, which waits for their result. In stress mode the thread reconnects
// and rewrites the field of view without pause until switched off.
//
// Unloading: the plug-in is looked up afresh for every job, and the module
// stays referenced while the thread is inside it. hold() waits until the
// thread is outside every plug-in and keeps it there until release(), so the
// host can unload a module at any moment.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace camera_tools {

class plugin_link {
public:
    enum class connect_result : int32_t { no_plugin = -1, refused = 0, connected = 1 };

    // fov_degrees gives the value to write; report_error records a fault of
    // the plug-in's side (a buffer the store cannot be made into).
    plugin_link(std::function<float()> fov_degrees, std::function<void(const char *)> report_error)
        : fov_degrees_(std::move(fov_degrees)), report_error_(std::move(report_error)) {}
    ~plugin_link() { stop(); }

    // start() allows the thread, which begins with the first job or stress
    // mode (a stand-in nobody connects costs no thread); stop() joins it.
    void start();
    void stop();

    connect_result connect();
    // Writes the current field of view into the plug-in's buffer, if a
    // plug-in is loaded.
    void write_fov();
    void set_stress(bool on);

    void hold();
    void release();

private:
    enum class job { none, connect, write_fov };
    void run();
    // With mutex_ held: starts the thread if allowed and not running.
    bool ensure_thread();
    connect_result post(job work);
    // One visit of the plug-in: connect and/or write the field of view.
    connect_result visit_plugin(bool call_connect);

    std::function<float()> fov_degrees_;
    std::function<void(const char *)> report_error_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    job job_ = job::none;
    connect_result result_ = connect_result::no_plugin;
    uint64_t jobs_posted_ = 0, jobs_done_ = 0;
    bool stress_ = false, stopping_ = false, running_ = false, allowed_ = false;
    // Taken by the thread for every visit of a plug-in, and by hold().
    std::mutex plugin_mutex_;
};

} // namespace camera_tools
