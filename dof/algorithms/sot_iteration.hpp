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
#include <vector>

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

// The arrays of one optimisation, N = points.size():
// - target: N sorted target positions (build_target_table);
// - keys and scratch: one slice of N pairs per parallel block each (at
//   least one): the projections of the direction a block is sorting;
// - displacement: one slice of N wanted moves per parallel block, entry i
//   for point i, of the direction the block sorted last;
// - sums: 2·N, each point's moves summed over the directions so far, x
//   then y.
struct sot_arrays {
    std::span<float2> points;
    std::span<const float> target;
    std::span<keyed_pair> keys;
    std::span<float> displacement;
    std::span<keyed_pair> scratch;
    std::span<float> sums;
};

// Owns the arrays of iterations over N points with up to `blocks` parallel
// blocks (parallel_block_count() for the most the loops use).
struct sot_workspace {
    std::vector<keyed_pair> keys, scratch;
    std::vector<float> displacement, sums;

    // Sizes the arrays (may throw std::bad_alloc); blocks at least 1.
    void allocate(size_t count, size_t blocks);
    void release();
    sot_arrays arrays(std::span<float2> points, std::span<const float> target);
    size_t bytes() const;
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

// Runs one iteration over the given directions: for each group of as many
// directions as there are parallel blocks, a parallel loop sorting one
// direction a block, then a parallel loop over points adding the group's
// moves in direction order; at the end every point moves by its sum.
void sot_iteration(const sot_arrays &arrays, std::span<const float2> directions, const sot_options &options = {});

} // namespace dof
