// The optimiser iteration as it was before the current one, kept as the
// benchmark's baseline: every point of the current iteration must equal this
// one's to the bit, and the current one must be faster. Four 8-bit radix
// passes per direction and an 80 x N array of wanted moves, summed after
// all directions.
#include "baseline_sot_iteration.hpp"

#include "cpu_dispatch.hpp"
#include "parallel_for.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace baseline {

using dof::float2;
using dof::keyed_pair;
using dof::parallel_block_count;
using dof::parallel_for;
using dof::radix_key;
using dof::radix_value;
using dof::sot_options;

namespace {

// Counts of each key byte's values over the pairs to be sorted. Callers that
// write the pairs themselves count while they write, which saves a read.
struct byte_histograms {
    uint64_t counts[4][256];

    void clear() { std::memset(counts, 0, sizeof(counts)); }
    void add(uint32_t key) {
        ++counts[0][key & 0xFFu];
        ++counts[1][(key >> 8) & 0xFFu];
        ++counts[2][(key >> 16) & 0xFFu];
        ++counts[3][key >> 24];
    }
};


// Moves every pair from source to its place in destination by one key byte;
// offsets holds the exclusive prefix sums of that byte's counts and is
// consumed. Scanning the source in order keeps equal bytes in order, which
// is what makes the whole sort stable.
inline void scatter_by_byte(const keyed_pair *source, keyed_pair *destination, size_t count, unsigned shift,
                            uint64_t offsets[256]) {
    for (size_t i = 0; i < count; ++i) destination[offsets[(source[i].key >> shift) & 0xFFu]++] = source[i];
}

inline void counts_to_offsets(byte_histograms &histograms) {
    for (auto &histogram : histograms.counts) {
        uint64_t sum = 0;
        for (uint64_t &bucket : histogram) {
            const uint64_t n = bucket;
            bucket = sum;
            sum += n;
        }
    }
}


// Sorts the pairs counted in histograms (consumed) and hands each pair with
// its final rank to place(rank, value, index) during the last pass, instead
// of writing it back: a caller that only needs each pair's rank saves a
// write and a read of the whole array. The arrays are left in an
// unspecified order.
template <class Place>
void sort_by_bytes_ranked(std::span<keyed_pair> pairs, std::span<keyed_pair> scratch, byte_histograms &histograms,
                       Place &&place) {
        const size_t count = pairs.size();
    counts_to_offsets(histograms);
    keyed_pair *array = pairs.data();
    keyed_pair *temporary = scratch.data();
    scatter_by_byte(array, temporary, count, 0, histograms.counts[0]);
    scatter_by_byte(temporary, array, count, 8, histograms.counts[1]);
    scatter_by_byte(array, temporary, count, 16, histograms.counts[2]);
    uint64_t *offsets = histograms.counts[3];
    for (size_t i = 0; i < count; ++i) {
        const keyed_pair pair = temporary[i];
        place(size_t(offsets[pair.key >> 24]++), radix_value(pair.key), pair.index);
    }
}


} // namespace

namespace {

// Below a few thousand points an iteration takes well under a millisecond,
// less than waking a second thread costs on a busy machine.
constexpr size_t parallel_point_threshold = 4096;

// Projections d·p written as keyed pairs, with the radix histograms counted
// on the way. The fused form is d.y·p.y + d.x·p.x with one rounding of the
// sum; the plain form rounds both products (the library is built without
// floating-point contraction, so that holds on every compiler).
template <bool fused>
[[gnu::always_inline]] inline void project_and_count(std::span<const float2> points, float2 d, keyed_pair *keys,
                                                     byte_histograms &histograms) {
    for (size_t j = 0; j < points.size(); ++j) {
        const float value = fused ? std::fma(d.y, points[j].y, d.x * points[j].x) : d.y * points[j].y + d.x * points[j].x;
        keys[j] = {radix_key(value), uint32_t(j)};
        histograms.add(keys[j].key);
    }
}

// Without the instruction, std::fma is a slow library call, so processors
// that have it get a copy of the loop compiled for it. Both copies compute
// the same fused product, so the choice never changes a result.
PLATFORM_TARGET_FMA void project_fused_fma(std::span<const float2> points, float2 d, keyed_pair *keys,
                                           byte_histograms &histograms) {
    project_and_count<true>(points, d, keys, histograms);
}

void project_fused(std::span<const float2> points, float2 d, keyed_pair *keys, byte_histograms &histograms) {
    if (platform::cpu_has_fma())
        project_fused_fma(points, d, keys, histograms);
    else
        project_and_count<true>(points, d, keys, histograms);
}

} // namespace

void sot_iteration(const arrays &arrays, std::span<const float2> directions, const dof::sot_options &options) {
    const size_t count = arrays.points.size();
    const size_t direction_total = directions.size();
    if (count == 0 || direction_total == 0) return;

    const int thread_blocks = count < parallel_point_threshold ? 1 : parallel_block_count();

    // Phase 1: each direction writes only its own slice of displacement;
    // each block projects and sorts in its own slices of keys and scratch.
    const int sort_blocks =
        std::min({thread_blocks, int(arrays.keys.size() / count), int(arrays.scratch.size() / count)});
    parallel_for(direction_total, sort_blocks, [&](int block, size_t begin, size_t end) {
        const std::span<keyed_pair> keys = arrays.keys.subspan(size_t(block) * count, count);
        const std::span<keyed_pair> scratch = arrays.scratch.subspan(size_t(block) * count, count);
        const float *target = arrays.target.data();
        for (size_t k = begin; k < end; ++k) {
            float *displacement = arrays.displacement.data() + k * count;
            byte_histograms histograms;
            histograms.clear();
            if (options.fused_projection)
                project_fused(arrays.points, directions[k], keys.data(), histograms);
            else
                project_and_count<false>(arrays.points, directions[k], keys.data(), histograms);

            // The r-th smallest projection wants to move to target[r].
            if (options.sort == nullptr) {
                sort_by_bytes_ranked(keys, scratch, histograms, [&](size_t rank, float value, uint32_t index) {
                    displacement[index] = target[rank] - value;
                });
            } else {
                options.sort(keys, scratch);
                for (size_t r = 0; r < count; ++r)
                    displacement[keys[r].index] = target[r] - radix_value(keys[r].key);
            }
        }
    });

    // Phase 2: each point sums its moves over all directions. Points are
    // taken in runs of 256 so the loop reads each direction's row in order
    // and vectorises across points; every point still adds its terms in
    // direction order.
    const size_t first = std::min(options.first_movable, count);
    // Dividing by the direction count (rather than multiplying by its
    // inverse) keeps the plain step exactly sum / 80.
    const float total_directions = float(direction_total) / options.step_scale;
    parallel_for(count - first, thread_blocks, [&](int, size_t begin, size_t end) {
        constexpr size_t run = 256;
        float sum_x[run], sum_y[run];
        for (size_t base = first + begin; base < first + end; base += run) {
            const size_t n = std::min(run, first + end - base);
            std::fill_n(sum_x, n, 0.0f);
            std::fill_n(sum_y, n, 0.0f);
            for (size_t k = 0; k < direction_total; ++k) {
                const float *row = arrays.displacement.data() + k * count + base;
                const float dx = directions[k].x, dy = directions[k].y;
                for (size_t i = 0; i < n; ++i) {
                    sum_x[i] += row[i] * dx;
                    sum_y[i] += row[i] * dy;
                }
            }
            for (size_t i = 0; i < n; ++i) {
                arrays.points[base + i].x += sum_x[i] / total_directions;
                arrays.points[base + i].y += sum_y[i] / total_directions;
            }
        }
    });
}


} // namespace baseline
