#include "sedrin_stack.hpp"

#include "portable_math.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace hostsim {
namespace {

// The highlight expansion of the bokeh settings and its inverse, in tables
// built once per pass from portable_pow (so both systems agree bit for bit).
class highlight_curve {
public:
    explicit highlight_curve(const lens_settings &lens) {
        k_ = 8.0f * std::clamp(lens.bokeh_intensity, 0.0f, 1.0f);
        ci_ = std::clamp(lens.bokeh_color_intensity, 0.0f, 1.0f);
        active_ = k_ > 0;
        for (int i = 0; i < 256; ++i)
            unit_[i] = float(i) / 255.0f;
        if (!active_)
            return;
        const double p = 1.0 / std::max(double(lens.bokeh_gamma), 0.05);
        // Per brightest channel m: e = c scale[m] + offset[m].
        for (int i = 0; i < 256; ++i) {
            const float t = float(k_ * portable_pow(i / 255.0, p));
            scale_[i] = 1 + t * ci_;
            offset_[i] = t * (1 - ci_) * unit_[i];
        }
        // h(m) = m (1 + k m^p) is the expansion of the brightest channel; it
        // rises from 0 to 1 + k, so its inverse is tabulated by one sweep.
        std::array<double, grid + 1> h{};
        for (int j = 0; j <= grid; ++j) {
            const double m = double(j) / grid, power = portable_pow(m, p);
            power_[j] = float(power);
            h[j] = m + k_ * m * power;
        }
        const double top = h[grid];
        int j = 0;
        for (int i = 0; i <= grid; ++i) {
            const double target = top * i / grid;
            while (j < grid - 1 && h[j + 1] < target)
                ++j;
            const double span = h[j + 1] - h[j];
            const double t = span > 0 ? std::clamp((target - h[j]) / span, 0.0, 1.0) : 0.0;
            inverse_[i] = float((j + t) / grid);
        }
        inverse_scale_ = float(grid / top);
        // Undoing the expansion is then c = e a - b with a and b functions of
        // the brightest expanded channel alone: tabulated, no division left.
        for (int i = 0; i <= grid; ++i) {
            const float m = inverse_[i], t = k_ * lookup(power_, m * grid);
            undo_scale_[i] = 1 / (1 + t * ci_);
            undo_offset_[i] = t * (1 - ci_) * m * undo_scale_[i];
        }
    }

    bool active() const { return active_; }

    void expand(const uint8_t *texel, float out[3]) const {
        if (!active_) {
            for (int c = 0; c < 3; ++c)
                out[c] = unit_[texel[c]];
            return;
        }
        const uint8_t brightest = std::max(std::max(texel[0], texel[1]), texel[2]);
        const float scale = scale_[brightest], offset = offset_[brightest];
        for (int c = 0; c < 3; ++c)
            out[c] = unit_[texel[c]] * scale + offset;
    }

    void compress(float rgb[3]) const {
        if (!active_)
            return;
        const float brightest = std::max(std::max(rgb[0], rgb[1]), rgb[2]);
        if (!(brightest > 0))
            return;
        const float position = brightest * inverse_scale_;
        const float scale = lookup(undo_scale_, position), offset = lookup(undo_offset_, position);
        for (int c = 0; c < 3; ++c)
            rgb[c] = rgb[c] * scale - offset;
    }

private:
    static constexpr int grid = 2048;

    static float lookup(const std::array<float, grid + 1> &table, float position) {
        if (position >= float(grid))
            return table[grid];
        const int i = int(position);
        const float t = position - float(i);
        return table[i] + (table[i + 1] - table[i]) * t;
    }

    bool active_ = false;
    float k_ = 0, ci_ = 1, inverse_scale_ = 1;
    std::array<float, 256> unit_{}, scale_{}, offset_{};
    std::array<float, grid + 1> power_{}, inverse_{}, undo_scale_{}, undo_offset_{};
};

// Focus shift factor per colour channel for longitudinal chromatic
// aberration, by lens type.
std::array<float, 3> channel_focus(const lens_settings &lens) {
    if (!lens.ca_enabled)
        return {1, 1, 1};
    static constexpr float dispersion[3][3] = {
        {-1.0f, 0.0f, 1.0f},     // single lens: red and blue focus apart
        {0.3f, -0.3f, 0.3f},     // doublet: red and blue together, green apart
        {0.05f, -0.05f, 0.05f},  // triplet: a small residual
    };
    const int type = std::clamp(lens.ca_type, 0, 2);
    const float strength = 0.15f * std::clamp(lens.ca_strength, -1.0f, 1.0f);
    return {1 + strength * dispersion[type][0], 1 + strength * dispersion[type][1],
            1 + strength * dispersion[type][2]};
}

// Pixels the focus plane moves per scene unit of camera step.
float focus_pixels_per_unit(const lens_settings &lens, float width, const stack_sample &sample) {
    if (!(lens.fov_radians > 0 && lens.fov_radians < 3.1f) || !std::isfinite(lens.focus_delta_ratio))
        return 0;
    const double f = width / 2 / portable_tan(double(lens.fov_radians) / 2);
    double zone = 1;
    if (lens.sphabb_enabled) {
        const double rim = std::min(1.0, double(sample.offset_x) * sample.offset_x + double(sample.offset_y) * sample.offset_y);
        // portable_pow of the squared radius: radius^curve = (radius^2)^(curve/2).
        zone += 0.25 * std::clamp(double(lens.sphabb_strength), 0.0, 1.0) *
                portable_pow(rim, std::max(0.0, double(lens.sphabb_curve)) / 2);
    }
    return float(f * lens.focus_delta_ratio * zone);
}

int clamp_index(int value, int size) {
    return value < 0 ? 0 : value >= size ? size - 1 : value;
}

// Bilinear sample of the expanded frame at (x, y), edges clamped; channel c
// only when c >= 0, all three otherwise.
void sample_expanded(const frame_view &frame, const highlight_curve &curve, float x, float y, float out[3]) {
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const float tx = x - fx0, ty = y - fy0;
    const int w = int(frame.width), h = int(frame.height);
    const int x0 = clamp_index(int(fx0), w), x1 = clamp_index(int(fx0) + 1, w);
    const int y0 = clamp_index(int(fy0), h), y1 = clamp_index(int(fy0) + 1, h);
    const auto texel = [&](int px, int py) { return frame.rgba + (size_t(py) * frame.width + size_t(px)) * 4; };
    float a[3];
    curve.expand(texel(x0, y0), a);
    if (tx == 0 && ty == 0) {
        std::copy(a, a + 3, out);
        return;
    }
    float b[3], c[3], d[3];
    curve.expand(texel(x1, y0), b);
    curve.expand(texel(x0, y1), c);
    curve.expand(texel(x1, y1), d);
    for (int i = 0; i < 3; ++i) {
        const float top = a[i] + (b[i] - a[i]) * tx, bottom = c[i] + (d[i] - c[i]) * tx;
        out[i] = top + (bottom - top) * ty;
    }
}

// Whether the barrel lets this sample reach the pixel (optical vignetting).
// (qx, qy): the pixel from the centre in half-diagonals, y up.
bool passes_barrel(const lens_settings &lens, const stack_sample &sample, float qx, float qy) {
    const float distance = std::sqrt(qx * qx + qy * qy);
    const float start = std::clamp(lens.cateye_start, 0.0f, 0.99f);
    if (distance <= start)
        return true;
    const float past = (distance - start) / (1 - start);
    const float shift = std::clamp(lens.cateye_strength, 0.0f, 1.0f) * past / distance;
    const float dx = sample.offset_x - qx * shift, dy = sample.offset_y - qy * shift;
    const float radius = std::max(lens.cateye_radius, 0.0f);
    return dx * dx + dy * dy <= radius * radius;
}


// Expands the row's texels at columns u + shift (edges clamped) for u in
// [0, count) into RGBA floats (alpha unused), so the stacking loop below
// reads plain contiguous floats.
void expand_row(const frame_view &frame, const highlight_curve &curve, uint32_t row, int shift, uint32_t count,
                float *out) {
    const uint8_t *texels = frame.rgba + size_t(row) * frame.width * 4;
    // Columns u + shift inside the row for u in [inside_begin, inside_end).
    const int64_t inside_begin = std::clamp<int64_t>(-int64_t(shift), 0, count);
    const int64_t inside_end = std::clamp<int64_t>(int64_t(frame.width) - shift, inside_begin, count);
    const auto expand_edge = [&](int64_t u) {
        const int column = clamp_index(int(u) + shift, int(frame.width));
        curve.expand(texels + size_t(column) * 4, out + size_t(u) * 4);
        out[size_t(u) * 4 + 3] = 0;
    };
    for (int64_t u = 0; u < inside_begin; ++u)
        expand_edge(u);
    const uint8_t *texel = texels + (inside_begin + shift) * 4;
    for (int64_t u = inside_begin; u < inside_end; ++u, texel += 4) {
        curve.expand(texel, out + size_t(u) * 4);
        out[size_t(u) * 4 + 3] = 0;
    }
    for (int64_t u = inside_end; u < int64_t(count); ++u)
        expand_edge(u);
}

// The common case: one shift for the whole frame and every pixel weighted
// alike. Bilinear weights are then the same everywhere, and each output row
// reads two expanded source rows (each expanded once).
void add_shifted(float *stack, const frame_view &frame, const highlight_curve &curve, float source_x,
                 float source_y, float weight) {
    const float floor_x = std::floor(source_x), floor_y = std::floor(source_y);
    const float tx = source_x - floor_x, ty = source_y - floor_y;
    const int shift_x = int(floor_x), shift_y = int(floor_y);
    const float w00 = (1 - tx) * (1 - ty) * weight, w01 = tx * (1 - ty) * weight;
    const float w10 = (1 - tx) * ty * weight, w11 = tx * ty * weight;
    const uint32_t count = frame.width + 1;   // the second tap reads one further
    std::vector<float> upper(size_t(count) * 4), lower(size_t(count) * 4);
    int upper_row = -1, lower_row = -1;
    for (uint32_t v = 0; v < frame.height; ++v) {
        const int row0 = clamp_index(int(v) + shift_y, int(frame.height));
        const int row1 = clamp_index(int(v) + shift_y + 1, int(frame.height));
        if (row0 == lower_row) {
            std::swap(upper, lower);
            std::swap(upper_row, lower_row);
        }
        if (row0 != upper_row) {
            expand_row(frame, curve, uint32_t(row0), shift_x, count, upper.data());
            upper_row = row0;
        }
        if (row1 != lower_row) {
            expand_row(frame, curve, uint32_t(row1), shift_x, count, lower.data());
            lower_row = row1;
        }
        float *out = stack + size_t(v) * frame.width * 4;
        const float *a = upper.data(), *b = lower.data();
        const size_t floats = size_t(frame.width) * 4;
        for (size_t i = 0; i < floats; ++i)
            out[i] += w00 * a[i] + w01 * a[i + 4] + w10 * b[i] + w11 * b[i + 4];
        for (size_t i = 3; i < floats; i += 4)
            out[i] += weight;   // the expanded alpha is 0: only the weight counts
    }
}

} // namespace

void camera_step(const lens_settings &lens, const stack_sample &sample, float &x, float &y) {
    const float r = lens.blur_radius, a = lens.anamorph_ratio;
    x = a < 1 ? r * sample.offset_x * a : r * sample.offset_x;
    y = a >= 1 ? r * sample.offset_y / a : r * sample.offset_y;
}

void clear_stack(float *stack, size_t pixels) {
    std::fill(stack, stack + pixels * 4, 0.0f);
}

void add_to_stack(float *stack, const frame_view &frame, const lens_settings &lens, const stack_sample &sample) {
    if (!(sample.weight > 0) || frame.width == 0 || frame.height == 0)
        return;
    const highlight_curve curve(lens);
    float step_x = 0, step_y = 0;
    camera_step(lens, sample, step_x, step_y);
    const float per_unit = focus_pixels_per_unit(lens, float(frame.width), sample);
    // The camera moved right by step_x: the focus plane moved left in the
    // picture; it is read back from there (rows grow downward, y upward).
    const float source_x = -per_unit * step_x, source_y = per_unit * step_y;
    const std::array<float, 3> channel = channel_focus(lens);
    const bool per_channel = lens.ca_enabled && lens.ca_strength != 0;
    const bool astigmatic = lens.astigmatism_enabled && lens.astigmatism_strength != 0;
    const float half_w = float(frame.width) / 2, half_h = float(frame.height) / 2;
    const float half_diagonal = std::sqrt(half_w * half_w + half_h * half_h);
    const float astigmatism = 0.5f * std::clamp(lens.astigmatism_strength, 0.0f, 2.0f);
    if (!per_channel && !astigmatic && !lens.cateye_enabled) {
        add_shifted(stack, frame, curve, source_x, source_y, sample.weight);
        return;
    }

    for (uint32_t v = 0; v < frame.height; ++v) {
        float *out = stack + size_t(v) * frame.width * 4;
        const float qy = (half_h - (float(v) + 0.5f)) / half_diagonal;
        for (uint32_t u = 0; u < frame.width; ++u, out += 4) {
            const float qx = ((float(u) + 0.5f) - half_w) / half_diagonal;
            if (lens.cateye_enabled && !passes_barrel(lens, sample, qx, qy))
                continue;
            float sx = source_x, sy = source_y;
            if (astigmatic) {
                // Split the shift into its radial and tangential parts about
                // the picture's centre (picture axes: rows downward).
                const float rx = qx, ry = -qy, r2 = rx * rx + ry * ry;
                if (r2 > 0) {
                    const float inv = 1 / std::sqrt(r2), ux = rx * inv, uy = ry * inv;
                    const float radial = sx * ux + sy * uy, tx = sx - radial * ux, ty = sy - radial * uy;
                    const float grow = astigmatism * r2;
                    sx = radial * ux * (1 + grow) + tx * (1 - grow);
                    sy = radial * uy * (1 + grow) + ty * (1 - grow);
                }
            }
            float rgb[3];
            if (per_channel) {
                for (int c = 0; c < 3; ++c) {
                    float channel_rgb[3];
                    sample_expanded(frame, curve, float(u) + sx * channel[c], float(v) + sy * channel[c], channel_rgb);
                    rgb[c] = channel_rgb[c];
                }
            } else {
                sample_expanded(frame, curve, float(u) + sx, float(v) + sy, rgb);
            }
            out[0] += rgb[0] * sample.weight;
            out[1] += rgb[1] * sample.weight;
            out[2] += rgb[2] * sample.weight;
            out[3] += sample.weight;
        }
    }
}

void show_stack(const float *stack, float total_weight, const frame_view &frame, const lens_settings &lens) {
    if (!(total_weight > 0))
        return;
    const highlight_curve curve(lens);
    // Corner darkening divides every pixel by the whole stack's weight; a
    // pixel the barrel kept from some samples gets darker. Without it each
    // pixel divides by what reached it.
    const bool own_weight = lens.cateye_enabled && lens.cateye_no_vignetting;
    const size_t pixels = size_t(frame.width) * frame.height;
    if (!curve.active() && !own_weight) {
        // Plain averages: one straight loop over every channel, then alpha.
        const float scale = 255.0f / total_weight;
        for (size_t i = 0; i < pixels * 4; ++i)
            frame.rgba[i] = uint8_t(std::clamp(stack[i] * scale, 0.0f, 255.0f) + 0.5f);
        for (size_t i = 3; i < pixels * 4; i += 4)
            frame.rgba[i] = 255;
        return;
    }
    for (size_t i = 0; i < pixels; ++i) {
        const float *sum = stack + i * 4;
        uint8_t *texel = frame.rgba + i * 4;
        const float weight = own_weight ? sum[3] : total_weight;
        float rgb[3] = {0, 0, 0};
        if (weight > 0)
            for (int c = 0; c < 3; ++c)
                rgb[c] = sum[c] / weight;
        curve.compress(rgb);
        for (int c = 0; c < 3; ++c)
            texel[c] = uint8_t(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f + 0.5f);
        texel[3] = 255;
    }
}

} // namespace hostsim
