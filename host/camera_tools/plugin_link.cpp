/*
 * Drives the thread that calls into the plug-in. start only permits the thread; ensure_thread
 * creates it lazily, under mutex_, when the first job or stress mode arrives. The simulator posts
 * one job at a time, numbered by jobs_posted_, and waits until jobs_done_ catches up; run wakes on
 * a job, on stress or on stopping. Each visit holds plugin_mutex_ for its whole length, which is
 * what lets hold() keep the thread out of plug-ins.
 */
#include "plugin_link.hpp"

#include "os.hpp"

#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

namespace camera_tools {
namespace {

using connect_fn = bool (*)();
using buffer_fn = uint8_t *(*)();

constexpr size_t fov_offset = 4;

// One aligned 32-bit store, so a reader on another thread sees either the
// old or the new value, never a mix.
bool store_fov(uint8_t *buffer, float degrees) {
    uint8_t *field = buffer + fov_offset;
    // An unaligned field makes no store at all; the caller reports the error instead.
    if (reinterpret_cast<uintptr_t>(field) % alignof(uint32_t) != 0)
        return false;
    static_assert(std::endian::native == std::endian::little, "the buffer holds a little-endian float");
    // atomic_ref needs the alignment checked above. The release order makes the float's bits
    // visible as one unit.
    std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t *>(field)).store(std::bit_cast<uint32_t>(degrees),
                                                                          std::memory_order_release);
    return true;
}

} // namespace

void plugin_link::start() {
    std::lock_guard lock(mutex_);
    allowed_ = true;
}

bool plugin_link::ensure_thread() {
    // After stop clears allowed_, no thread can start, so post answers no_plugin without waiting.
    if (running_ || !allowed_)
        return running_;
    // A previous stop left stopping_ true, and the new thread would otherwise exit at once.
    stopping_ = false;
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void plugin_link::stop() {
    {
        std::lock_guard lock(mutex_);
        allowed_ = false;
        // Stress is cleared here so that a later start does not resume it.
        stress_ = false;
        if (!running_)
            return;
        stopping_ = true;
    }
    wake_.notify_all();
    // The join happens outside the lock because run needs mutex_ to see stopping_ and return.
    thread_.join();
    std::lock_guard lock(mutex_);
    running_ = false;
    // A job posted but never run is answered, so no caller waits forever.
    jobs_done_ = jobs_posted_;
    done_.notify_all();
}

plugin_link::connect_result plugin_link::connect() {
    return post(job::connect);
}

void plugin_link::write_fov() {
    post(job::write_fov);
}

void plugin_link::set_stress(bool on) {
    {
        std::lock_guard lock(mutex_);
        // Turning stress on while the thread is not allowed does nothing; turning it off always
        // clears the flag.
        if (on && !ensure_thread())
            return;
        stress_ = on;
    }
    wake_.notify_all();
}

void plugin_link::hold() {
    plugin_mutex_.lock();
}

void plugin_link::release() {
    plugin_mutex_.unlock();
}

plugin_link::connect_result plugin_link::post(job work) {
    std::unique_lock lock(mutex_);
    if (!ensure_thread())
        return connect_result::no_plugin;
    // One job at a time: the simulator's thread is the only poster and waits.
    job_ = work;
    // Tickets count posts: the third post waits until jobs_done_ reaches 3, which run or stop
    // provides.
    const uint64_t ticket = ++jobs_posted_;
    wake_.notify_all();
    done_.wait(lock, [&] { return jobs_done_ >= ticket; });
    return result_;
}

void plugin_link::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // In stress mode with no job pending, the predicate stays true, so the loop keeps visiting
        // without pause.
        wake_.wait(lock, [&] { return stopping_ || job_ != job::none || stress_; });
        if (stopping_)
            return;
        // The job is taken before visiting, so a stress pass that starts now counts as this job,
        // and a pass with none counts as nothing.
        const job work = std::exchange(job_, job::none);
        // Unlocked during the visit so that stop and set_stress can change flags while the thread
        // is inside the plug-in.
        lock.unlock();
        // A write_fov job skips connect. Connect jobs and stress passes call connect and then
        // write.
        const connect_result result = visit_plugin(work != job::write_fov);
        lock.lock();
        if (work != job::none) {
            result_ = result;
            ++jobs_done_;
            done_.notify_all();
        }
    }
}

plugin_link::connect_result plugin_link::visit_plugin(bool call_connect) {
    // Held across the whole module scan, so hold() blocks until the visit in progress ends.
    std::lock_guard plugin_lock(plugin_mutex_);
    connect_result result = connect_result::no_plugin;
    // The module stays loaded while visited.
    hostsim::os::visit_process_modules([&](hostsim::os::module module) {
        const auto connect = reinterpret_cast<connect_fn>(hostsim::os::find_symbol(module, "connectFromCameraTools"));
        const auto buffer = reinterpret_cast<buffer_fn>(hostsim::os::find_symbol(module, "getDataFromCameraToolsBuffer"));
        // The result stays no_plugin unless some module exports both functions.
        if (!connect || !buffer)
            return false;
        if (call_connect)
            result = connect() ? connect_result::connected : connect_result::refused;
        else
            result = connect_result::refused;
        // The field of view is written on every visit that finds the plug-in, connect jobs
        // included.
        uint8_t *data = buffer();
        if (!data)
            report_error_("the plug-in's camera buffer is null");
        else if (!store_fov(data, fov_degrees_()))
            report_error_("the plug-in's camera buffer has its field of view at an unaligned address");
        return true;
    });
    return result;
}

} // namespace camera_tools
