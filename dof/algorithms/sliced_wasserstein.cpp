/*
 * Measures how evenly points cover the disk: along each direction the sorted projections are
 * compared with the disk's midpoint quantiles, and the squared gaps are summed per block of
 * directions, then combined into a root mean square.
 */
#include "sliced_wasserstein.hpp"

#include "disk_projection.hpp"
#include "parallel_for.hpp"
#include "radix_sort.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace dof {

double sliced_wasserstein_to_disk(std::span<const float2> points, size_t directions) {
    const size_t count = points.size();
    // An empty set or no directions gives 0 rather than dividing by zero below.
    if (count == 0 || directions == 0) return 0.0;
    std::vector<double> quantiles(count);
    // Midpoint probabilities, e.g. for 4 points: 0.125, 0.375, 0.625, 0.875.
    for (size_t r = 0; r < count; ++r) quantiles[r] = disk_projection_quantile((double(r) + 0.5) / double(count));

    const int blocks = parallel_block_count();
    // One slot per block, so blocks never share a sum.
    std::vector<double> block_sums(size_t(blocks), 0.0);
    parallel_for(directions, blocks, [&](int block, size_t begin, size_t end) {
        // Projections rounded to float are far finer than any distance
        // measured here, and float keys sort in linear time.
        std::vector<keyed_pair> projected(count), scratch(count);
        double sum = 0.0;
        for (size_t k = begin; k < end; ++k) {
            // Half-integer offsets over a half turn; 2 directions give π/4 and 3π/4.
            const double angle = std::numbers::pi * (double(k) + 0.5) / double(directions);
            const double dx = std::cos(angle), dy = std::sin(angle);
            radix_histograms histograms;
            histograms.clear();
            for (size_t i = 0; i < count; ++i) {
                projected[i] = {radix_key(float(dx * points[i].x + dy * points[i].y)), uint32_t(i)};
                histograms.add(projected[i].key);
            }
            // Ranks arrive in ascending order, pairing the r-th smallest projection with quantile
            // r.
            radix_sort_ranked(projected, scratch, histograms, [&](size_t rank, float value, uint32_t) {
                const double e = double(value) - quantiles[rank];
                sum += e * e;
            });
        }
        block_sums[size_t(block)] = sum;
    });
    double total = 0.0;
    for (double s : block_sums) total += s;
    return std::sqrt(total / double(count) / double(directions));
}

} // namespace dof
