#include "radix_sort.hpp"

#include <vector>

namespace dof {

void radix_sort(std::span<sort_pair> pairs, std::span<sort_pair> scratch) {
    radix_histograms histograms;
    histograms.clear();
    for (const sort_pair &pair : pairs) histograms.add(pair.value);
    // The last pass reads the scratch array, so writing back by rank is the
    // plain fourth scatter into the caller's array.
    radix_sort_ranked(pairs, scratch, histograms, [&](size_t rank, const sort_pair &pair) { pairs[rank] = pair; });
}

void radix_sort(std::span<sort_pair> pairs) {
    std::vector<sort_pair> temporary(pairs.size(), sort_pair{0.0f, 0});
    radix_sort(pairs, temporary);
}

} // namespace dof
