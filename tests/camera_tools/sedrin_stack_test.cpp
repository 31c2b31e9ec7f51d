// The frame stacker's algorithm on small frames: the highlight expansion is
// undone exactly for unblurred pixels, and each lens effect does what its
// optics would.
#include "sedrin_stack.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace hostsim;

namespace {

constexpr uint32_t width = 64, height = 48;
constexpr size_t pixels = size_t(width) * height;

using picture = std::vector<uint8_t>;

// A checker of 4-pixel cells with a white point every 16 pixels.
picture test_picture() {
    picture p(pixels * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t *t = &p[(size_t(y) * width + x) * 4];
            const bool light = ((x / 4) + (y / 4)) % 2 == 0;
            t[0] = light ? 180 : 40;
            t[1] = light ? 150 : 60;
            t[2] = light ? 90 : 120;
            // The white points sit at x of 8, 24, 40 and 56 and y of 8, 24 and 40, so the 64 x 48
            // frame holds 4 × 3 = 12 of them.
            if (x % 16 == 8 && y % 16 == 8)
                t[0] = t[1] = t[2] = 255;
            t[3] = 255;
        }
    return p;
}

picture uniform_picture(uint8_t grey) {
    picture p(pixels * 4, grey);
    // Every fourth byte from index 3 is alpha, made opaque after the grey fill.
    for (size_t i = 3; i < p.size(); i += 4)
        p[i] = 255;
    return p;
}

// A 90 degree view (f = 32 pixels) focused so that a step of 1 shifts the
// focus plane by 8 pixels.
lens_settings plain_lens() {
    lens_settings lens;
    // 1.5707964 radians is 90 degrees, so f = 64 / 2 = 32 pixels. A ratio of 0.25 then shifts the
    // focus plane 32 × 0.25 = 8 pixels per unit step.
    lens.fov_radians = 1.5707964f;
    lens.focus_delta_ratio = 0.25f;
    return lens;
}

// Four axis steps of 0.6 and four diagonal steps of 0.4 on both axes, with no weight given.
const std::vector<stack_sample> samples = {{0.6f, 0}, {-0.6f, 0}, {0, 0.6f}, {0, -0.6f},
                                           {0.4f, 0.4f}, {-0.4f, 0.4f}, {0.4f, -0.4f}, {-0.4f, -0.4f}};

// Stacks the same picture once per sample (a scene without depth) and shows it.
picture stacked(const picture &source, const lens_settings &lens, const std::vector<stack_sample> &with = samples) {
    std::vector<uint16_t> stack(pixels * 4, 0);
    picture frame = source;
    float total = 0;
    for (const stack_sample &sample : with) {
        // stack_and_show writes the shown result over the frame it reads, so each sample starts
        // from a fresh copy of the source. The frame returned is the one written by the last call.
        frame = source;
        // The share comes from this sample's weight and the total of the earlier ones, so total
        // grows only after the call.
        stack_and_show(stack.data(), {frame.data(), width, height}, lens, sample, stack_share(sample.weight, total));
        total += sample.weight;
    }
    return frame;
}

int channel_difference(const picture &a, const picture &b, uint32_t x, uint32_t y, int c) {
    const size_t i = (size_t(y) * width + x) * 4 + c;
    return std::abs(int(a[i]) - int(b[i]));
}

int largest_difference(const picture &a, const picture &b, int channel) {
    int largest = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            largest = std::max(largest, channel_difference(a, b, x, y, channel));
    return largest;
}

} // namespace

TEST(sedrin_stack, unblurred_pixels_come_back_unchanged_through_the_highlight_expansion) {
    // Every byte value in every channel position, stacked without any shift.
    picture p(pixels * 4, 255);
    // Channel 0 runs through i, channel 1 through 7i and channel 2 through 255 - i, all modulo
    // 256. Since 7 is odd, each channel over the 3072 pixels takes every byte value exactly 12
    // times.
    for (size_t i = 0; i < pixels; ++i) {
        p[i * 4 + 0] = uint8_t(i);
        p[i * 4 + 1] = uint8_t(i * 7);
        p[i * 4 + 2] = uint8_t(255 - i);
    }
    for (const float colour : {0.0f, 0.5f, 1.0f}) {
        lens_settings lens = plain_lens();
        // A ratio of 0 keeps the samples from shifting, so only the highlight expansion and its
        // undoing act on the pixels. The check allows a difference of 1 for rounding.
        lens.focus_delta_ratio = 0;
        lens.bokeh_intensity = 0.7f;
        lens.bokeh_gamma = 0.5f;
        lens.bokeh_color_intensity = colour;
        const picture shown = stacked(p, lens);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(largest_difference(shown, p, c), 1) << "colour intensity " << colour << " channel " << c;
    }
}

TEST(sedrin_stack, the_whole_frame_shift_in_place_matches_the_per_pixel_sampling) {
    // Stacking and showing in one sweep overwrites the frame row by row while
    // later rows are still read: any shift direction must give what sampling
    // every pixel from an untouched frame gives (up to rounding).
    const picture source = test_picture();
    // Shifts of both signs on each axis, plus a zero shift and a purely horizontal one.
    const std::vector<stack_sample> shifts = {{0.37f, 0.81f}, {-0.52f, -0.23f}, {0.9f, -0.64f}, {-0.71f, 0.46f},
                                              {0, 0}, {0.5f, 0}};
    for (const float intensity : {0.0f, 0.7f}) {
        lens_settings lens = plain_lens();
        lens.bokeh_intensity = intensity;
        lens.bokeh_gamma = 0.5f;
        lens.bokeh_color_intensity = 0.5f;
        std::vector<uint16_t> swept(pixels * 4, 0), sampled(pixels * 4, 0);
        picture swept_frame, sampled_frame;
        float total = 0;
        for (const stack_sample &sample : shifts) {
            // Both stacks get the same share for each sample, so they differ only in how the frame
            // is read.
            const float share = stack_share(sample.weight, total);
            swept_frame = source;
            stack_and_show(swept.data(), {swept_frame.data(), width, height}, lens, sample, share);
            sampled_frame = source;
            // add_to_stack only accumulates. The sampled frame is reset each time, so its input is
            // as untouched as the swept one's.
            add_to_stack(sampled.data(), {sampled_frame.data(), width, height}, lens, sample, share);
            total += sample.weight;
        }
        // The sampled stack is shown once at the end. It is compared with the swept frame, which
        // already holds the last stack_and_show's shown result.
        show_stack(sampled.data(), {sampled_frame.data(), width, height}, lens);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(largest_difference(swept_frame, sampled_frame, c), 1) << "bokeh " << intensity << " channel " << c;
    }
}

TEST(sedrin_stack, a_long_session_of_unequal_weights_stays_on_the_exact_average) {
    // The 16-bit running average rounds at every frame: over hundreds of
    // noisy frames of unequal weight it must neither drift nor lean.
    lens_settings lens;   // no camera: no shift
    std::vector<uint16_t> stack(pixels * 4, 0);
    std::vector<double> sums(pixels * 3, 0.0);
    picture frame(pixels * 4);
    uint32_t noise = 12345;
    // A linear congruential generator. The top 8 bits of each state (>> 24) give a byte, and also
    // the weight below.
    const auto next = [&noise] { return noise = noise * 1664525u + 1013904223u; };
    float total = 0;
    for (int k = 0; k < 256; ++k) {
        for (uint8_t &byte : frame)
            byte = uint8_t(next() >> 24);
        // Weights run from 0.5 to just under 1.5 (0.5 + 255/256), so frames count unequally.
        const float weight = 0.5f + float(next() >> 24) / 256.0f;
        // Exact weighted sums are kept in double for the three colour channels only; alpha is not
        // checked.
        for (size_t i = 0; i < pixels; ++i)
            for (int c = 0; c < 3; ++c)
                sums[i * 3 + c] += weight * frame[i * 4 + c];
        // The sample has no shift and carries this frame's weight, matching the share passed with
        // it.
        stack_and_show(stack.data(), {frame.data(), width, height}, lens, {0, 0, weight}, stack_share(weight, total));
        total += weight;
    }
    double largest = 0, lean = 0;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) {
            // frame now holds the last call's shown result, compared with the exact weighted mean
            // sum / total.
            const double error = frame[i * 4 + c] - sums[i * 3 + c] / total;
            largest = std::max(largest, std::abs(error));
            lean += error;
        }
    // No channel may miss by more than one level. The mean signed error over all 3 × 3072 channels
    // must stay within 0.1, so the rounding does not lean one way.
    EXPECT_LE(largest, 1.0);
    EXPECT_LE(std::abs(lean / double(pixels * 3)), 0.1);
}

TEST(sedrin_stack, bokeh_intensity_keeps_a_spread_highlight_bright) {
    // One white pixel on black, spread over four places by the shifts.
    picture p = uniform_picture(0);
    const uint32_t x = 32, y = 24;
    // Sets red, green and blue of pixel (32, 24) to 255; alpha stays opaque.
    std::fill_n(&p[(size_t(y) * width + x) * 4], 3, uint8_t(255));
    // Each step of 0.5 moves 0.5 × 8 = 4 pixels, so the point is read from four places.
    const std::vector<stack_sample> four = {{0.5f, 0}, {-0.5f, 0}, {0, 0.5f}, {0, -0.5f}};
    lens_settings lens = plain_lens();
    const picture linear = stacked(p, lens, four);
    lens.bokeh_intensity = 0.7f;
    lens.bokeh_gamma = 0.5f;
    const picture bright = stacked(p, lens, four);
    // The point reads from 4 pixels away: it lands 4 pixels the other way.
    const uint32_t spot_x = x - 4;
    // Linear stacking gives the four samples equal shares and only one of them sees the point
    // here: 255 / 4 = 63.75, shown as 64.
    EXPECT_EQ(linear[(size_t(y) * width + spot_x) * 4], 64);
    EXPECT_GT(bright[(size_t(y) * width + spot_x) * 4], 128);
    // (32, 34) is 10 rows below the point, beyond the 4-pixel reach of every shift, so it stays 0
    // even with bokeh.
    EXPECT_EQ(bright[(size_t(y + 10) * width + x) * 4], 0) << "black stays black";
}

TEST(sedrin_stack, each_lens_effect_acts_where_its_optics_do) {
    const picture source = test_picture();
    // The stacked picture with no effect is the baseline every case is measured against.
    const picture plain = stacked(source, plain_lens());
    struct lens_case {
        const char *name;
        std::function<void(lens_settings &)> set;
        std::function<void(const picture &shown)> check;
    };
    const std::vector<lens_case> cases = {
        {"chromatic aberration: red and blue focus apart, green stays",
         [](lens_settings &l) { l.ca_enabled = true; l.ca_strength = 1; },
         [&](const picture &shown) {
             // Green may differ by at most 1 from the plain result, while red and blue must each
             // move by more than 10 somewhere.
             EXPECT_LE(largest_difference(shown, plain, 1), 1);   // rounding only
             EXPECT_GT(largest_difference(shown, plain, 0), 10);
             EXPECT_GT(largest_difference(shown, plain, 2), 10);
         }},
        {"astigmatism: the centre as before, the edges stretched",
         [](lens_settings &l) { l.astigmatism_enabled = true; l.astigmatism_strength = 2; },
         [&](const picture &shown) {
             // The centre pixel (32, 24) may differ by at most 2, while some red value elsewhere
             // must differ by more than 10.
             EXPECT_LE(channel_difference(shown, plain, width / 2, height / 2, 0), 2);
             EXPECT_GT(largest_difference(shown, plain, 0), 10);
         }},
        {"spherical aberration: the focus shift of the rim differs",
         [](lens_settings &l) { l.sphabb_enabled = true; l.sphabb_strength = 1; l.sphabb_curve = 2; },
         [&](const picture &shown) { EXPECT_GT(largest_difference(shown, plain, 0), 10); }},
        {"optical vignetting: a darker corner, the centre as before",
         [](lens_settings &l) { l.cateye_enabled = true; l.cateye_strength = 1; l.cateye_start = 0.3f; },
         [&](const picture &shown) {
             // The centre's red must match the plain result exactly. Index 0 is the top-left
             // pixel, whose red plus green must come out lower.
             EXPECT_EQ(channel_difference(shown, plain, width / 2, height / 2, 0), 0);
             const size_t corner = 0;
             EXPECT_LT(int(shown[corner]) + int(shown[corner + 1]), int(plain[corner]) + int(plain[corner + 1]));
         }},
    };
    for (const lens_case &c : cases) {
        SCOPED_TRACE(c.name);
        lens_settings lens = plain_lens();
        // Each case starts from plain_lens and changes only its own fields.
        c.set(lens);
        c.check(stacked(source, lens));
    }
}

TEST(sedrin_stack, without_corner_darkening_the_cat_eye_keeps_brightness) {
    const picture grey = uniform_picture(200);
    lens_settings lens = plain_lens();
    lens.cateye_enabled = true;
    lens.cateye_strength = 1;
    const picture dark = stacked(grey, lens);
    lens.cateye_no_vignetting = true;
    const picture kept = stacked(grey, lens);
    // With the cat-eye on, the top-left pixel of a uniform 200 grey gets darker. With
    // cateye_no_vignetting it stays exactly 200, and the centre of the darkened picture is
    // untouched.
    EXPECT_LT(dark[0], 200);
    EXPECT_EQ(kept[0], 200);
    EXPECT_EQ(dark[(size_t(height / 2) * width + width / 2) * 4], 200);
}
