#include "disk_projection.hpp"

#include "parallel_for.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dof {

namespace {

double density(double x) { return 2.0 * std::sqrt(1.0 - x * x) / std::numbers::pi; }

} // namespace

double disk_projection_cdf(double x) {
    if (x <= -1.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 + (x * std::sqrt(1.0 - x * x) + std::asin(x)) / std::numbers::pi;
}

double disk_projection_quantile(double u) {
    constexpr double tolerance = 1e-10;
    // Newton steps stay strictly inside (-1, 1), where the density is
    // positive.
    constexpr double limit = 0.9999999999;
    if (u <= 0.0) return -1.0;
    if (u >= 1.0) return 1.0;
    if (std::abs(u - 0.5) <= tolerance) return 0.0;

    double x = 0.0;
    double residual = u - 0.5;
    // F is smooth and monotone, so Newton converges in a handful of steps;
    // the cap only guards against a cycle near the ends.
    for (int step_count = 0; step_count < 100; ++step_count) {
        const double f = density(x);
        if (f == 0.0) break;
        const double step = residual / f;
        x = std::clamp(x + step, -limit, limit);
        if (std::abs(step) < tolerance) break;
        residual = u - disk_projection_cdf(x);
        if (std::abs(residual) <= tolerance) break;
    }
    return x;
}

void build_target_table(std::span<float> target) {
    const size_t count = target.size();
    auto fill = [&](int, size_t begin, size_t end) {
        for (size_t r = begin; r < end; ++r)
            target[r] = float(disk_projection_quantile((double(r) + 0.5) / double(count)));
    };
    if (count == 1)
        fill(0, 0, 1);
    else
        parallel_for(count, parallel_block_count(), fill);
}

} // namespace dof
