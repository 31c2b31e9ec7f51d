#include "sedrin_stack.hpp"

#include "portable_math.hpp"
#include "sedrin_highlight.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

// The row's texels at columns u + shift (edges clamped) for u in [0, count),
// expanded by the highlight tables into stack units, the fourth number the
// full reach.
void expand_row(const frame_view &frame, const highlight_tables &tables, uint32_t row, int shift, uint32_t count,
                uint16_t *out) {
    const uint8_t *texels = frame.rgba + size_t(row) * frame.width * 4;
    // Columns u + shift inside the row for u in [inside_begin, inside_end).
    const int64_t inside_begin = std::clamp<int64_t>(-int64_t(shift), 0, count);
    const int64_t inside_end = std::clamp<int64_t>(int64_t(frame.width) - shift, inside_begin, count);
    const auto expand_at = [&](int64_t u, const uint8_t *texel) {
        tables.expand(texel, out + size_t(u) * 4);
        out[size_t(u) * 4 + 3] = stack_unit;
    };
    for (int64_t u = 0; u < inside_begin; ++u)
        expand_at(u, texels + size_t(clamp_index(int(u) + shift, int(frame.width))) * 4);
    const uint8_t *inside = texels + (inside_begin + shift) * 4;
    uint16_t *inside_out = out + size_t(inside_begin) * 4;
    const size_t inside_count = size_t(inside_end - inside_begin);
    for (size_t u = 0; u < inside_count; ++u) {
        tables.expand(inside + u * 4, inside_out + u * 4);
        inside_out[u * 4 + 3] = stack_unit;
    }
    for (int64_t u = inside_end; u < int64_t(count); ++u)
        expand_at(u, texels + size_t(clamp_index(int(u) + shift, int(frame.width))) * 4);
}

// One row of the stack (RGB only) into bytes: compressed by the highlight
// tables, or without highlights the plain scale the compilers vectorise.
void show_row(const uint16_t *__restrict stack, uint8_t *__restrict texels, uint32_t width,
              const highlight_tables &tables) {
    if (!tables.active()) {
        // byte = expanded / 28, rounded (exact for every multiple of 28).
        constexpr uint16_t reciprocal = ((1u << 18) + stack_unit / 255 / 2) / (stack_unit / 255);
        for (size_t i = 0; i < size_t(width) * 4; ++i) {
            const uint32_t level = (uint32_t(stack[i]) * reciprocal + (1u << 17)) >> 18;
            texels[i] = uint8_t(level > 255 ? 255 : level);
        }
    } else {
        for (size_t u = 0; u < width; ++u)
            tables.compress(stack + u * 4, texels + u * 4);
    }
    // Alpha full, four bytes at a time (the mask is built from bytes, so it
    // holds on either byte order).
    const uint8_t opaque_bytes[4] = {0, 0, 0, 255};
    uint32_t opaque = 0;
    std::memcpy(&opaque, opaque_bytes, 4);
    for (size_t u = 0; u < width; ++u) {
        uint32_t texel = 0;
        std::memcpy(&texel, texels + u * 4, 4);
        texel |= opaque;
        std::memcpy(texels + u * 4, &texel, 4);
    }
}

// An expanded row (count + 1 texels) interpolated horizontally between each
// texel and the next, fraction in 1/128 (16-bit operands, 32-bit products:
// the widening multiply vector units have).
void interpolate_row(const uint16_t *__restrict expanded, uint32_t fraction, size_t numbers,
                     uint16_t *__restrict out) {
    const uint16_t right = uint16_t(fraction), left = uint16_t(fraction_one - fraction);
    for (size_t i = 0; i < numbers; ++i)
        out[i] = uint16_t((uint32_t(expanded[i]) * left + uint32_t(expanded[i + 4]) * right + fraction_one / 2) >>
                          fraction_bits);
}

// Without highlights the expansion is a plain scale, folded into the
// horizontal interpolation: the row's bytes at columns u + shift (edges
// clamped, alpha full) for u in [0, width], then interpolated straight from
// the bytes.
void gather_row(const frame_view &frame, uint32_t row, int shift, uint8_t *out) {
    const uint8_t *texels = frame.rgba + size_t(row) * frame.width * 4;
    const int64_t count = int64_t(frame.width) + 1;
    const int64_t inside_begin = std::clamp<int64_t>(-int64_t(shift), 0, count);
    const int64_t inside_end = std::clamp<int64_t>(int64_t(frame.width) - shift, inside_begin, count);
    for (int64_t u = 0; u < count; ++u) {
        if (u == inside_begin && inside_end > inside_begin) {
            std::memcpy(out + u * 4, texels + (u + shift) * 4, size_t(inside_end - inside_begin) * 4);
            u = inside_end - 1;
            continue;
        }
        std::memcpy(out + u * 4, texels + size_t(clamp_index(int(u) + shift, int(frame.width))) * 4, 4);
    }
    for (int64_t u = 0; u < count; ++u)
        out[u * 4 + 3] = 255;
}

void interpolate_bytes(const uint8_t *__restrict bytes, uint32_t fraction, size_t numbers, uint16_t *__restrict out) {
    constexpr uint32_t per_level = stack_unit / 255;
    const uint16_t right = uint16_t(per_level * fraction), left = uint16_t(per_level * (fraction_one - fraction));
    for (size_t i = 0; i < numbers; ++i)
        out[i] = uint16_t((uint32_t(bytes[i]) * left + uint32_t(bytes[i + 4]) * right + fraction_one / 2) >>
                          fraction_bits);
}

// The stack row moved toward the row interpolated vertically between upper
// and lower: one weighted sum of three, weights in 1/65536 summing to one.
struct row_blend {
    uint16_t keep, upper, lower;
};

void blend_rows(uint16_t *__restrict stack, const uint16_t *__restrict upper, const uint16_t *__restrict lower,
                const row_blend &w, size_t numbers) {
    for (size_t i = 0; i < numbers; ++i)
        stack[i] = uint16_t((uint32_t(stack[i]) * w.keep + uint32_t(upper[i]) * w.upper + uint32_t(lower[i]) * w.lower +
                             32768u) >> 16);
}

// The whole frame shifted by one sub-pixel amount, blended into the stack and
// shown, row by row in place. Each output row reads two source rows, each
// expanded and interpolated horizontally once into a row buffer; rows are
// walked in the direction of the shift so that a source row is read before
// its own output overwrites it.
void stack_and_show_shifted(uint16_t *stack, const frame_view &frame, const highlight_tables &tables, float source_x,
                            float source_y, float share) {
    const auto split = [](float position, int &whole, uint32_t &fraction) {
        const float floor = std::floor(position);
        whole = int(floor);
        fraction = uint32_t((position - floor) * float(fraction_one) + 0.5f);
        if (fraction == fraction_one) {
            whole += 1;
            fraction = 0;
        }
    };
    int shift_x = 0, shift_y = 0;
    uint32_t fx = 0, fy = 0;
    split(source_x, shift_x, fx);
    split(source_y, shift_y, fy);
    // The new sample's share in 1/65536, below one so the weights fit 16 bits
    // (the stack is empty when a sample takes all of it).
    const uint32_t taken = std::clamp<uint32_t>(uint32_t(std::clamp(share, 0.0f, 1.0f) * 65536.0f + 0.5f), 1, 65535);
    const uint32_t upper = (taken * (fraction_one - fy) + fraction_one / 2) >> fraction_bits;
    const row_blend weights{uint16_t(65536 - taken), uint16_t(upper), uint16_t(taken - upper)};

    const size_t numbers = size_t(frame.width) * 4;
    std::vector<uint16_t> expanded((frame.width + 1) * size_t(4));
    std::vector<uint8_t> gathered((frame.width + 1) * size_t(4));
    std::vector<uint16_t> buffers[2] = {std::vector<uint16_t>(numbers), std::vector<uint16_t>(numbers)};
    int held[2] = {-1, -1};
    const auto source_row = [&](int row, int keep) -> const uint16_t * {
        for (int b = 0; b < 2; ++b)
            if (held[b] == row)
                return buffers[b].data();
        const int b = held[0] == keep ? 1 : 0;
        if (tables.active()) {
            expand_row(frame, tables, uint32_t(row), shift_x, frame.width + 1, expanded.data());
            interpolate_row(expanded.data(), fx, numbers, buffers[b].data());
        } else {
            gather_row(frame, uint32_t(row), shift_x, gathered.data());
            interpolate_bytes(gathered.data(), fx, numbers, buffers[b].data());
        }
        held[b] = row;
        return buffers[b].data();
    };
    const int height = int(frame.height);
    const bool downward = shift_y >= 0;
    for (int step = 0; step < height; ++step) {
        const int v = downward ? step : height - 1 - step;
        const int row0 = clamp_index(v + shift_y, height), row1 = clamp_index(v + shift_y + 1, height);
        const uint16_t *a = source_row(row0, row1);
        const uint16_t *b = source_row(row1, row0);
        uint16_t *out = stack + size_t(v) * numbers;
        blend_rows(out, a, b, weights, numbers);
        show_row(out, frame.rgba + size_t(v) * numbers, frame.width, tables);
    }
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
        for (uint32_t v = 0; v < frame.height; ++v)
            show_row(stack + size_t(v) * frame.width * 4, frame.rgba + size_t(v) * frame.width * 4, frame.width,
                     tables);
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
