#include "sliced_optimal_transport.hpp"

#include "disk_projection.hpp"
#include "parallel_for.hpp"
#include "sot_iteration.hpp"

#include <algorithm>
#include <new>
#include <system_error>

namespace dof {

namespace {

sot_thread_hooks default_hooks() {
    return {
        [](std::function<void()> body) { return std::thread(std::move(body)); },
        [](std::thread &thread) { thread.join(); },
    };
}

} // namespace

sot_optimizer::sot_optimizer() : sot_optimizer(default_hooks()) {}

sot_optimizer::sot_optimizer(sot_thread_hooks hooks) : hooks_(std::move(hooks)) {
    const sot_thread_hooks defaults = default_hooks();
    if (!hooks_.start) hooks_.start = defaults.start;
    if (!hooks_.join) hooks_.join = defaults.join;
}

sot_optimizer::~sot_optimizer() {
    cancel_.exchange(true);
    if (!worker_.joinable()) return;
    try {
        worker_.join();
    } catch (const std::system_error &) {
        // Only a join from the worker itself can fail here; detaching is
        // the one way left that does not end the process.
        worker_.detach();
    }
}

bool sot_optimizer::join_worker() {
    try {
        hooks_.join(worker_);
    } catch (const std::system_error &) {
        return false;
    }
    if (worker_.joinable()) return false; // a join hook that did nothing
    return true;
}

bool sot_optimizer::stop_worker() {
    if (!worker_.joinable()) return true;
    cancel_.exchange(true);
    return join_worker();
}

void sot_optimizer::release_arrays() {
    work_ = {};
    workspace_.release();
    target_ = {};
}

void sot_optimizer::start_worker(size_t iterations) {
    done_.exchange(false);
    try {
        worker_ = hooks_.start([this, iterations] { run(iterations); });
    } catch (const std::system_error &) {
        // No worker: the next poll finds none and tries again.
    }
}

void sot_optimizer::run(size_t iterations) {
    // The target table takes a parallel loop, which must run here and never
    // on the render thread: an OpenMP pool belongs to the thread that
    // started it, and a pool left on the render thread would still be
    // running runtime code when the host unloads the module. It also keeps
    // the table's few milliseconds out of the frame.
    //
    // Whatever way the run ends, its loop threads are gone before the
    // worker is: the module may be unloaded right after the join.
    struct pool_release {
        ~pool_release() { release_parallel_threads(); }
    } release_pool_at_exit;
    try {
        if (!target_ready_) {
            build_target_table(target_);
            target_ready_ = true;
        }
        const sot_arrays arrays = workspace_.arrays(work_, target_);
        for (size_t i = 0; i < iterations; ++i) {
            if (cancel_.load()) return; // cancelled runs never report done
            const auto directions = sot_directions(direction_counter_.load());
            direction_counter_.fetch_add(1);
            sot_iteration(arrays, directions);
        }
    } catch (...) {
        // Nothing in a run allocates except the thread-based parallel loop
        // of the sanitizer build; an exception must not end the process.
        // The points are still a valid pattern, so the run ends as done.
    }
    done_.exchange(true);
}

bool sot_optimizer::poll(std::vector<float2> &points, size_t iterations) {
    const size_t count = points.size();
    if (count == 0) {
        if (!stop_worker()) return false;
        release_arrays();
        return true;
    }

    if (target_.size() != count) {
        // A new request: nothing of the old one survives.
        if (!stop_worker()) return false; // cancel stays set; retried next poll
        cancel_.exchange(false);
        done_.exchange(true);
        try {
            // Sort arrays for every block the parallel loops may use.
            work_ = points;
            workspace_.allocate(count, size_t(parallel_block_count()));
            target_.assign(count, 0.0f);
        } catch (const std::bad_alloc &) {
            release_arrays();
            return false;
        }
        direction_counter_.store(0);
        target_ready_ = false; // built by the worker, see run()
    }

    bool result = done_.load();
    if (result) {
        if (worker_.joinable()) {
            if (!join_worker()) return false;
            std::copy(work_.begin(), work_.end(), points.begin());
        } else {
            result = false;
        }
    }
    if (!worker_.joinable()) start_worker(iterations);
    return result;
}

bool sliced_optimal_transport_mt(std::vector<float2> &points, size_t iterations) {
    // Constructed on first use; its destructor runs at module exit and
    // cancels and joins a running worker before the code goes away.
    static sot_optimizer optimizer;
    return optimizer.poll(points, iterations);
}

} // namespace dof
