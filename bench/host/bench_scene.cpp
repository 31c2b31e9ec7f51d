// Speed of the depth-of-field stand-ins at the simulator's frame size
// (1280 x 720):
//   - the 3-D scene rendered into the back buffer, per frame;
//   - the frame stacker per frame while a session renders (one frame added
//     to the stack and the normalised stack shown), with the effect's
//     default bokeh settings and with none;
//   - a plain copy of the frame (memcpy of its RGBA8 bytes), the reference
//     the stacker is judged by in the same run: goal stacker / copy <= 3;
//   - for scale, the frame into a float stack and back, the memory traffic
//     a stacker over four floats a pixel would have; the effect's 16-bit
//     stack moves half of that.
#include "scene.hpp"
#include "sedrin_stack.hpp"
#include "test_frame.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t width = hostsim::test_frame_width, height = hostsim::test_frame_height;
constexpr size_t pixels = size_t(width) * height;

std::vector<uint8_t> scene_frame() {
    std::vector<uint8_t> frame(pixels * 4);
    hostsim::render_scene({0, 0, 60}, frame.data(), width, height);
    return frame;
}

void scene_render(benchmark::State &state) {
    std::vector<uint8_t> frame(pixels * 4);
    double x = 0;
    for (auto _ : state) {
        hostsim::render_scene({x, 0, 60}, frame.data(), width, height);
        benchmark::DoNotOptimize(frame.data());
        x = x > 1 ? -1 : x + 0.01;
    }
}
BENCHMARK(scene_render)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void plain_copy(benchmark::State &state) {
    const std::vector<uint8_t> frame = scene_frame();
    std::vector<uint8_t> copy(frame.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plain_copy)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// What any stacker over a float stack moves at least: the frame into the
// stack's format and the stack back into the frame (no shifting, no lens).
void float_round_trip(benchmark::State &state) {
    const std::vector<uint8_t> source = scene_frame();
    std::vector<uint8_t> frame(source.size());
    std::vector<float> stack(pixels * 4, 0.0f);
    for (auto _ : state) {
        for (size_t i = 0; i < stack.size(); ++i)
            stack[i] += float(source[i]) * (1.0f / 255.0f);
        for (size_t i = 0; i < stack.size(); ++i)
            frame[i] = uint8_t(std::min(stack[i], 1.0f) * 255.0f + 0.5f);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(float_round_trip)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Arg 1: the effect's default bokeh settings; 0: bokeh off. Timed: exactly
// the effect's per-frame work while a session renders (one frame stacked and
// the stack shown); the host's fresh frame is copied in untimed.
void stacking_pass(benchmark::State &state) {
    const std::vector<uint8_t> source = scene_frame();
    std::vector<uint8_t> frame(source.size());
    std::vector<uint16_t> stack(pixels * 4, 0);
    hostsim::lens_settings lens;
    lens.fov_radians = 1.0471976f;
    lens.focus_delta_ratio = 1.0f / 24;
    if (state.range(0) == 1) {
        lens.bokeh_intensity = 0.7f;
        lens.bokeh_gamma = 0.5f;
        lens.bokeh_color_intensity = 0.5f;
    }
    float total = 0, offset = -0.9f;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(frame.data(), source.data(), source.size());
        state.ResumeTiming();
        const hostsim::frame_view view{frame.data(), width, height};
        const hostsim::stack_sample sample{offset, 0.3f, 1.0f};
        hostsim::stack_and_show(stack.data(), view, lens, sample, hostsim::stack_share(sample.weight, total));
        total += sample.weight;
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        offset = offset > 0.9f ? -0.9f : offset + 0.013f;
    }
}
BENCHMARK(stacking_pass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class recording_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name + "/" + run.run_name.args] =
                    run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    recording_reporter recorded;
    benchmark::RunSpecifiedBenchmarks(&recorded);
    benchmark::Shutdown();
    const double copy = recorded.seconds["plain_copy/"];
    const double plain = recorded.seconds["stacking_pass/0"];
    const double bokeh = recorded.seconds["stacking_pass/1"];
    const double scene = recorded.seconds["scene_render/"];
    if (copy <= 0 || plain <= 0 || bokeh <= 0 || scene <= 0) {
        std::printf("\nSummary skipped: run all benchmarks (no filter) to see it.\n");
        return 0;
    }
    std::printf("\nPer frame at %ux%u\n", width, height);
    std::printf("  %-44s %9.3f ms\n", "scene render", scene * 1e3);
    std::printf("  %-44s %9.3f ms\n", "plain copy of the frame", copy * 1e3);
    std::printf("  %-44s %9.3f ms\n", "stacking pass, bokeh off", plain * 1e3);
    std::printf("  %-44s %9.3f ms\n", "stacking pass, default bokeh", bokeh * 1e3);
    const double ratio = bokeh / copy;
    std::printf("  %-44s %9.2f   (goal <= 3: %s)\n", "stacking pass (default bokeh) / plain copy", ratio,
                ratio <= 3 ? "met" : "NOT MET");
    std::printf("  %-44s %9.2f\n", "stacking pass (bokeh off) / plain copy", plain / copy);
    const double round_trip = recorded.seconds["float_round_trip/"];
    if (round_trip > 0) {
        std::printf("  %-44s %9.3f ms\n", "frame to float stack and back", round_trip * 1e3);
        std::printf("  %-44s %9.2f\n", "stacking pass (default bokeh) / round trip", bokeh / round_trip);
        std::printf("  %-44s %9.2f\n", "stacking pass (bokeh off) / round trip", plain / round_trip);
    }
    return 0;
}
