// Speed and quality of the aperture-pattern optimiser and the built-in point
// set, each printed with the ratio it is judged by.
//
// Speed, at N = 131072 points and 80 directions per iteration:
//   - the iteration against the baseline (the iteration before its
//     speed-up, baseline_sot_iteration.cpp) in the same run: at least 1.8
//     times faster on two threads, 1.5 times on one; every point the same
//     to the bit on three inputs; less working memory.
//   - memory-copy bandwidth and a compute-bound calibration loop on one and
//     two threads. The second core of a small machine is often busy with
//     other work; two-thread figures count only when the calibration loop
//     runs at least 1.85 times as fast on two threads.
//   - one optimiser iteration on two threads, against the bytes it must move
//     (8656 per point) at the two-thread copy bandwidth: at most 1.15 times.
//   - the same iteration with a comparison sort on one thread: at least 6.5
//     times slower.
//   - nanoseconds per point per direction on two threads: at most 5.
// Quality, sliced Wasserstein-2 distance to the uniform disk over 2048
// directions:
//   - 512 iterations at N = 1024 (median of 5 random starts) against a
//     golden-angle spiral (no worse) and uniform random points (6 times
//     better, median of 5 seeds);
//   - every power-of-two prefix of the built-in set from 256 to 131072
//     against a golden-angle spiral of the same size on the same 12-bit grid:
//     at most 1.5 times.
#include "baseline_sot_iteration.hpp"
#include "disk_projection.hpp"
#include "parallel_for.hpp"
#include "point_set.hpp"
#include "sliced_wasserstein.hpp"
#include "sot_iteration.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using dof::float2;
using dof::keyed_pair;

constexpr size_t sot_points = 131072;
constexpr double bytes_per_point_iteration = 8656.0;

std::vector<float2> random_disk_points(size_t n, uint32_t seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::vector<float2> points;
    while (points.size() < n) {
        const float2 p{coordinate(engine), coordinate(engine)};
        if (p.x * p.x + p.y * p.y <= 1.0f) points.push_back(p);
    }
    return points;
}

std::vector<float2> golden_spiral(size_t n, bool quantised) {
    std::vector<float2> points(n);
    const double golden_angle = std::numbers::pi * (3.0 - std::sqrt(5.0));
    for (size_t i = 0; i < n; ++i) {
        const double r = std::sqrt((double(i) + 0.5) / double(n)), a = double(i) * golden_angle;
        float2 p{float(r * std::cos(a)), float(r * std::sin(a))};
        if (quantised)
            p = {dof::decode_coordinate(dof::encode_coordinate(p.x)), dof::decode_coordinate(dof::encode_coordinate(p.y))};
        points[i] = p;
    }
    return points;
}

size_t sort_blocks() { return size_t(std::max(2, dof::parallel_block_count())); }

// The arrays of one optimisation, allocated once as the plug-in does.
struct optimisation {
    std::vector<float2> points;
    std::vector<float> target;
    dof::sot_workspace workspace;
    uint32_t counter = 0;

    explicit optimisation(std::vector<float2> start) : points(std::move(start)), target(points.size()) {
        workspace.allocate(points.size(), sort_blocks());
        dof::build_target_table(target);
    }
    void iterate(const dof::sot_options &options = {}) {
        dof::sot_iteration(workspace.arrays(points, target), dof::sot_directions(counter++), options);
    }
    size_t working_bytes() const { return workspace.bytes(); }
};

// The same with the iteration before its speed-up, the baseline.
struct baseline_optimisation {
    std::vector<float2> points;
    std::vector<float> target;
    std::vector<keyed_pair> keys, scratch;
    std::vector<float> displacement;
    uint32_t counter = 0;

    explicit baseline_optimisation(std::vector<float2> start)
        : points(std::move(start)), target(points.size()), keys(points.size() * sort_blocks()),
          scratch(points.size() * sort_blocks()), displacement(points.size() * dof::sot_direction_count) {
        dof::build_target_table(target);
    }
    void iterate(const dof::sot_options &options = {}) {
        baseline::sot_iteration({points, target, keys, displacement, scratch}, dof::sot_directions(counter++), options);
    }
    size_t working_bytes() const {
        return (keys.size() + scratch.size()) * sizeof(keyed_pair) + displacement.size() * sizeof(float);
    }
};

void comparison_sort(std::span<keyed_pair> pairs, std::span<keyed_pair>) {
    std::sort(pairs.begin(), pairs.end(), [](const keyed_pair &a, const keyed_pair &b) { return a.key < b.key; });
}

struct thread_limit {
    explicit thread_limit(int n) { dof::set_parallel_thread_limit(n); }
    ~thread_limit() { dof::set_parallel_thread_limit(0); }
};

//-----------------------------------------------------------------------------
// Calibration
//-----------------------------------------------------------------------------

void memory_copy(benchmark::State &state) {
    const int threads = int(state.range(0));
    constexpr size_t bytes = size_t(256) << 20; // far beyond the caches
    std::vector<char> source(bytes, 1), destination(bytes, 0);
    thread_limit limit(threads);
    for (auto _ : state) {
        dof::parallel_for(bytes, threads, [&](int, size_t begin, size_t end) {
            std::memcpy(destination.data() + begin, source.data() + begin, end - begin);
        });
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(memory_copy)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A dependent chain of multiply-adds per thread: no memory traffic, so two
// threads run it twice as fast unless the second core is busy.
void compute_loop(benchmark::State &state) {
    const int threads = int(state.range(0));
    constexpr uint64_t steps = 20'000'000;
    thread_limit limit(threads);
    for (auto _ : state) {
        double results[8] = {};
        dof::parallel_for(size_t(threads), threads, [&](int block, size_t, size_t) {
            double x = 1.0 + block;
            for (uint64_t i = 0; i < steps; ++i) x = x * 0.999999 + 0.5;
            results[block] = x;
        });
        benchmark::DoNotOptimize(results);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(steps) * threads);
}
BENCHMARK(compute_loop)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

//-----------------------------------------------------------------------------
// One optimiser iteration
//-----------------------------------------------------------------------------

void sot_iteration_radix(benchmark::State &state) {
    thread_limit limit(int(state.range(0)));
    optimisation run(random_disk_points(sot_points, 1));
    for (auto _ : state) run.iterate();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sot_points * dof::sot_direction_count));
}
BENCHMARK(sot_iteration_radix)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void sot_iteration_baseline(benchmark::State &state) {
    thread_limit limit(int(state.range(0)));
    baseline_optimisation run(random_disk_points(sot_points, 1));
    for (auto _ : state) run.iterate();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sot_points * dof::sot_direction_count));
}
BENCHMARK(sot_iteration_baseline)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void sot_iteration_comparison(benchmark::State &state) {
    thread_limit limit(int(state.range(0)));
    optimisation run(random_disk_points(sot_points, 1));
    dof::sot_options options;
    options.sort = comparison_sort;
    for (auto _ : state) run.iterate(options);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sot_points * dof::sot_direction_count));
}
BENCHMARK(sot_iteration_comparison)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

//-----------------------------------------------------------------------------
// Summary
//-----------------------------------------------------------------------------

// Keeps every run's seconds per iteration by name, and prints as usual.
class recording_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    std::map<std::string, double> bytes_per_second;

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            seconds[name] = run.real_accumulated_time / double(run.iterations);
            const auto bytes = run.counters.find("bytes_per_second");
            if (bytes != run.counters.end()) bytes_per_second[name] = bytes->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

struct goal_printer {
    bool all_met = true;

    void figure(const char *what, double value, const char *unit) { std::printf("  %-58s %12.4g %s\n", what, value, unit); }
    // Prints a ratio and whether it meets its bound; counted = false marks a
    // figure that does not count on this run.
    void ratio(const char *what, double value, const char *relation, double bound, bool counted = true) {
        const bool met = relation[0] == '<' ? value <= bound : value >= bound;
        const char *verdict = !counted ? (met ? "met, not counted" : "not met, not counted") : met ? "met" : "NOT MET";
        std::printf("  %-58s %12.3f  (goal %s %.2f: %s)\n", what, value, relation, bound, verdict);
        if (counted && !met) all_met = false;
    }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void print_speed(recording_reporter &recorded, goal_printer &goals) {
    const double copy_1 = recorded.bytes_per_second["memory_copy/1"];
    const double copy_2 = recorded.bytes_per_second["memory_copy/2"];
    const double compute_1 = recorded.seconds["compute_loop/1"];
    const double compute_2 = recorded.seconds["compute_loop/2"];
    const double radix_1 = recorded.seconds["sot_iteration_radix/1"];
    const double radix_2 = recorded.seconds["sot_iteration_radix/2"];
    const double comparison_1 = recorded.seconds["sot_iteration_comparison/1"];
    const double baseline_1 = recorded.seconds["sot_iteration_baseline/1"];
    const double baseline_2 = recorded.seconds["sot_iteration_baseline/2"];
    if (copy_1 <= 0 || copy_2 <= 0 || compute_1 <= 0 || compute_2 <= 0 || radix_1 <= 0 || radix_2 <= 0 ||
        comparison_1 <= 0 || baseline_1 <= 0 || baseline_2 <= 0) {
        std::printf("\nSpeed summary skipped: run all benchmarks (no filter) to see it.\n");
        return;
    }

    const double scaling = 2.0 * compute_1 / compute_2; // two threads do twice the work
    const bool two_threads_count = scaling >= 1.85;
    const double budget = bytes_per_point_iteration * double(sot_points) / copy_2;
    const double per_point_direction = radix_2 / double(sot_points * dof::sot_direction_count) * 1e9;

    std::printf("\nSpeed at N = %zu, %zu directions per iteration\n", sot_points, dof::sot_direction_count);
    goals.figure("memory-copy bandwidth, one thread", copy_1 / 1e9, "GB/s");
    goals.figure("memory-copy bandwidth, two threads", copy_2 / 1e9, "GB/s");
    goals.figure("calibration loop, one thread", compute_1 * 1e3, "ms");
    goals.figure("calibration loop, two threads (twice the work)", compute_2 * 1e3, "ms");
    std::printf("  %-58s %12.3f  (%s)\n", "calibration scaling on two threads", scaling,
                two_threads_count ? "at least 1.85: two-thread figures count"
                                  : "below 1.85: second core busy, two-thread figures do not count");
    goals.figure("bandwidth budget of one iteration (8656 B/point)", budget * 1e3, "ms");
    goals.figure("iteration, radix sort, one thread", radix_1 * 1e3, "ms");
    goals.figure("iteration, radix sort, two threads", radix_2 * 1e3, "ms");
    goals.figure("iteration, comparison sort, one thread", comparison_1 * 1e3, "ms");
    goals.ratio("two-thread iteration / bandwidth budget", radix_2 / budget, "<=", 1.15, two_threads_count);
    goals.ratio("comparison sort (1 thread) / radix sort (2 threads)", comparison_1 / radix_2, ">=", 6.5,
                two_threads_count);
    goals.ratio("ns per point per direction, two threads", per_point_direction, "<=", 5.0, two_threads_count);
    goals.figure("parallel speed-up of the iteration", radix_1 / radix_2, "x");
    goals.figure("baseline iteration, one thread", baseline_1 * 1e3, "ms");
    goals.figure("baseline iteration, two threads", baseline_2 * 1e3, "ms");
    goals.ratio("speed-up over the baseline, two threads", baseline_2 / radix_2, ">=", 1.8, two_threads_count);
    goals.ratio("speed-up over the baseline, one thread", baseline_1 / radix_1, ">=", 1.5);
    goals.figure("ns per point per direction, baseline, two threads",
                 baseline_2 / double(sot_points * dof::sot_direction_count) * 1e9, "ns");
}

// The optimiser's working memory at N = 131072 (the arrays beside the
// points and the target), with sort arrays for two blocks.
void print_memory(goal_printer &goals) {
    const std::vector<float2> start(sot_points, float2{0, 0});
    const optimisation current(start);
    const baseline_optimisation before(start);
    std::printf("\nWorking memory at N = %zu, sort arrays for %zu blocks\n", sot_points, sort_blocks());
    goals.figure("current iteration", double(current.working_bytes()) / double(1 << 20), "MiB");
    goals.figure("baseline iteration", double(before.working_bytes()) / double(1 << 20), "MiB");
    goals.ratio("current / baseline", double(current.working_bytes()) / double(before.working_bytes()), "<=", 1.0);
}

// Random disk points snapped to a coarse grid: many points share a
// position, so many projections are equal and only the stable order of
// equal keys decides their ranks.
std::vector<float2> coarse_grid_points(size_t n) {
    std::vector<float2> points = random_disk_points(n, 7);
    for (float2 &p : points) p = {std::round(p.x * 16.0f) / 16.0f, std::round(p.y * 16.0f) / 16.0f};
    return points;
}

std::vector<float2> built_in_points(size_t n) {
    std::ifstream file(DOF_POINT_SET_FILE, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    dof::point_set set;
    set.assign(bytes);
    std::vector<float2> points;
    set.append_prefix(std::min(n, set.size()), points);
    return points;
}

bool bitwise_equal(const std::vector<float2> &a, const std::vector<float2> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float2)) == 0;
}

// Every point of the current iteration against the baseline's, after a few
// iterations, on three inputs and on one and two threads.
void print_identity(goal_printer &goals) {
    constexpr int iterations = 4;
    std::printf("\nCurrent iteration against the baseline, %d iterations at N = %zu\n", iterations, sot_points);
    const struct {
        const char *name;
        std::vector<float2> points;
    } inputs[] = {{"random disk points", random_disk_points(sot_points, 3)},
                  {"coarse grid (many equal keys)", coarse_grid_points(sot_points)},
                  {"built-in point set", built_in_points(sot_points)}};
    for (const auto &input : inputs)
        for (const int threads : {1, 2}) {
            thread_limit limit(threads);
            optimisation current(input.points);
            baseline_optimisation before(input.points);
            for (int i = 0; i < iterations; ++i) {
                current.iterate();
                before.iterate();
            }
            const bool same = bitwise_equal(current.points, before.points) && current.points.size() == sot_points;
            char what[96];
            std::snprintf(what, sizeof(what), "%s, %d thread%s", input.name, threads, threads == 1 ? "" : "s");
            std::printf("  %-58s %12s  (goal: bit-identical: %s)\n", what, same ? "identical" : "DIFFERENT",
                        same ? "met" : "NOT MET");
            if (!same) goals.all_met = false;
        }
}

void print_quality(goal_printer &goals) {
    constexpr size_t directions = 2048;
    std::printf("\nQuality: sliced Wasserstein-2 distance to the uniform disk, %zu directions\n", directions);

    // 512 iterations at N = 1024 from random starts.
    std::vector<double> optimised, random;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        const std::vector<float2> start = random_disk_points(1024, seed);
        random.push_back(dof::sliced_wasserstein_to_disk(start, directions));
        optimisation run(start);
        for (int i = 0; i < 512; ++i) run.iterate();
        optimised.push_back(dof::sliced_wasserstein_to_disk(run.points, directions));
    }
    const double spiral = dof::sliced_wasserstein_to_disk(golden_spiral(1024, false), directions);
    const double optimised_median = median(optimised), random_median = median(random);
    goals.figure("N = 1024, 512 iterations (median of 5 random starts)", optimised_median, "");
    goals.figure("N = 1024, golden-angle spiral", spiral, "");
    goals.figure("N = 1024, uniform random points (median of 5 seeds)", random_median, "");
    goals.ratio("optimised / spiral", optimised_median / spiral, "<=", 1.0);
    goals.ratio("random / optimised", random_median / optimised_median, ">=", 6.0);

    // Every power-of-two prefix of the built-in set.
    std::ifstream file(DOF_POINT_SET_FILE, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    dof::point_set set;
    set.assign(bytes);
    if (set.size() != dof::point_set_capacity) {
        std::printf("  built-in set missing or short (%zu points): %s\n", set.size(), DOF_POINT_SET_FILE);
        goals.all_met = false;
        return;
    }
    std::printf("  %-8s %12s %12s %8s\n", "prefix", "built-in", "spiral", "ratio");
    double worst = 0.0;
    for (size_t n = 256; n <= dof::point_set_capacity; n *= 2) {
        std::vector<float2> prefix;
        set.append_prefix(n, prefix);
        const double ours = dof::sliced_wasserstein_to_disk(prefix, directions);
        const double reference = dof::sliced_wasserstein_to_disk(golden_spiral(n, true), directions);
        std::printf("  %-8zu %12.4e %12.4e %8.3f\n", n, ours, reference, ours / reference);
        worst = std::max(worst, ours / reference);
    }
    goals.ratio("worst prefix / quantised spiral", worst, "<=", 1.5);
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    recording_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    goal_printer goals;
    print_speed(reporter, goals);
    print_memory(goals);
    print_identity(goals);
    print_quality(goals);
    std::printf("\n%s\n", goals.all_met ? "All counted goals met." : "Some counted goals NOT met.");
    return goals.all_met ? 0 : 1;
}
