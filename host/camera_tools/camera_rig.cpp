/*
 * Implements the rig's session protocol and records. Each entry point takes the one mutex, appends
 * its record line, then checks for retirement, and only after that changes state, so even refused
 * calls leave a trace. Moves and session ends are not applied at once: schedule queues a pose due
 * at frame_ + latency_, and begin_frame applies every pose that has come due. The private helpers
 * schedule, error and refuse_when_retired take no lock and rely on the caller holding mutex_.
 */
#include "camera_rig.hpp"

#include <utility>

#include <fmt/format.h>

namespace camera_tools {
namespace {

// Records are read by the script now and then; a long run without readers
// keeps the newest lines only.
constexpr size_t max_records = 100000;

void append(std::vector<std::string> &records, std::string line) {
    // Once full, the older half (50000 lines) is dropped in one go, so trimming happens once per
    // 50000 appends rather than on every append.
    if (records.size() >= max_records)
        records.erase(records.begin(), records.begin() + max_records / 2);
    records.push_back(std::move(line));
}

} // namespace

uint8_t camera_rig::start(uint8_t type) {
    std::lock_guard lock(mutex_);
    uint8_t code = 0;
    // The wrong-type error is recorded before the answer is chosen, so it appears even when a code
    // is forced or the rig is retired.
    if (type != 1)
        error(fmt::format("start with session type {} (only 1 is a screenshot session)", type));
    // Order of precedence: retirement, then a forced code, then the type check, then an active
    // session. A forced code never starts a session; for example, forced 2 with type 1 answers 2
    // and the rig stays idle.
    if (refuse_when_retired("IGCS_StartScreenshotSession")) {
        code = 4;
    } else if (forced_result_ != 0) {
        code = uint8_t(forced_result_);
    } else if (type != 1) {
        code = 4;
    } else if (session_active_) {
        code = 3;
    } else {
        session_active_ = true;
    }
    // The line records the answer actually given, e.g. "start 1 3" for a second start during a
    // session.
    append(events_, fmt::format("start {} {}", type, code));
    return code;
}

void camera_rig::end() {
    std::lock_guard lock(mutex_);
    // Recorded before the retirement check. An end outside a session is accepted and still
    // schedules the return to the origin.
    append(events_, "end");
    if (refuse_when_retired("IGCS_EndScreenshotSession"))
        return;
    session_active_ = false;
    // A default pose is the origin, due after the same latency as a move.
    schedule({});
}

void camera_rig::move(float x, float y, float z, bool flag) {
    std::lock_guard lock(mutex_);
    // The move is recorded with its arrival frame even when it is refused below.
    append(moves_, fmt::format("move {} {} {} {} {}", frame_, x, y, z, flag));
    if (refuse_when_retired("IGCS_MoveCameraMultishot"))
        return;
    if (!session_active_)
        error(fmt::format("move without a session at frame {}", frame_));
    else if (z != 0.0f)
        error(fmt::format("move with z {} at frame {} (moves stay in the image plane)", z, frame_));
    else
        schedule({x, y});
}

void camera_rig::panorama() {
    std::lock_guard lock(mutex_);
    // A panorama call leaves only an error line, never a move record.
    error(fmt::format("panorama move at frame {}", frame_));
}

bool camera_rig::refuse_when_retired(const char *entry_point) {
    if (retired_)
        error(fmt::format("{} called after the camera tools were unloaded", entry_point));
    return retired_;
}

void camera_rig::reset() {
    std::lock_guard lock(mutex_);
    frame_ = 0;
    pose_ = {};
    pending_.clear();
    fov_degrees_ = default_fov_degrees;
    forced_result_ = 0;
    latency_ = 1;
    session_active_ = false;
    retired_ = false;
    moves_.clear();
    events_.clear();
}

void camera_rig::retire() {
    std::lock_guard lock(mutex_);
    retired_ = true;
    session_active_ = false;
}

void camera_rig::schedule(camera_pose pose) {
    // With frame 10 and latency 1 the pose is due at 11. With latency 0 it is due at 10, but
    // begin_frame(10) has already run, so it shows at the next begin_frame.
    pending_.push_back({frame_ + latency_, pose});
}

void camera_rig::error(std::string text) {
    append(events_, "error " + std::move(text));
}

void camera_rig::report_error(const char *text) {
    std::lock_guard lock(mutex_);
    error(text);
}

void camera_rig::begin_frame(uint64_t frame) {
    std::lock_guard lock(mutex_);
    frame_ = frame;
    // Several poses due by the same frame are applied in queue order, so only the last one remains
    // visible.
    while (!pending_.empty() && pending_.front().due_frame <= frame) {
        pose_ = pending_.front().pose;
        pending_.pop_front();
    }
}

camera_pose camera_rig::pose() const {
    std::lock_guard lock(mutex_);
    return pose_;
}

void camera_rig::move_directly(float x, float y) {
    std::lock_guard lock(mutex_);
    // Clearing the queue keeps earlier moves or an end's return to the origin from overriding this
    // pose later.
    pending_.clear();
    pose_ = {x, y};
}

float camera_rig::fov_degrees() const {
    std::lock_guard lock(mutex_);
    return fov_degrees_;
}

void camera_rig::set_fov_degrees(float degrees) {
    std::lock_guard lock(mutex_);
    fov_degrees_ = degrees;
}

void camera_rig::force_start_result(int32_t code) {
    std::lock_guard lock(mutex_);
    forced_result_ = code;
}

void camera_rig::set_latency(uint32_t frames) {
    std::lock_guard lock(mutex_);
    latency_ = frames;
}

bool camera_rig::session_active() const {
    std::lock_guard lock(mutex_);
    return session_active_;
}

std::vector<std::string> camera_rig::take_moves() {
    std::lock_guard lock(mutex_);
    // The vector is handed over and replaced by an empty one, so each line is returned exactly
    // once.
    return std::exchange(moves_, {});
}

std::vector<std::string> camera_rig::take_events() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
}

} // namespace camera_tools
