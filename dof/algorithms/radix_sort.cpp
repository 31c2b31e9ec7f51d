/*
 * Sorts caller pairs by keying them into a fresh array, counting the lowest digit while keying,
 * then writing each pair straight to its rank during the last pass.
 */
#include "radix_sort.hpp"

#include <vector>

namespace dof {

void radix_sort(std::span<sort_pair> pairs) {
    const size_t count = pairs.size();
    std::vector<keyed_pair> keyed(count, keyed_pair{0, 0}), scratch(count, keyed_pair{0, 0});
    radix_histograms histograms;
    histograms.clear();
    for (size_t i = 0; i < count; ++i) {
        keyed[i] = {radix_key(pairs[i].value), pairs[i].index};
        histograms.add(keyed[i].key);
    }
    radix_sort_ranked(keyed, scratch, histograms,
                      [&](size_t rank, float value, uint32_t index) { pairs[rank] = {value, index}; });
}

} // namespace dof
