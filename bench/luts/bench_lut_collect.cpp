// Collecting a LUT library reads image headers only; decoding is left for the
// moment an atlas is selected. This measures both on the same folder of 1000
// generated 32^3 strips and prints how many times faster collection is.
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "lut_image.hpp"
#include "lut_library.hpp"
#include "sample_luts.hpp"

using namespace luts;

namespace {

constexpr int image_count = 1000;

// Makes a folder in the temp directory with a random number in its name and fills it with
// image_count PNGs; the destructor deletes the folder and everything in it.
struct generated_folder {
    std::filesystem::path path;
    std::vector<std::filesystem::path> images;

    generated_folder() {
        path = std::filesystem::temp_directory_path() / ("bench_luts_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
        const sample_luts::colour_transform looks[] = {sample_luts::neutral, sample_luts::warm, sample_luts::cold,
                                                       sample_luts::sepia,   sample_luts::vivid, sample_luts::faded,
                                                       sample_luts::teal_orange, sample_luts::bleach_bypass};
        // Each of the eight looks is encoded once, and those eight byte buffers are reused for all
        // 1000 files, so only eight encodes happen during setup.
        std::vector<std::vector<uint8_t>> encoded;
        for (sample_luts::colour_transform look : looks) {
            const sample_luts::colour_transform row[] = {look};
            encoded.push_back(sample_luts::encode_png(sample_luts::make_atlas(32, row, 4)));
        }
        // Files are named lut_0000.png to lut_0999.png and take the looks in turn: file 9 gets
        // encoded[9 % 8] = encoded[1], the warm look.
        for (int i = 0; i < image_count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "lut_%04d.png", i);
            images.push_back(path / name);
            sample_luts::write_file(images.back(), encoded[size_t(i) % encoded.size()]);
        }
    }
    // Uses the error_code overload so that a failed removal does not throw from the destructor.
    ~generated_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A function-local static, so the folder is generated on the first call only and removed when the
// program exits.
generated_folder &folder() {
    static generated_folder instance;
    return instance;
}

void collect_headers_only(benchmark::State &state) {
    const metadata_table no_metadata;
    lut_library library;
    for (auto _ : state) {
        lut_messages messages;
        collect_luts(folder().path, library, no_metadata, messages);
        benchmark::DoNotOptimize(library.data());
    }
    // Checks the library after the timed loop: it must hold exactly image_count entries, and the
    // first entry must have texture_ready set.
    if (library.size() != image_count || !library.front()->texture_ready)
        state.SkipWithError("collection did not read every image");
    // Reports items processed so the output shows images per second.
    state.SetItemsProcessed(state.iterations() * image_count);
}
BENCHMARK(collect_headers_only)->Unit(benchmark::kMillisecond);

void decode_every_image(benchmark::State &state) {
    for (auto _ : state) {
        for (const auto &image : folder().images) {
            const decoded_lut_image decoded = decode_lut_image(image);
            // On the first image that fails to decode, the run is marked with an error and the
            // benchmark returns.
            if (!decoded.rgba) {
                state.SkipWithError("an image did not decode");
                return;
            }
            benchmark::DoNotOptimize(decoded.rgba.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * image_count);
}
BENCHMARK(decode_every_image)->Unit(benchmark::kMillisecond);

// Keeps the per-iteration real time of each benchmark for the summary line.
class recording_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> milliseconds;

    // Keeps only iteration runs without errors, keyed by function name, with the adjusted real
    // time in the unit each benchmark set, which here is milliseconds.
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Generates the folder before any benchmark runs, so writing the files is not counted in the
    // first benchmark's time.
    folder();   // generate before timing
    recording_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto collect = reporter.milliseconds.find("collect_headers_only");
    const auto decode = reporter.milliseconds.find("decode_every_image");
    // Prints the ratio only when both benchmarks ran and collection took a nonzero time; for
    // example, decode 250 ms and collect 5 ms prints 50.0x.
    if (collect != reporter.milliseconds.end() && decode != reporter.milliseconds.end() && collect->second > 0) {
        std::printf("LUT library of %d images: collect (headers only) %.2f ms, decode %.2f ms, ratio %.1fx\n",
                    image_count, collect->second, decode->second, decode->second / collect->second);
    }
    return 0;
}
