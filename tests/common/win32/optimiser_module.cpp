// A module whose worker threads run parallel loops with the OpenMP runtime
// linked into the module, as in the depth-of-field plug-in: once through the
// pattern optimiser, once with bare loops that end the moment the worker is
// joined. Unloading it right afterwards must leave no thread running its
// code.
#include "float2.hpp"
#include "parallel_for.hpp"
#include "sliced_optimal_transport.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

extern "C" __declspec(dllexport) bool run_optimiser() {
    std::vector<dof::float2> points;
    for (int i = 0; i < 512; ++i) {
        const float radius = std::sqrt((i + 0.5f) / 512.0f), angle = 2.39996323f * float(i);
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    dof::sot_optimizer optimizer;
    optimizer.poll(points, 4);   // starts the first run
    for (int polls = 0; polls < 10000; ++polls) {
        // A delivered result starts a further run, which the optimiser's
        // destructor cancels and joins.
        if (optimizer.poll(points, 4))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The optimiser's worker contract without the optimiser: loops, then the
// release, as the last thing the thread does.
extern "C" __declspec(dllexport) bool run_loops_on_a_worker() {
    std::atomic<size_t> visited{0};
    std::thread worker([&] {
        for (int loop = 0; loop < 50; ++loop)
            dof::parallel_for(64, 2, [&](int, size_t begin, size_t end) { visited += end - begin; });
        dof::release_parallel_threads();
    });
    worker.join();
    return visited == 50 * 64;
}
