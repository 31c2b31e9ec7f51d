// Fixtures shared by the optimiser's tests: random points in the unit disk
// and the arrays of one optimisation, run iteration by iteration as the
// worker runs them.
#pragma once

#include "disk_projection.hpp"
#include "sot_iteration.hpp"

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace sot_fixtures {

inline std::vector<dof::float2> random_disk_points(size_t n, uint32_t seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::vector<dof::float2> points;
    while (points.size() < n) {
        const dof::float2 p{coordinate(engine), coordinate(engine)};
        if (p.x * p.x + p.y * p.y <= 1.0f) points.push_back(p);
    }
    return points;
}

// Same points to the last bit (tells -0 from +0).
inline bool bitwise_equal(const std::vector<dof::float2> &a, const std::vector<dof::float2> &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i])) return false;
    return true;
}

// Owns the arrays of one optimisation (sort arrays for sort_blocks parallel
// blocks) and runs iterations with consecutive direction counters.
struct optimisation {
    std::vector<dof::float2> points;
    std::vector<float> target;
    dof::sot_workspace workspace;
    uint32_t counter = 0;

    explicit optimisation(std::vector<dof::float2> start, size_t sort_blocks = 2)
        : points(std::move(start)), target(points.size()) {
        workspace.allocate(points.size(), sort_blocks);
        dof::build_target_table(target);
    }

    const std::vector<dof::float2> &run(size_t iterations, const dof::sot_options &options = {}) {
        for (size_t i = 0; i < iterations; ++i)
            dof::sot_iteration(workspace.arrays(points, target), dof::sot_directions(counter++), options);
        return points;
    }
};

} // namespace sot_fixtures
