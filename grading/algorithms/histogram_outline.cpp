#include "histogram_outline.hpp"

#include "assertion.hpp"

#include <cmath>

namespace grading {

// Bars are scaled so that a bin holding 1 % of the pixels reaches the top:
// most frames spread their pixels over many levels.
constexpr float bar_scale = 100.0f;

float histogram_bar_top(float value) {
    const float top = 1.0f - bar_scale * value;
    if (!(top >= 0.0f))   // also a value that is not a number
        return std::isnan(top) ? 1.0f : 0.0f;
    return top > 1.0f ? 1.0f : top;
}

void histogram_outline(std::span<const float, histogram_floats> data, int channel, plot_point box_min,
                       plot_point box_max, std::span<plot_point, histogram_bins> out) {
    ADDON_ASSERT(channel >= 0 && channel < int(histogram_channels), "histogram channel is 0 … 3");
    const float bin_width = (box_max.x - box_min.x) / float(histogram_bins);
    const float height = box_max.y - box_min.y;
    for (size_t i = 0; i < histogram_bins; ++i) {
        const float value = data[i * histogram_channels + size_t(channel)];
        out[i] = {box_min.x + float(i) * bin_width, box_min.y + histogram_bar_top(value) * height};
    }
}

} // namespace grading
