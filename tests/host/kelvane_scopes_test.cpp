// The grading effect's scope pictures and frame clone, drawn from small
// frames: where waveform lines and vectorscope points land, in what colour,
// and which mode asks for which picture.
#include "effects/kelvane_scopes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using hostsim::kelvane_scope;
using hostsim::rgba8_image;

// Owns a tightly packed RGBA8 buffer whose row pitch is width * 4. The tests draw through image()
// and then read the result back from bytes, so the drawing functions must write into this same
// buffer.
struct picture {
    uint32_t width, height;
    std::vector<uint8_t> bytes;

    // Zero-filling leaves alpha at 0 too, so a fresh texel is transparent black rather than the
    // opaque black that lit() skips. An assertion on lit() after a draw therefore also proves that
    // the draw painted every texel of the background.
    picture(uint32_t w, uint32_t h) : width(w), height(h), bytes(size_t(w) * h * 4, 0) {}
    // A frame whose pixel at (x, y) has the colour the function gives.
    picture(uint32_t w, uint32_t h, const std::function<std::array<uint8_t, 3>(uint32_t, uint32_t)> &colour) : picture(w, h) {
        // Every frame pixel gets alpha 255, so only the colour function decides what the scope
        // sees.
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const auto c = colour(x, y);
                uint8_t *p = at(x, y);
                p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
            }
    }
    rgba8_image image() { return {bytes.data(), width, height, width * 4}; }
    // Offsets are computed in size_t so that y * width cannot wrap in 32 bits, and there is no
    // bounds check. For example, (3, 2) in a 40-wide picture is byte (2 * 40 + 3) * 4 = 332.
    uint8_t *at(uint32_t x, uint32_t y) { return &bytes[(size_t(y) * width + x) * 4]; }
    std::array<uint8_t, 4> texel(uint32_t x, uint32_t y) {
        const uint8_t *p = at(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    // Texels that are not the opaque black background.
    std::vector<std::pair<uint32_t, uint32_t>> lit() {
        std::vector<std::pair<uint32_t, uint32_t>> found;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                if (texel(x, y) != std::array<uint8_t, 4>{0, 0, 0, 255})
                    found.emplace_back(x, y);
        return found;
    }
};

picture uniform_frame(uint8_t r, uint8_t g, uint8_t b) {
    // A 40 x 30 frame in one opaque colour, so every pixel lands on the same waveform row or the
    // same vectorscope point.
    return picture(40, 30, [=](uint32_t, uint32_t) { return std::array<uint8_t, 3>{r, g, b}; });
}

// The frame is taken by value because image() is not const. The 256 x 256 target starts
// zero-filled, which makes any texel the scope fails to paint show up as lit.
picture scope_of(picture frame, kelvane_scope scope) {
    picture target(256, 256);
    hostsim::kelvane_draw_scope(frame.image(), scope, target.image());
    return target;
}

const std::array<uint8_t, 4> white{255, 255, 255, 255};

TEST(kelvane_scopes, a_grey_frame_gives_one_waveform_line_at_its_level) {
    // A grey frame has equal channels, so the luma and RGB waveforms agree: each of the 256
    // columns gets one white texel at row 255 - level. Level 0 lands on the bottom row 255, level
    // 37 on row 218, and level 255 on row 0.
    for (const uint8_t level : {0, 37, 128, 255}) {
        for (const kelvane_scope scope : {kelvane_scope::waveform_luma, kelvane_scope::waveform_rgb}) {
            picture target = scope_of(uniform_frame(level, level, level), scope);
            const auto lit = target.lit();
            ASSERT_EQ(lit.size(), 256u) << int(level);
            for (const auto &[x, y] : lit) {
                EXPECT_EQ(y, 255u - level);
                EXPECT_EQ(target.texel(x, y), white);
            }
        }
    }
}

TEST(kelvane_scopes, waveform_columns_follow_the_frame_from_left_to_right) {
    // Left half black, right half white.
    picture frame(64, 8, [](uint32_t x, uint32_t) {
        // Frame columns 0 to 31 are black and columns 32 to 63 are white. Spread over 256 target
        // columns, the black half covers 0 to 127 and the white half covers 128 to 255.
        const uint8_t v = x < 32 ? 0 : 255;
        return std::array<uint8_t, 3>{v, v, v};
    });
    picture target = scope_of(frame, kelvane_scope::waveform_luma);
    for (uint32_t x = 0; x < 256; ++x) {
        // Black belongs on the bottom row and white on the top row. The second check makes sure
        // the opposite end of each column stays unlit.
        EXPECT_EQ(target.texel(x, x < 128 ? 255 : 0), white) << x;
        EXPECT_EQ(target.texel(x, x < 128 ? 0 : 255)[0], 0) << x;
    }
}

TEST(kelvane_scopes, the_parade_puts_red_green_and_blue_side_by_side_in_their_colours) {
    // The parade gives each channel a third of the width, with red in 0 to 84, green in 85 to 169
    // and blue in 170 to 255. Each channel sits at row 255 - level: red 200 lands on row 55, green
    // 100 on row 155, and blue 50 on row 205, so exactly one texel is lit per column.
    picture target = scope_of(uniform_frame(200, 100, 50), kelvane_scope::rgb_parade);
    const struct { uint32_t first, last, row; std::array<uint8_t, 4> colour; } thirds[] = {
        {0, 84, 255 - 200, {255, 0, 0, 255}},
        {85, 169, 255 - 100, {0, 255, 0, 255}},
        {170, 255, 255 - 50, {0, 0, 255, 255}},
    };
    EXPECT_EQ(target.lit().size(), 256u);
    for (const auto &third : thirds) {
        EXPECT_EQ(target.texel(third.first, third.row), third.colour);
        EXPECT_EQ(target.texel(third.last, third.row), third.colour);
    }
}

// Where Rec. 709 chroma puts a colour in the left half of a 256 x 256
// texture: Cb from -0.5 to 0.5 across 128 columns, -Cr from -0.5 to 0.5 down
// 256 rows; none when the zoomed chroma falls outside.
std::optional<std::pair<uint32_t, uint32_t>> expected_point(double r, double g, double b, double zoom) {
    // Computes Rec. 709 luma and then Cb = (B - Y) / 1.8556 and -Cr = -(R - Y) / 1.5748, both
    // scaled by zoom. The 1e-9 slack keeps a chroma of exactly 0.5 inside the plot despite
    // rounding, and the min() clamps put 0.5 on the last column or row instead of one past it.
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double cb = zoom * (b - y) / 1.8556, minus_cr = -zoom * (r - y) / 1.5748;
    if (std::abs(cb) > 0.5 + 1e-9 || std::abs(minus_cr) > 0.5 + 1e-9)
        return std::nullopt;
    // For pure red, Y is 0.2126, Cb is -0.11457 and -Cr is -0.5. That gives column floor(0.38543 *
    // 128) = 49 and row floor(0 * 256) = 0.
    return std::pair{std::min(uint32_t(std::floor((cb + 0.5) * 128)), 127u), std::min(uint32_t(std::floor((minus_cr + 0.5) * 256)), 255u)};
}

TEST(kelvane_scopes, a_pure_colour_lands_where_its_chroma_puts_it_in_its_own_colour) {
    // Each case expects one lit texel. The colour shown is consistent with the pixel scaled so its
    // largest channel reaches 255: grey 90 becomes white, and 160, 120, 110 times 255 / 160
    // becomes 255, 191, 175.
    const struct { uint8_t r, g, b; kelvane_scope scope; double zoom; std::array<uint8_t, 4> colour; } cases[] = {
        {255, 0, 0, kelvane_scope::vectorscope, 1, {255, 0, 0, 255}},
        {0, 0, 255, kelvane_scope::vectorscope, 1, {0, 0, 255, 255}},      // Cb 0.5: the half's last column
        {0, 255, 0, kelvane_scope::vectorscope, 1, {0, 255, 0, 255}},
        {90, 90, 90, kelvane_scope::vectorscope, 1, white},                // grey: the centre
        {90, 90, 90, kelvane_scope::vectorscope_zoomed, 2, white},
        {160, 120, 110, kelvane_scope::vectorscope, 1, {255, 191, 175, 255}},
        {160, 120, 110, kelvane_scope::vectorscope_zoomed, 2, {255, 191, 175, 255}},
    };
    for (const auto &c : cases) {
        picture target = scope_of(uniform_frame(c.r, c.g, c.b), c.scope);
        const auto point = expected_point(c.r / 255.0, c.g / 255.0, c.b / 255.0, c.zoom);
        ASSERT_TRUE(point);
        const auto lit = target.lit();
        ASSERT_EQ(lit.size(), 1u) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_EQ(lit[0], *point) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_EQ(target.texel(point->first, point->second), c.colour);
    }
    // Pins expected_point itself to the hand-traced pure red point (49, 0) that the end-to-end
    // test also checks.
    EXPECT_EQ(expected_point(1, 0, 0, 1), (std::pair<uint32_t, uint32_t>{49, 0}));
}

TEST(kelvane_scopes, zoom_doubles_the_distance_from_the_centre_and_drops_what_falls_outside) {
    // Half red, half a pale red: at 2x the pure red leaves the plot.
    picture frame(20, 10, [](uint32_t x, uint32_t) {
        // Pure red's -Cr of -0.5 doubles to -1 at 2x and leaves the plot. The pale red's luma is
        // about 0.501, giving -Cr of about -0.08, which doubles to about -0.16 and stays inside.
        return x < 10 ? std::array<uint8_t, 3>{255, 0, 0} : std::array<uint8_t, 3>{160, 120, 110};
    });
    EXPECT_EQ(scope_of(frame, kelvane_scope::vectorscope).lit().size(), 2u);
    picture zoomed = scope_of(frame, kelvane_scope::vectorscope_zoomed);
    ASSERT_EQ(zoomed.lit().size(), 1u);
    EXPECT_EQ(zoomed.lit()[0], *expected_point(160 / 255.0, 120 / 255.0, 110 / 255.0, 2));
}

TEST(kelvane_scopes, modes_choose_the_picture_and_others_leave_the_background) {
    // Only whole modes 1, 3, 4, 5 and 6 choose a picture. Modes 0, 2, 7, negative values,
    // fractions and NaN give none, and in monochrome mode 5 gives none while mode 1 still gives
    // the luma waveform.
    const struct { bool monochrome; double mode; kelvane_scope scope; } cases[] = {
        {false, 0, kelvane_scope::none}, {false, 1, kelvane_scope::waveform_luma}, {false, 2, kelvane_scope::none},
        {false, 3, kelvane_scope::waveform_rgb}, {false, 4, kelvane_scope::rgb_parade}, {false, 5, kelvane_scope::vectorscope},
        {false, 6, kelvane_scope::vectorscope_zoomed}, {false, 7, kelvane_scope::none}, {false, -1, kelvane_scope::none},
        {false, 1.5, kelvane_scope::none}, {false, NAN, kelvane_scope::none}, {true, 0, kelvane_scope::none},
        {true, 1, kelvane_scope::waveform_luma}, {true, 5, kelvane_scope::none},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hostsim::kelvane_scope_for_mode(c.monochrome, c.mode), c.scope) << c.monochrome << " " << c.mode;

    // No picture: the last one does not linger.
    picture target = scope_of(uniform_frame(200, 10, 10), kelvane_scope::vectorscope);
    // Drawing with no scope still repaints the opaque black background over the vectorscope point
    // drawn just before.
    hostsim::kelvane_draw_scope(uniform_frame(200, 10, 10).image(), kelvane_scope::none, target.image());
    EXPECT_TRUE(target.lit().empty());
}

TEST(kelvane_scopes, the_clone_is_the_frame_scaled_to_its_size) {
    // Each pixel's red and green hold its x and y, so a cloned texel names the source pixel it
    // came from.
    picture frame(4, 2, [](uint32_t x, uint32_t y) { return std::array<uint8_t, 3>{uint8_t(x), uint8_t(y), 7}; });
    picture same(4, 2), half(2, 1), double_size(8, 4);
    hostsim::kelvane_clone_frame(frame.image(), same.image());
    hostsim::kelvane_clone_frame(frame.image(), half.image());
    hostsim::kelvane_clone_frame(frame.image(), double_size.image());
    EXPECT_EQ(same.bytes, frame.bytes);
    // These expectations fit sampling source pixel (floor(x * 4 / dest width), floor(y * 2 / dest
    // height)). For half-size texel (1, 0) that is source (2, 0). For double-size texel (7, 3) it
    // is source (3, 1), and for (2, 1) it is source (1, 0).
    EXPECT_EQ(half.texel(1, 0), (std::array<uint8_t, 4>{2, 0, 7, 255}));
    EXPECT_EQ(double_size.texel(7, 3), (std::array<uint8_t, 4>{3, 1, 7, 255}));
    EXPECT_EQ(double_size.texel(2, 1), (std::array<uint8_t, 4>{1, 0, 7, 255}));
}

} // namespace
