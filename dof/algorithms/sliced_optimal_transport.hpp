// Background optimisation of an aperture pattern by sliced optimal transport
// towards the uniform unit disk, polled once per window frame.
//
// Call flow (render thread):
//   poll(points of size N)     new N: cancel and join any run, copy points,
//                              start a run (which first builds the target
//                              table); false
//   poll(...)                  run still going: false
//   poll(...)                  run finished: join it, copy the result into
//                              points, start a further run from it; true
// A poll with the same N never looks at the caller's points again: it goes
// on from the last result. A poll with another N throws the old run away.
//
// Threads: the render thread polls; one worker thread per run executes
// `iterations` iterations, each with two parallel loops. They share only the
// cancel and done flags while a run is going; the render thread touches the
// arrays only when no worker exists (before the start, after the join).
#pragma once

#include "float2.hpp"
#include "sot_iteration.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace dof {

// How the optimiser starts and joins its worker. The defaults construct and
// join a std::thread; tests replace them to simulate failures. Both may
// throw std::system_error.
struct sot_thread_hooks {
    std::function<std::thread(std::function<void()>)> start;
    std::function<void(std::thread &)> join;
};

class sot_optimizer {
public:
    sot_optimizer();
    explicit sot_optimizer(sot_thread_hooks hooks);
    // Cancels a running worker and waits for it (at most one iteration).
    ~sot_optimizer();

    sot_optimizer(const sot_optimizer &) = delete;
    sot_optimizer &operator=(const sot_optimizer &) = delete;

    // See the call flow above. True when a finished result has just been
    // copied into points. A worker that cannot be started or joined makes
    // the poll return false and leaves points alone; a later poll tries
    // again. An empty request stops any run and returns true (nothing to
    // optimise).
    bool poll(std::vector<float2> &points, size_t iterations);

    // The N of the current request (0 before the first).
    size_t request_size() const { return target_.size(); }

    // Iterations started since the current request began.
    uint32_t iterations_started() const { return direction_counter_.load(); }

private:
    bool stop_worker();
    bool join_worker();
    void start_worker(size_t iterations);
    void run(size_t iterations);
    void release_arrays();

    sot_thread_hooks hooks_;
    std::vector<float2> work_;
    sot_workspace workspace_;
    std::vector<float> target_;
    bool target_ready_ = false;   // target_ holds the table for its size
    // Written by the worker during a run, by the render thread otherwise;
    // atomic only so tests may read it while a run is going.
    std::atomic<uint32_t> direction_counter_{0};
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{true};
};

// The plug-in's optimiser: one process-wide sot_optimizer, created on first
// use, cancelled and joined at module exit.
bool sliced_optimal_transport_mt(std::vector<float2> &points, size_t iterations);

} // namespace dof
