// Splits an index range into contiguous blocks and runs them concurrently,
// returning when every block is done. One block per thread, so a caller can
// give each block its own scratch memory.
//
// Two implementations, chosen at build time:
// - OpenMP (the default): the pool threads of the calling thread.
// - Plain std::thread, when DOF_PARALLEL_STD_THREADS is defined. The
//   ThreadSanitizer build uses it because the OpenMP runtime is not
//   instrumented: its barriers are invisible to the sanitizer, which then
//   reports races between loop bodies and the code after the loop that
//   cannot happen. Thread start and join are synchronisation the sanitizer
//   understands, and the loop bodies are the same code in both builds.
//
// Never call this from a library entry point: it may start threads. In the
// plug-in, call it only on threads that end before the module unloads (the
// optimiser's worker): an OpenMP pool belongs to the thread that first ran a
// parallel loop and keeps running runtime code, which unloading the module
// (and with it the runtime) would pull from under it.
#pragma once

#include <cstddef>
#include <type_traits>

namespace dof {

// Caps the number of threads parallel loops use (0: as many as the
// facility offers). For benchmarks that compare one and two threads.
void set_parallel_thread_limit(int threads);

// The number of blocks parallel_for uses for a large range.
int parallel_block_count();

// Ends the calling thread's pool threads and waits until they have exited
// (with OpenMP; the plain-thread build keeps no pool). A thread that ran
// parallel loops calls this last when the module may be unloaded after the
// thread is joined: on Windows the OpenMP runtime is linked into the module
// itself, and pool threads still winding down after their owner ended would
// run code that unloading removed. Later loops on the thread make a new pool.
void release_parallel_threads();

namespace detail {
using block_function = void (*)(void *context, int block, size_t begin, size_t end);
void run_blocks(size_t count, int max_blocks, block_function function, void *context);
} // namespace detail

// Calls body(block, begin, end) for contiguous blocks covering [0, count),
// with block < max_blocks. The body must not throw.
template <class Body>
void parallel_for(size_t count, int max_blocks, Body &&body) {
    using body_type = std::remove_reference_t<Body>;
    auto trampoline = [](void *context, int block, size_t begin, size_t end) {
        (*static_cast<body_type *>(context))(block, begin, end);
    };
    detail::run_blocks(count, max_blocks, trampoline, const_cast<void *>(static_cast<const void *>(&body)));
}

} // namespace dof
