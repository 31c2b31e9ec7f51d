// The grading plug-in's per-frame work on the render thread, driven through
// its runtime record with an in-process effect runtime and device:
//
//   frame_nothing_dirty     begin-effects push pass + finish-effects read-back
//                           with no edit: must make no uniform lookup, no
//                           configuration read and no heap allocation
//   frame_one_slider_edit   the same with one scalar edited per frame
//   frame_one_curve_edit    the same with one curve node dragged per frame
//                           (push, re-solve, bake, upload)
//
// Counters per iteration: uniform_lookups, config_reads, allocations. This
// program exports the host functions itself (configuration and log), so the
// plug-in base finds it as the host and its configuration reads are counted.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "counting_new.hpp"

#include "fake_host.hpp"
#include "grading_runtime_state.hpp"
#include "host/export.hpp"

using namespace grading;

namespace {

std::atomic<size_t> config_reads{0};

} // namespace


extern "C" {
MODULE_EXPORT bool ReShadeRegisterAddon(void *, uint32_t) { return true; }
MODULE_EXPORT void ReShadeUnregisterAddon(void *) {}
MODULE_EXPORT void ReShadeLogMessage(void *, int, const char *) {}
// "AutoSavePreset" is 0: the plug-in reads it but does not save.
MODULE_EXPORT bool ReShadeGetConfigValue(void *, rs::effect_runtime *, const char *, const char *, char *value,
                                           size_t *size) {
    config_reads.fetch_add(1, std::memory_order_relaxed);
    if (value == nullptr || *size < 2) {
        *size = 2;
        return false;
    }
    value[0] = '0';
    value[1] = '\0';
    *size = 1;
    return true;
}
}

namespace {

// One runtime with the whole companion effect, past its first frame (which
// writes everything back once).
struct settled_runtime {
    fakes::device device;
    fakes::effect_runtime effect{device, kelvane_effect_file};
    std::unique_ptr<grading_runtime_state> state = make_state();

    std::unique_ptr<grading_runtime_state> make_state() {
        effect.declare_companion_effect();
        auto record = std::make_unique<grading_runtime_state>(&effect);
        for (int frame = 0; frame < 3; ++frame)
            run_frame(*record);
        return record;
    }

    void run_frame(grading_runtime_state &record) {
        record.write_all_to_runtime();
        record.histogram_readback->update(&effect);
    }
};

template <typename Edit>
void measure_frames(benchmark::State &bench, Edit edit) {
    settled_runtime runtime;
    runtime.effect.clear_counters();
    const size_t allocations_before = heap_allocations.load(), config_before = config_reads.load();
    int64_t frame = 0;
    for (auto _ : bench) {
        edit(*runtime.state, frame++);
        runtime.run_frame(*runtime.state);
    }
    // Taken before the counters are stored: storing them allocates.
    const size_t frame_allocations = heap_allocations.load() - allocations_before;
    const size_t frame_config_reads = config_reads.load() - config_before;
    const double frames = double(bench.iterations());
    bench.counters["uniform_lookups"] = double(runtime.effect.uniform_lookups) / frames;
    bench.counters["config_reads"] = double(frame_config_reads) / frames;
    bench.counters["allocations"] = double(frame_allocations) / frames;
}

void frame_nothing_dirty(benchmark::State &bench) {
    measure_frames(bench, [](grading_runtime_state &, int64_t) {});
}
BENCHMARK(frame_nothing_dirty)->Unit(benchmark::kMicrosecond);

void frame_one_slider_edit(benchmark::State &bench) {
    measure_frames(bench, [](grading_runtime_state &state, int64_t frame) {
        state.exposure.values[0] = frame % 2 ? 0.25f : -0.25f;
        state.exposure.dirty = true;
    });
}
BENCHMARK(frame_one_slider_edit)->Unit(benchmark::kMicrosecond);

void frame_one_curve_edit(benchmark::State &bench) {
    measure_frames(bench, [](grading_runtime_state &state, int64_t frame) {
        spline_mirror &curve = state.curve_rgb;
        if (curve.spline.nodes.size() < 3) {
            curve.add_node(0.5f, 0.5f);
            curve.rebuild();
        }
        curve.move_node(1, 0.5f, frame % 2 ? 0.4f : 0.6f);
        curve.rebuild();
    });
}
BENCHMARK(frame_one_curve_edit)->Unit(benchmark::kMicrosecond);

} // namespace
