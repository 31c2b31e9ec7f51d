// A frame of the LUT manager with nothing to do: the frame-tick and
// begin-effects handlers' work on a runtime whose mirrors were all pushed and
// whose texture binding was sent. It must make no host call besides the two
// record lookups and allocate nothing. The shared fake host counts the calls,
// and this program's own operator new counts the allocations; both are
// reported per frame as benchmark counters.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "fake_host.hpp"
#include "runtime_data.hpp"

using namespace luts;

//-----------------------------------------------------------------------------
// Allocation counting
//-----------------------------------------------------------------------------

namespace {
std::atomic<uint64_t> allocations{0};

void *counted_allocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void *operator new(std::size_t size) { return counted_allocation(size); }
void *operator new[](std::size_t size) { return counted_allocation(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return counted_allocation(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept { return operator new(size, tag); }
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete[](void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void *memory, std::size_t) noexcept { std::free(memory); }

namespace {

void idle_frame(benchmark::State &state) {
    fakes::device device;
    fakes::effect_runtime runtime(device, mosaik_effect_file);
    runtime.declare_companion_effect();

    // A runtime as it is after a reload: every mirror found and pushed, the
    // (null) texture binding sent.
    init_runtime(&runtime);
    runtime_data &data = *find_runtime_data(&runtime);
    data.source_atlas.pull_by_name(&runtime, mosaik_effect_file);
    data.atlas_index.pull_by_name(&runtime, mosaik_effect_file);
    data.tile_size.pull_by_name(&runtime, mosaik_effect_file);
    data.tile_amount.pull_by_name(&runtime, mosaik_effect_file);
    push_uniforms(data);

    runtime.clear_counters();
    device.clear_counters();
    const uint64_t allocations_before = allocations.load();
    for (auto _ : state) {
        frame_tick(&runtime);
        begin_effects(&runtime);
    }
    // Taken before the counters are stored: storing them allocates.
    const uint64_t allocated = allocations.load() - allocations_before;
    const double frames = double(state.iterations());
    const size_t record_lookups = runtime.private_data_reads;
    const size_t other_calls = runtime.host_calls - record_lookups + device.host_calls;
    state.counters["host_calls_per_frame"] = double(record_lookups + other_calls) / frames;
    state.counters["record_lookups_per_frame"] = double(record_lookups) / frames;
    state.counters["other_host_calls"] = double(other_calls);
    state.counters["allocations"] = double(allocated);
    if (other_calls != 0 || allocated != 0)
        state.SkipWithError("an idle frame called the host beyond its record lookups or allocated");

    destroy_runtime(&runtime);
}
BENCHMARK(idle_frame);

} // namespace

BENCHMARK_MAIN();
