#include "sedrin_stack.hpp"

#include "portable_math.hpp"
#include "sedrin_highlight.hpp"
#include "sedrin_rows.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace hostsim {
namespace {

constexpr int share_bits = 15;   // a sample's share of the average, in 1/32768
constexpr uint32_t share_one = 1u << share_bits;
constexpr int fraction_bits = 7;   // sub-pixel shifts, in 1/128 pixel
constexpr uint32_t fraction_one = 1u << fraction_bits;

uint16_t fixed_share(float share) {
    const float clamped = std::clamp(share, 0.0f, 1.0f);
    return uint16_t(std::max<uint32_t>(1, uint32_t(clamped * float(share_one) + 0.5f)));
}

// The running average moved toward value by share (in 1/32768), rounded.
// (16-bit operands with 32-bit products: the widening multiply vector units
// have.)
inline uint16_t blend(uint16_t average, uint16_t value, uint16_t share, uint16_t keep) {
    return uint16_t((uint32_t(average) * keep + uint32_t(value) * share + share_one / 2) >> share_bits);
}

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


// Bilinear sample of the expanded frame at (x, y), edges clamped, in stack
// units.
void sample_expanded(const frame_view &frame, const highlight_tables &tables, float x, float y, float out[3]) {
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const float tx = x - fx0, ty = y - fy0;
    const int w = int(frame.width), h = int(frame.height);
    const int x0 = clamp_index(int(fx0), w), x1 = clamp_index(int(fx0) + 1, w);
    const int y0 = clamp_index(int(fy0), h), y1 = clamp_index(int(fy0) + 1, h);
    const auto expanded = [&](int px, int py, float rgb[3]) {
        uint16_t e[3];
        tables.expand(frame.rgba + (size_t(py) * frame.width + size_t(px)) * 4, e);
        for (int c = 0; c < 3; ++c)
            rgb[c] = float(e[c]);
    };
    float a[3], b[3], c[3], d[3];
    expanded(x0, y0, a);
    expanded(x1, y0, b);
    expanded(x0, y1, c);
    expanded(x1, y1, d);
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

bool works_per_pixel(const lens_settings &lens) {
    return (lens.ca_enabled && lens.ca_strength != 0) ||
           (lens.astigmatism_enabled && lens.astigmatism_strength != 0) || lens.cateye_enabled;
}

// Where the focus plane of this sample is read from, in pixels (the camera
// moved right by step_x: the focus plane moved left in the picture; rows
// grow downward, y upward).
void source_shift(const lens_settings &lens, const stack_sample &sample, uint32_t width, float &x, float &y) {
    float step_x = 0, step_y = 0;
    camera_step(lens, sample, step_x, step_y);
    const float per_unit = focus_pixels_per_unit(lens, float(width), sample);
    // Far past the frame every read is clamped to its edge anyway.
    const auto bounded = [](float shift) { return std::isfinite(shift) ? std::clamp(shift, -65536.0f, 65536.0f) : 0.0f; };
    x = bounded(-per_unit * step_x);
    y = bounded(per_unit * step_y);
}

// Each pixel sampled where its own lens effects put it.
void add_per_pixel(uint16_t *stack, const frame_view &frame, const lens_settings &lens, const stack_sample &sample,
                   uint16_t share) {
    const uint16_t keep = uint16_t(share_one - share);
    const highlight_tables &tables = highlight_tables::of(lens);
    float source_x = 0, source_y = 0;
    source_shift(lens, sample, frame.width, source_x, source_y);
    const std::array<float, 3> channel = channel_focus(lens);
    const bool per_channel = lens.ca_enabled && lens.ca_strength != 0;
    const bool astigmatic = lens.astigmatism_enabled && lens.astigmatism_strength != 0;
    const float half_w = float(frame.width) / 2, half_h = float(frame.height) / 2;
    const float half_diagonal = std::sqrt(half_w * half_w + half_h * half_h);
    const float astigmatism = 0.5f * std::clamp(lens.astigmatism_strength, 0.0f, 2.0f);
    for (uint32_t v = 0; v < frame.height; ++v) {
        uint16_t *out = stack + size_t(v) * frame.width * 4;
        const float qy = (half_h - (float(v) + 0.5f)) / half_diagonal;
        for (uint32_t u = 0; u < frame.width; ++u, out += 4) {
            const float qx = ((float(u) + 0.5f) - half_w) / half_diagonal;
            uint16_t value[4] = {0, 0, 0, 0};   // a sample the barrel stops counts as black
            if (!lens.cateye_enabled || passes_barrel(lens, sample, qx, qy)) {
                float sx = source_x, sy = source_y;
                if (astigmatic) {
                    // Split the shift into its radial and tangential parts
                    // about the picture's centre (picture axes: rows downward).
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
                        sample_expanded(frame, tables, float(u) + sx * channel[c], float(v) + sy * channel[c],
                                        channel_rgb);
                        rgb[c] = channel_rgb[c];
                    }
                } else {
                    sample_expanded(frame, tables, float(u) + sx, float(v) + sy, rgb);
                }
                for (int c = 0; c < 3; ++c)
                    value[c] = uint16_t(std::clamp(rgb[c], 0.0f, 65535.0f) + 0.5f);
                value[3] = stack_unit;
            }
            for (int c = 0; c < 4; ++c)
                out[c] = blend(out[c], value[c], share, keep);
        }
    }
}

// The frame's rows as a band of the shifted stacking reads them: from the
// frame itself, or, for the rows another band overwrites while this one may
// still need them, from a copy taken before either band started.
struct source_rows {
    const uint8_t *frame;
    size_t row_bytes;
    int copied_begin = 0, copied_end = 0;
    const uint8_t *copied = nullptr;

    const uint8_t *row(int v) const {
        if (v >= copied_begin && v < copied_end)
            return copied + size_t(v - copied_begin) * row_bytes;
        return frame + size_t(v) * row_bytes;
    }
};

// One sub-pixel shift of the whole frame: whole pixels and 1/128 fractions.
struct frame_shift {
    int whole_x = 0, whole_y = 0;
    uint32_t fraction_x = 0, fraction_y = 0;
};

frame_shift split_shift(float source_x, float source_y) {
    const auto split = [](float position, int &whole, uint32_t &fraction) {
        const float floor = std::floor(position);
        whole = int(floor);
        fraction = uint32_t((position - floor) * float(fraction_one) + 0.5f);
        if (fraction == fraction_one) {
            whole += 1;
            fraction = 0;
        }
    };
    frame_shift shift;
    split(source_x, shift.whole_x, shift.fraction_x);
    split(source_y, shift.whole_y, shift.fraction_y);
    return shift;
}

// The rows [begin, end) of the frame shifted, blended into the stack and
// shown, in place. Each output row reads two source rows, each expanded and
// interpolated horizontally once into a row buffer; rows are walked in the
// direction of the shift so that a source row is read before its own output
// overwrites it.
class band_stacker {
public:
    band_stacker(uint16_t *stack, const frame_view &frame, const highlight_tables &tables, const frame_shift &shift,
                 blend_share share)
        : stack_(stack), frame_(frame), tables_(tables), kernels_(fastest_row_kernels()), shift_(shift),
          share_(share), across_(lerp_weights::of_fraction(shift.fraction_x, fraction_bits)),
          down_(lerp_weights::of_fraction(shift.fraction_y, fraction_bits)), numbers_(size_t(frame.width) * 4),
          gathered_(numbers_ + 4), buffers_{std::vector<uint16_t>(numbers_), std::vector<uint16_t>(numbers_)} {}

    void run(const source_rows &rows, int begin, int end) {
        const int height = int(frame_.height);
        const bool downward = shift_.whole_y >= 0;
        held_[0] = held_[1] = -1;
        for (int step = begin; step < end; ++step) {
            const int v = downward ? step : end - 1 - (step - begin);
            const int row0 = clamp_index(v + shift_.whole_y, height), row1 = clamp_index(v + shift_.whole_y + 1, height);
            const uint16_t *upper = source_row(rows, row0, row1);
            const uint16_t *lower = down_.interpolates() ? source_row(rows, row1, row0) : upper;
            kernels_.blend_row(stack_ + size_t(v) * numbers_, upper, lower, down_, share_, tables_, frame_.width,
                               frame_.rgba + size_t(v) * numbers_);
        }
    }

private:
    // Source row `row` expanded and interpolated horizontally, in one of the
    // two buffers (not the one holding row `keep`).
    const uint16_t *source_row(const source_rows &rows, int row, int keep) {
        for (int b = 0; b < 2; ++b)
            if (held_[b] == row)
                return buffers_[b].data();
        const int b = held_[0] == keep ? 1 : 0;
        kernels_.expand_row(shifted_texels(rows.row(row)), frame_.width, tables_, across_, buffers_[b].data());
        held_[b] = row;
        return buffers_[b].data();
    }

    // The row's texels at columns u + shift for u in [0, width] (edges
    // clamped): straight from the row when all are inside it, else gathered.
    const uint8_t *shifted_texels(const uint8_t *texels) {
        const int64_t count = int64_t(frame_.width) + 1, shift = shift_.whole_x;
        const int64_t inside_begin = std::clamp<int64_t>(-shift, 0, count);
        const int64_t inside_end = std::clamp<int64_t>(int64_t(frame_.width) - shift, inside_begin, count);
        if (inside_begin == 0 && inside_end == count)
            return texels + shift * 4;
        uint8_t *out = gathered_.data();
        std::memcpy(out + inside_begin * 4, texels + (inside_begin + shift) * 4, size_t(inside_end - inside_begin) * 4);
        for (int64_t u = 0; u < inside_begin; ++u)
            std::memcpy(out + u * 4, texels, 4);
        const uint8_t *last = texels + size_t(frame_.width - 1) * 4;
        for (int64_t u = inside_end; u < count; ++u)
            std::memcpy(out + u * 4, last, 4);
        return out;
    }

    uint16_t *stack_;
    frame_view frame_;
    const highlight_tables &tables_;
    const row_kernels &kernels_;
    frame_shift shift_;
    blend_share share_;
    lerp_weights across_, down_;
    size_t numbers_;
    std::vector<uint8_t> gathered_;
    std::vector<uint16_t> buffers_[2];
    int held_[2] = {-1, -1};
};

// The whole frame shifted, blended into the stack and shown, in two bands of
// rows on two threads. The band walked first reads rows of the other band
// near their border, which that band overwrites: those are copied first.
void stack_and_show_shifted(uint16_t *stack, const frame_view &frame, const highlight_tables &tables, float source_x,
                            float source_y, float share) {
    const frame_shift shift = split_shift(source_x, source_y);
    const blend_share take{fixed_share(share)};
    const int height = int(frame.height), middle = height / 2;
    const size_t row_bytes = size_t(frame.width) * 4;
    source_rows rows{frame.rgba, row_bytes};
    band_stacker first(stack, frame, tables, shift, take);
    if (middle == 0) {
        first.run(rows, 0, height);
        return;
    }
    // Walking down, the upper band reads rows down to middle + shift; walking
    // up, the lower band reads rows up from middle + shift.
    source_rows upper_rows = rows, lower_rows = rows;
    source_rows &reader = shift.whole_y >= 0 ? upper_rows : lower_rows;
    const int64_t reach = int64_t(middle) + shift.whole_y;
    reader.copied_begin = shift.whole_y >= 0 ? middle : int(std::clamp<int64_t>(reach, 0, middle));
    reader.copied_end = shift.whole_y >= 0 ? int(std::clamp<int64_t>(reach + 1, middle, height)) : middle;
    std::vector<uint8_t> copied(size_t(reader.copied_end - reader.copied_begin) * row_bytes);
    if (!copied.empty())
        std::memcpy(copied.data(), frame.rgba + size_t(reader.copied_begin) * row_bytes, copied.size());
    reader.copied = copied.data();

    band_stacker second(stack, frame, tables, shift, take);
    std::thread lower([&] { second.run(lower_rows, middle, height); });
    first.run(upper_rows, 0, middle);
    lower.join();
}

void show_rows(const uint16_t *stack, const frame_view &frame, const highlight_tables &tables) {
    const row_kernels &kernels = fastest_row_kernels();
    for (uint32_t v = 0; v < frame.height; ++v)
        kernels.show_row(stack + size_t(v) * frame.width * 4, frame.width, tables,
                         frame.rgba + size_t(v) * frame.width * 4);
}

} // namespace

void camera_step(const lens_settings &lens, const stack_sample &sample, float &x, float &y) {
    const float r = lens.blur_radius, a = lens.anamorph_ratio;
    x = a < 1 ? r * sample.offset_x * a : r * sample.offset_x;
    y = a >= 1 ? r * sample.offset_y / a : r * sample.offset_y;
}

float stack_share(float weight, float total_before) {
    if (!(weight > 0))
        return 0;
    const float total = weight + std::max(total_before, 0.0f);
    return std::isfinite(total) ? weight / total : 0.0f;
}

void clear_stack(uint16_t *stack, size_t pixels) {
    std::fill(stack, stack + pixels * 4, uint16_t(0));
}

void add_to_stack(uint16_t *stack, const frame_view &frame, const lens_settings &lens, const stack_sample &sample,
                  float share) {
    if (!(sample.weight > 0) || !(share > 0) || frame.width == 0 || frame.height == 0)
        return;
    add_per_pixel(stack, frame, lens, sample, fixed_share(share));
}

void show_stack(const uint16_t *stack, const frame_view &frame, const lens_settings &lens) {
    const highlight_tables &tables = highlight_tables::of(lens);
    const size_t pixels = size_t(frame.width) * frame.height;
    // Corner darkening keeps the average over every sample, a stopped one
    // counting as black; without it each pixel averages only what reached it.
    if (!(lens.cateye_enabled && lens.cateye_no_vignetting)) {
        show_rows(stack, frame, tables);
        return;
    }
    for (size_t i = 0; i < pixels; ++i) {
        const uint16_t *average = stack + i * 4;
        const uint32_t reach = average[3];
        uint16_t own[3] = {0, 0, 0};
        if (reach > 0)
            for (int c = 0; c < 3; ++c)
                own[c] = uint16_t(std::min<uint32_t>((average[c] * uint32_t(stack_unit) + reach / 2) / reach, 65535));
        tables.compress(own, frame.rgba + i * 4);
        frame.rgba[i * 4 + 3] = 255;
    }
}

void stack_and_show(uint16_t *stack, const frame_view &frame, const lens_settings &lens, const stack_sample &sample,
                    float share) {
    if (frame.width == 0 || frame.height == 0)
        return;
    if (!(sample.weight > 0) || !(share > 0) || works_per_pixel(lens)) {
        add_to_stack(stack, frame, lens, sample, share);
        show_stack(stack, frame, lens);
        return;
    }
    float source_x = 0, source_y = 0;
    source_shift(lens, sample, frame.width, source_x, source_y);
    stack_and_show_shifted(stack, frame, highlight_tables::of(lens), source_x, source_y, share);
}

} // namespace hostsim
