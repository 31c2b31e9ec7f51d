// The cost of one curve edit as the plug-in pays it: re-solving the edited
// spline and baking the four curves into the 256-texel lookup row. It runs at
// most once per frame per runtime, so it has to stay far below a frame; the
// goal is 50 µs.
#include <array>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "cubic_spline.hpp"
#include "curves_lut.hpp"

using namespace grading;

namespace {

cubic_spline spline_with_nodes(int count) {
    cubic_spline spline(0, 0, 1, 1, false);
    for (int i = 1; i + 1 < count; ++i) {
        const float x = float(i) / float(count - 1);
        spline.add_node(x, x + (i % 2 ? 0.08f : -0.08f));
    }
    spline.rebuild_coefficients();
    return spline;
}

// Drags an interior node back and forth so every iteration is a real edit.
void drag(cubic_spline &spline, int64_t iteration) {
    const size_t idx = spline.nodes.size() / 2;
    const float x = spline.nodes[idx].x;
    spline.move_node(idx, x, iteration % 2 ? 0.3f : 0.7f);
}

void spline_rebuild(benchmark::State &state) {
    cubic_spline spline = spline_with_nodes(int(state.range(0)));
    int64_t iteration = 0;
    for (auto _ : state) {
        drag(spline, iteration++);
        spline.rebuild_coefficients();
        benchmark::DoNotOptimize(spline.coefficients.data());
    }
}
BENCHMARK(spline_rebuild)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

void curves_bake(benchmark::State &state) {
    const cubic_spline rgb = spline_with_nodes(10), r = spline_with_nodes(10),
                       g = spline_with_nodes(10), b = spline_with_nodes(10);
    alignas(16) std::array<uint8_t, curves_lut_bytes> bytes;
    const bool monochrome = state.range(0) != 0;
    for (auto _ : state) {
        bake_curves_lut({rgb, r, g, b}, monochrome, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(curves_bake)->ArgName("monochrome")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole edit: one ten-node curve re-solved, all four curves baked.
void edit_rebuild_and_bake(benchmark::State &state) {
    cubic_spline rgb = spline_with_nodes(10);
    const cubic_spline r = spline_with_nodes(10), g = spline_with_nodes(10),
                       b = spline_with_nodes(10);
    alignas(16) std::array<uint8_t, curves_lut_bytes> bytes;
    int64_t iteration = 0;
    for (auto _ : state) {
        drag(rgb, iteration++);
        rgb.rebuild_coefficients();
        bake_curves_lut({rgb, r, g, b}, false, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["goal_us"] = 50;
}
BENCHMARK(edit_rebuild_and_bake)->Unit(benchmark::kMicrosecond);

} // namespace
