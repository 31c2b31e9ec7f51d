#include "kelvane_scopes.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace hostsim {
namespace {

constexpr uint32_t levels = 256;

// A texel lights from this floor, so a single pixel stays visible, up to
// full brightness at the share of pixels given as 1/full_share.
constexpr uint64_t brightness_floor = 64;
constexpr uint64_t waveform_full_share = 8;      // an eighth of a column at one level
constexpr uint64_t vectorscope_full_share = 64;  // a sixty-fourth of the frame at one point

// Rec. 709 in integers: luma x 10000 from 8-bit channels; Cb = (B - Y) / 1.8556
// and Cr = (R - Y) / 1.5748, so with B and R x 10000 the chroma carries the
// factors below (times 255 for the 8-bit scale).
constexpr int64_t cb_scale = 18556 * 255;
constexpr int64_t cr_scale = 15748 * 255;

uint8_t *texel_at(const rgba8_image &image, uint32_t x, uint32_t y) {
    return image.pixels + size_t(y) * image.row_pitch + size_t(x) * 4;
}

void clear(const rgba8_image &target) {
    for (uint32_t y = 0; y < target.height; ++y) {
        for (uint32_t x = 0; x < target.width; ++x) {
            uint8_t *texel = texel_at(target, x, y);
            texel[0] = texel[1] = texel[2] = 0;
            texel[3] = 255;
        }
    }
}

uint8_t brightness(uint64_t count, uint64_t total, uint64_t full_share) {
    if (count == 0 || total == 0)
        return 0;
    const uint64_t rise = (255 - brightness_floor) * count * full_share / total;
    return uint8_t(std::min<uint64_t>(255, brightness_floor + rise));
}

uint8_t channel_level(const uint8_t *texel, int channel) {
    return channel < 3 ? texel[channel] : kelvane_luma(texel[0], texel[1], texel[2]);
}

// The waveform of one channel (0 red, 1 green, 2 blue, 3 luma) across
// `columns` texture columns from x0, written into the colour components the
// mask names (the others are left as they are).
void draw_waveform(const rgba8_image &frame, int channel, const rgba8_image &target, uint32_t x0, uint32_t columns,
                   const bool components[3]) {
    if (columns == 0 || frame.width == 0)
        return;
    // Levels per frame column; each texture column then shows the frame
    // columns that fall into it (at least one, when the frame is narrower).
    std::vector<uint32_t> counts(size_t(frame.width) * levels, 0);   // [frame column * 256 + level]
    for (uint32_t y = 0; y < frame.height; ++y) {
        const uint8_t *texel = frame.pixels + size_t(y) * frame.row_pitch;
        for (uint32_t x = 0; x < frame.width; ++x, texel += 4)
            ++counts[size_t(x) * levels + channel_level(texel, channel)];
    }
    for (uint32_t column = 0; column < columns; ++column) {
        const uint32_t first = uint32_t(uint64_t(column) * frame.width / columns);
        const uint32_t end = std::max(uint32_t(uint64_t(column + 1) * frame.width / columns), first + 1);
        const uint64_t pixels = uint64_t(end - first) * frame.height;
        for (uint32_t row = 0; row < target.height; ++row) {
            // The levels this row shows, brightest at the top.
            const uint32_t low = (target.height - 1 - row) * levels / target.height;
            const uint32_t high = std::max((target.height - row) * levels / target.height, low + 1);
            uint64_t count = 0;
            for (uint32_t x = first; x < end; ++x)
                for (uint32_t level = low; level < high; ++level)
                    count += counts[size_t(x) * levels + level];
            const uint8_t lit = brightness(count, pixels, waveform_full_share);
            uint8_t *texel = texel_at(target, x0 + column, row);
            for (int c = 0; c < 3; ++c) {
                if (components[c])
                    texel[c] = lit;
            }
        }
    }
}

// Where a chroma value (times 2 x scale) falls on an axis of `size` texels
// spanning -0.5 ... 0.5; false outside. A value of exactly 0.5 belongs to the
// last texel.
bool chroma_texel(int64_t chroma, int64_t scale, uint32_t size, uint32_t &out) {
    const int64_t position = (chroma + scale) * int64_t(size);   // (value + 0.5) * size * 2 * scale
    if (position < 0 || position > 2 * scale * int64_t(size))
        return false;
    out = std::min(uint32_t(position / (2 * scale)), size - 1);
    return true;
}

void draw_vectorscope(const rgba8_image &frame, const rgba8_image &target, int64_t zoom) {
    const uint32_t width = target.width / 2, height = target.height;
    std::vector<uint32_t> counts(size_t(width) * height, 0);
    std::vector<uint64_t> sums(size_t(width) * height * 3, 0);
    for (uint32_t y = 0; y < frame.height; ++y) {
        const uint8_t *texel = frame.pixels + size_t(y) * frame.row_pitch;
        for (uint32_t x = 0; x < frame.width; ++x, texel += 4) {
            const int64_t r = texel[0], g = texel[1], b = texel[2];
            const int64_t luma = 2126 * r + 7152 * g + 722 * b;
            uint32_t column = 0, row = 0;
            if (!chroma_texel(2 * zoom * (b * 10000 - luma), cb_scale, width, column) ||
                !chroma_texel(-2 * zoom * (r * 10000 - luma), cr_scale, height, row) || (column == 0 && row == 0))
                continue;
            const size_t at = size_t(row) * width + column;
            ++counts[at];
            sums[at * 3 + 0] += uint64_t(r);
            sums[at * 3 + 1] += uint64_t(g);
            sums[at * 3 + 2] += uint64_t(b);
        }
    }
    const uint64_t total = uint64_t(frame.width) * frame.height;
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t column = 0; column < width; ++column) {
            const size_t at = size_t(row) * width + column;
            if (counts[at] == 0)
                continue;
            // The average colour of the texel's pixels, scaled so that its
            // strongest component is the texel's brightness (grey for black).
            const uint64_t lit = brightness(counts[at], total, vectorscope_full_share);
            const uint64_t strongest = std::max({sums[at * 3], sums[at * 3 + 1], sums[at * 3 + 2]});
            uint8_t *texel = texel_at(target, column, row);
            for (int c = 0; c < 3; ++c)
                texel[c] = uint8_t(strongest > 0 ? sums[at * 3 + c] * lit / strongest : lit);
        }
    }
}

} // namespace

kelvane_scope kelvane_scope_for_mode(bool monochrome, double mode) {
    if (monochrome)
        return mode == 1 ? kelvane_scope::waveform_luma : kelvane_scope::none;
    if (mode == 1)
        return kelvane_scope::waveform_luma;
    if (mode == 3)
        return kelvane_scope::waveform_rgb;
    if (mode == 4)
        return kelvane_scope::rgb_parade;
    if (mode == 5)
        return kelvane_scope::vectorscope;
    if (mode == 6)
        return kelvane_scope::vectorscope_zoomed;
    return kelvane_scope::none;
}

void kelvane_draw_scope(const rgba8_image &frame, kelvane_scope scope, const rgba8_image &target) {
    if (target.width < 2 || target.height < 1)
        return;
    clear(target);
    static constexpr bool all[3] = {true, true, true};
    static constexpr bool only[3][3] = {{true, false, false}, {false, true, false}, {false, false, true}};
    switch (scope) {
    case kelvane_scope::none:
        break;
    case kelvane_scope::waveform_luma:
        draw_waveform(frame, 3, target, 0, target.width, all);
        break;
    case kelvane_scope::waveform_rgb:
        for (int c = 0; c < 3; ++c)
            draw_waveform(frame, c, target, 0, target.width, only[c]);
        break;
    case kelvane_scope::rgb_parade:
        for (uint32_t c = 0; c < 3; ++c) {
            const uint32_t x0 = c * target.width / 3, x1 = (c + 1) * target.width / 3;
            draw_waveform(frame, int(c), target, x0, x1 - x0, only[c]);
        }
        break;
    case kelvane_scope::vectorscope:
        draw_vectorscope(frame, target, 1);
        break;
    case kelvane_scope::vectorscope_zoomed:
        draw_vectorscope(frame, target, 2);
        break;
    }
}

void kelvane_clone_frame(const rgba8_image &frame, const rgba8_image &clone) {
    if (frame.width == 0 || frame.height == 0)
        return;
    for (uint32_t y = 0; y < clone.height; ++y) {
        const uint8_t *source_row = frame.pixels + size_t(uint64_t(y) * frame.height / clone.height) * frame.row_pitch;
        uint8_t *row = clone.pixels + size_t(y) * clone.row_pitch;
        if (clone.width == frame.width) {
            std::memcpy(row, source_row, size_t(frame.width) * 4);
            continue;
        }
        for (uint32_t x = 0; x < clone.width; ++x)
            std::memcpy(row + size_t(x) * 4, source_row + size_t(uint64_t(x) * frame.width / clone.width) * 4, 4);
    }
}

} // namespace hostsim
