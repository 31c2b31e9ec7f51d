// One iteration of sliced optimal transport towards the uniform unit disk:
// project every point on each direction, sort the projections, match the
// r-th smallest to the r-th target quantile, and move every point by the
// average of its wanted 1-D moves. A batch step: all directions see the
// same positions.
#pragma once

#include "float2.hpp"
#include "radix_sort.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace dof {

inline constexpr size_t sot_direction_count = 80;

// The directions of the iteration with the given counter: 80 unit vectors a
// half turn apart in steps of π/80, the first at a quasi-random angle in
// [0, π/80) (golden-ratio sequence of the counter), so successive iterations
// see different directions.
std::array<float2, sot_direction_count> sot_directions(uint32_t counter);

// A sorter for one direction's pairs, ascending by key; scratch holds at
// least as many pairs.
using sot_sort_function = void (*)(std::span<keyed_pair> pairs, std::span<keyed_pair> scratch);

// The arrays of one optimisation, N = points.size(), D directions:
// - target: N sorted target positions (build_target_table);
// - displacement: N·D wanted moves, entry k·N + i for direction k, point i;
// - keys and scratch: one slice of N pairs per parallel block each (at
//   least one): the projections of the direction a block is sorting.
struct sot_arrays {
    std::span<float2> points;
    std::span<const float> target;
    std::span<keyed_pair> keys;
    std::span<float> displacement;
    std::span<keyed_pair> scratch;
};

struct sot_options {
    // Points before this index take part in the matching but never move
    // (used to grow a progressive set with its prefix fixed).
    size_t first_movable = 0;
    // Project with a fused multiply-add (the plug-in) or with separately
    // rounded products (bit-identical results on every platform).
    bool fused_projection = true;
    // Null: the radix sort, with the matching done in its last pass. Any
    // other stable sort gives the same result (benchmarks compare them).
    sot_sort_function sort = nullptr;
    // Multiplies every move. 1 is the plain batch step, which moves a point
    // only about half way because the averaged directions cover both axes;
    // offline construction may take longer steps.
    float step_scale = 1.0f;
};

// Runs one iteration over the given directions: phase 1 is a parallel loop
// over directions, phase 2 a parallel loop over points.
void sot_iteration(const sot_arrays &arrays, std::span<const float2> directions, const sot_options &options = {});

} // namespace dof
