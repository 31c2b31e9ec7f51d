// The optimiser iteration before its speed-up, as the benchmark's baseline
// (see baseline_sot_iteration.cpp).
#pragma once

#include "float2.hpp"
#include "radix_sort.hpp"
#include "sot_iteration.hpp"

#include <cstddef>
#include <span>

namespace baseline {

// Its arrays: displacement holds N moves for every direction.
struct arrays {
    std::span<dof::float2> points;
    std::span<const float> target;
    std::span<dof::keyed_pair> keys;
    std::span<float> displacement;
    std::span<dof::keyed_pair> scratch;
};

void sot_iteration(const arrays &arrays, std::span<const dof::float2> directions, const dof::sot_options &options = {});

} // namespace baseline
