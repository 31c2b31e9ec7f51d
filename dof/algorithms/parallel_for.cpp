#include "parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <system_error>

#if defined(DOF_PARALLEL_STD_THREADS)
#include <thread>
#include <vector>
#else
#include <omp.h>
#endif

namespace dof {

namespace {

std::atomic<int> thread_limit{0};

int available_threads() {
#if defined(DOF_PARALLEL_STD_THREADS)
    return std::max(1, int(std::thread::hardware_concurrency()));
#else
    return std::max(1, omp_get_max_threads());
#endif
}

// Block b of n over [0, count): sizes differ by at most one.
void block_range(size_t count, int blocks, int b, size_t &begin, size_t &end) {
    const size_t base = count / size_t(blocks), extra = count % size_t(blocks);
    begin = size_t(b) * base + std::min(size_t(b), extra);
    end = begin + base + (size_t(b) < extra ? 1 : 0);
}

} // namespace

void set_parallel_thread_limit(int threads) { thread_limit.store(std::max(0, threads)); }

void release_parallel_threads() {
#if !defined(DOF_PARALLEL_STD_THREADS)
    // A hard pause joins the pool threads, unlike the runtime's own clean-up
    // at thread exit, which only tells them to finish.
    omp_pause_resource_all(omp_pause_hard);
#endif
}

int parallel_block_count() {
    const int limit = thread_limit.load();
    const int threads = available_threads();
    return limit > 0 ? std::min(limit, threads) : threads;
}

namespace detail {

void run_blocks(size_t count, int max_blocks, block_function function, void *context) {
    if (count == 0) return;
    const int blocks = int(std::min<size_t>(count, size_t(std::max(1, std::min(max_blocks, parallel_block_count())))));
    if (blocks == 1) {
        function(context, 0, 0, count);
        return;
    }

#if defined(DOF_PARALLEL_STD_THREADS)
    // Blocks whose thread cannot be started run on the caller afterwards,
    // so the loop always completes.
    std::vector<std::thread> threads;
    std::vector<int> inline_blocks{0};
    threads.reserve(size_t(blocks) - 1);
    for (int b = 1; b < blocks; ++b) {
        size_t begin, end;
        block_range(count, blocks, b, begin, end);
        try {
            threads.emplace_back(function, context, b, begin, end);
        } catch (const std::system_error &) {
            inline_blocks.push_back(b);
        }
    }
    for (int b : inline_blocks) {
        size_t begin, end;
        block_range(count, blocks, b, begin, end);
        function(context, b, begin, end);
    }
    for (std::thread &thread : threads) thread.join();
#else
#pragma omp parallel num_threads(blocks)
    {
        // The runtime may grant fewer threads than asked for; the blocks
        // then follow the team size.
        const int team = omp_get_num_threads();
        const int b = omp_get_thread_num();
        size_t begin, end;
        block_range(count, team, b, begin, end);
        if (begin < end) function(context, b, begin, end);
    }
#endif
}

} // namespace detail

} // namespace dof
