// The uniform distribution on the unit disk seen through a projection on a
// line through its centre: density f(x) = 2·sqrt(1 - x²) / π on [-1, 1] and
// cumulative distribution F(x) = 1/2 + (x·sqrt(1 - x²) + asin x) / π.
// The optimiser matches sorted projections of its points to quantiles of F.
#pragma once

#include <cstddef>
#include <span>

namespace dof {

double disk_projection_cdf(double x);

// x with F(x) = u, by Newton's method from 0 (double precision, within
// about 1e-10): -1 for u <= 0, 1 for u >= 1.
double disk_projection_quantile(double u);

// target[r] = F⁻¹((r + 0.5) / N) for r in [0, N) with N = target.size(): the
// sorted 1-D positions N evenly spread disk points project to. Uses a
// parallel loop for more than one entry.
void build_target_table(std::span<float> target);

} // namespace dof
