#include "sot_iteration.hpp"

#include "assertion.hpp"
#include "cpu_dispatch.hpp"
#include "parallel_for.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace dof {

std::array<float2, sot_direction_count> sot_directions(uint32_t counter) {
    // 2^32 / golden ratio: successive counters spread evenly over [0, 1).
    const uint32_t hashed = counter * 0x9E3779B9u;
    const float a0 = std::numbers::pi_v<float> * (float(hashed) * 0x1p-32f) / float(sot_direction_count);
    // cos and sin of π/80 as exact float constants, so every platform
    // rotates the same way.
    const float c = std::bit_cast<float>(0x3F7FCD79u); // 0.99922904
    const float s = std::bit_cast<float>(0x3D20CEE7u); // 0.039259817

    std::array<float2, sot_direction_count> directions;
    directions[0] = {std::cos(a0), std::sin(a0)};
    for (size_t k = 0; k + 1 < sot_direction_count; ++k) {
        const float2 d = directions[k];
        directions[k + 1] = {c * d.x - s * d.y, s * d.x + c * d.y};
    }
    return directions;
}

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
                                                     radix_histograms &histograms) {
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
                                           radix_histograms &histograms) {
    project_and_count<true>(points, d, keys, histograms);
}

void project_fused(std::span<const float2> points, float2 d, keyed_pair *keys, radix_histograms &histograms) {
    if (platform::cpu_has_fma())
        project_fused_fma(points, d, keys, histograms);
    else
        project_and_count<true>(points, d, keys, histograms);
}

} // namespace

void sot_workspace::allocate(size_t count, size_t blocks) {
    blocks = std::max<size_t>(blocks, 1);
    keys.assign(count * blocks, keyed_pair{0, 0});
    scratch.assign(count * blocks, keyed_pair{0, 0});
    displacement.assign(count * blocks, 0.0f);
    sums.assign(count * 2, 0.0f);
}

void sot_workspace::release() {
    keys = {};
    scratch = {};
    displacement = {};
    sums = {};
}

sot_arrays sot_workspace::arrays(std::span<float2> points, std::span<const float> target) {
    return {points, target, keys, displacement, scratch, sums};
}

size_t sot_workspace::bytes() const {
    return (keys.size() + scratch.size()) * sizeof(keyed_pair) + (displacement.size() + sums.size()) * sizeof(float);
}

// Why the result is the same to the bit whatever the number of blocks (and
// the same as when all wanted moves were kept and summed at the end): each
// direction's moves depend only on the positions at the start of the
// iteration and on a stable sort (equal keys stay in index order, so every
// point gets the same rank however the sort is done), and every point adds
// its moves in direction order, one product and one sum each, into a sum
// that starts at zero. Grouping only changes when a move is added, never
// which or in what order.
void sot_iteration(const sot_arrays &arrays, std::span<const float2> directions, const sot_options &options) {
    const size_t count = arrays.points.size();
    const size_t direction_total = directions.size();
    if (count == 0 || direction_total == 0) return;
    ADDON_ASSERT(arrays.target.size() == count, "one target per point");
    ADDON_ASSERT(arrays.keys.size() >= count && arrays.scratch.size() >= count && arrays.displacement.size() >= count,
                 "sort arrays for at least one block");
    ADDON_ASSERT(arrays.sums.size() >= 2 * count, "a sum per point and axis");

    const int thread_blocks = count < parallel_point_threshold ? 1 : parallel_block_count();
    const int sort_blocks = std::min({thread_blocks, int(arrays.keys.size() / count), int(arrays.scratch.size() / count)});
    const size_t group_size = std::min(arrays.displacement.size() / count, direction_total);
    const size_t first = std::min(options.first_movable, count);
    float *sum_x = arrays.sums.data(), *sum_y = arrays.sums.data() + count;
    std::fill(sum_x + first, sum_x + count, 0.0f);
    std::fill(sum_y + first, sum_y + count, 0.0f);

    for (size_t group = 0; group < direction_total; group += group_size) {
        const size_t in_group = std::min(group_size, direction_total - group);
        // Each block sorts its directions of the group in its own slices of
        // the sort arrays; the j-th direction of the group writes row j of
        // displacement.
        parallel_for(in_group, sort_blocks, [&](int block, size_t begin, size_t end) {
            const std::span<keyed_pair> keys = arrays.keys.subspan(size_t(block) * count, count);
            const std::span<keyed_pair> scratch = arrays.scratch.subspan(size_t(block) * count, count);
            for (size_t j = begin; j < end; ++j) {
                float *displacement = arrays.displacement.data() + j * count;
                const float *target = arrays.target.data();
                radix_histograms histograms;
                histograms.clear();
                const float2 d = directions[group + j];
                if (options.fused_projection)
                    project_fused(arrays.points, d, keys.data(), histograms);
                else
                    project_and_count<false>(arrays.points, d, keys.data(), histograms);

                // The r-th smallest projection wants to move to target[r].
                if (options.sort == nullptr) {
                    radix_sort_ranked(
                        keys, scratch, histograms,
                        [&](size_t rank, float value, uint32_t index) { displacement[index] = target[rank] - value; },
                        [&](uint32_t index) { __builtin_prefetch(&displacement[index], 1); });
                } else {
                    options.sort(keys, scratch);
                    for (size_t r = 0; r < count; ++r)
                        displacement[keys[r].index] = target[r] - radix_value(keys[r].key);
                }
            }
        });

        // Each movable point adds the group's moves in direction order (the
        // loop runs across points, so it vectorises).
        parallel_for(count - first, thread_blocks, [&](int, size_t begin, size_t end) {
            for (size_t j = 0; j < in_group; ++j) {
                const float *row = arrays.displacement.data() + j * count;
                const float dx = directions[group + j].x, dy = directions[group + j].y;
                for (size_t i = first + begin; i < first + end; ++i) {
                    sum_x[i] += row[i] * dx;
                    sum_y[i] += row[i] * dy;
                }
            }
        });
    }

    // Dividing by the direction count (rather than multiplying by its
    // inverse) keeps the plain step exactly sum / 80.
    const float total_directions = float(direction_total) / options.step_scale;
    parallel_for(count - first, thread_blocks, [&](int, size_t begin, size_t end) {
        for (size_t i = first + begin; i < first + end; ++i) {
            arrays.points[i].x += sum_x[i] / total_directions;
            arrays.points[i].y += sum_y[i] / total_directions;
        }
    });
}

} // namespace dof
