#include "sedrin_highlight.hpp"

#include "portable_math.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hostsim {
namespace {

int32_t rounded(double value) {
    return int32_t(std::floor(value + 0.5));
}

uint16_t bounded(int32_t value) {
    return uint16_t(std::clamp(value, 0, 65535));
}

} // namespace

const highlight_tables &highlight_tables::of(const lens_settings &lens) {
    thread_local highlight_tables cached(lens_settings{});
    if (cached.intensity_ != lens.bokeh_intensity || cached.gamma_ != lens.bokeh_gamma ||
        cached.colour_ != lens.bokeh_color_intensity)
        cached = highlight_tables(lens);
    return cached;
}

highlight_tables::highlight_tables(const lens_settings &lens)
    : intensity_(lens.bokeh_intensity), gamma_(lens.bokeh_gamma), colour_(lens.bokeh_color_intensity) {
    const double k = 8.0 * std::clamp(double(lens.bokeh_intensity), 0.0, 1.0);
    const double ci = std::clamp(double(lens.bokeh_color_intensity), 0.0, 1.0);
    const double p = 1.0 / std::max(double(lens.bokeh_gamma), 0.05);
    const double unit = stack_unit;
    active_ = k > 0;
    // Expansion of a colour c (0..1) with brightest channel m:
    // e = c (1 + t ci) + t (1 - ci) m, t = k m^p.
    for (int m = 0; m < 256; ++m) {
        const double t = active_ ? k * portable_pow(m / 255.0, p) : 0.0;
        channel_map &map = expand_[m];
        for (int c = 0; c < 3; ++c) {
            map.scale[c] = bounded(rounded((1 + t * ci) * unit / 255 * 256));
            map.offset[c] = bounded(rounded(t * (1 - ci) * (m / 255.0) * unit));
        }
        map.scale[3] = 0;
        map.offset[3] = stack_unit;
    }
    // The brightest channel expands by h(m) = m (1 + k m^p), rising from 0 to
    // 1 + k: its inverse at each bucket's middle, by one sweep over a fine
    // grid of m. Then c = e a - b with a = 1 / (1 + t ci), b = t (1 - ci) m a
    // (a at most 1 and b at most k: both fit 16 bits in eighths of a level).
    constexpr int grid = 8192;
    std::vector<double> h(grid + 1), power(grid + 1);
    for (int j = 0; j <= grid; ++j) {
        const double m = double(j) / grid;
        power[j] = active_ ? portable_pow(m, p) : 0.0;
        h[j] = m + k * m * power[j];
    }
    int j = 0;
    for (int i = 0; i < buckets; ++i) {
        const double e = ((double(i) + 0.5) * (1 << bucket_bits)) / unit;
        double m = 1, t = k;
        if (e < h[grid]) {
            while (j < grid - 1 && h[j + 1] < e)
                ++j;
            const double span = h[j + 1] - h[j];
            const double f = span > 0 ? std::clamp((e - h[j]) / span, 0.0, 1.0) : 0.0;
            m = (j + f) / grid;
            t = k * (power[j] + (power[j + 1] - power[j]) * f);
        }
        const double a = 1 / (1 + t * ci), b = t * (1 - ci) * m * a;
        channel_map &map = undo_[i];
        for (int c = 0; c < 3; ++c) {
            map.scale[c] = bounded(rounded(a * 255 / unit * 8 * 65536));
            map.offset[c] = bounded(rounded(b * 255 * 8));
        }
    }
}

} // namespace hostsim
