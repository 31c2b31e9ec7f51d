// The camera the stand-in controls and the record of what was asked of it.
//
// Session protocol as the stand-in enforces it:
//   start(type)  answers the forced code when one is set; otherwise 3 while a
//                session is active, and 0 (session starts) for type 1.
//                Another type is a protocol error (forced code or not),
//                answered with 4 unless a code is forced.
//   move(x,y,z,flag)  within a session, sets the camera's offset in its
//                image plane; it shows `latency` frames after the frame in
//                which it arrived. Outside a session, or with z != 0, it is a
//                protocol error and the camera stays.
//   panorama     never part of the protocol: always an error.
//   end          ends the session; the camera returns to its origin (with
//                the same latency as a move).
// A retired rig (the stand-in was unloaded) answers every entry point as a
// protocol error and does nothing else; start answers 4.
// Every call is recorded with the frame in which it arrived.
//
// The entry points may be called from any thread; one mutex guards the rig.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace camera_tools {

struct camera_pose {
    float x = 0, y = 0;
};

class camera_rig {
public:
    static constexpr float default_fov_degrees = 60.0f;

    uint8_t start(uint8_t type);
    void end();
    void move(float x, float y, float z, bool flag);
    void panorama();

    // Back to the state after loading: camera at the origin, default field
    // of view, latency 1, no session, forced code or records.
    void reset();
    void retire();

    void begin_frame(uint64_t frame);
    camera_pose pose() const;
    void move_directly(float x, float y);
    float fov_degrees() const;
    void set_fov_degrees(float degrees);
    void force_start_result(int32_t code);
    void set_latency(uint32_t frames);
    bool session_active() const;
    // A protocol error found outside the entry points (the plug-in's buffer).
    void report_error(const char *text);

    std::vector<std::string> take_moves();
    std::vector<std::string> take_events();

private:
    struct pending_pose {
        uint64_t due_frame;
        camera_pose pose;
    };
    void schedule(camera_pose pose);
    void error(std::string text);
    // True (after recording the error) when the rig is retired.
    bool refuse_when_retired(const char *entry_point);

    mutable std::mutex mutex_;
    uint64_t frame_ = 0;
    camera_pose pose_;
    std::deque<pending_pose> pending_;
    float fov_degrees_ = default_fov_degrees;
    int32_t forced_result_ = 0;
    uint32_t latency_ = 1;
    bool session_active_ = false;
    bool retired_ = false;
    std::vector<std::string> moves_, events_;
};

} // namespace camera_tools
