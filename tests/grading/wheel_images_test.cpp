// The two wheel pictures drawn at build time and embedded into the module,
// sampled where the widgets put hues and amounts: hue 0 at the top, hues
// counter-clockwise, saturation growing outward on the colour wheel; on the
// hue wheels luma on the left half and saturation on the right.
#include "script_output.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

using hostsim_test::read_png;
using hostsim_test::rgba_picture;

namespace {

struct hsv {
    float hue, saturation, value;   // hue in turns, 0 … 1
};

hsv to_hsv(const uint8_t *p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
    float hue = 0.0f;
    if (range > 0.0f) {
        if (high == r)
            hue = (g - b) / range / 6.0f;
        else if (high == g)
            hue = ((b - r) / range + 2.0f) / 6.0f;
        else
            hue = ((r - g) / range + 4.0f) / 6.0f;
    }
    return {hue - std::floor(hue), high > 0.0f ? range / high : 0.0f, high};
}

// The shorter way round between two hues, in turns.
float hue_distance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 1.0f - d);
}

// The pixel of a disc of `size` at column x0 at this hue and radius (a
// fraction of the disc's half size), as the widgets place them on screen.
const uint8_t *disc_pixel(const rgba_picture &picture, int x0, int size, float hue, float radius) {
    const float angle = 2.0f * std::numbers::pi_v<float> * hue, half = 0.5f * float(size);
    const int x = x0 + int(half - std::sin(angle) * radius * half), y = int(half - std::cos(angle) * radius * half);
    return picture.at(x, y);
}

} // namespace

TEST(wheel_images, the_colour_wheel_puts_hue_zero_up_and_runs_counter_clockwise) {
    const rgba_picture wheel = read_png(std::string(KELVANE_WHEEL_IMAGES_DIR) + "/colour_wheel.png");
    ASSERT_EQ(wheel.width, 512);
    ASSERT_EQ(wheel.height, 512);
    for (int step = 0; step < 12; ++step) {
        const float hue = float(step) / 12.0f;
        SCOPED_TRACE(hue);
        const hsv seen = to_hsv(disc_pixel(wheel, 0, 512, hue, 0.7f));
        EXPECT_LT(hue_distance(seen.hue, hue), 0.01f);
        EXPECT_GT(seen.value, 0.98f);
        // Saturation 1 lies at 0.92 of the half size (0.7544 of the widget's
        // radius over a picture of 0.82 of it).
        EXPECT_NEAR(seen.saturation, 0.7f / 0.92f, 0.03f);
        EXPECT_GT(to_hsv(disc_pixel(wheel, 0, 512, hue, 0.9f)).saturation, 0.95f);
    }
    EXPECT_LT(to_hsv(wheel.at(256, 256)).saturation, 0.02f);   // white in the middle
    EXPECT_EQ(wheel.at(2, 2)[3], 0);                             // transparent outside
}

TEST(wheel_images, the_hue_wheels_hold_luma_on_the_left_and_saturation_on_the_right) {
    const rgba_picture wheels = read_png(std::string(KELVANE_WHEEL_IMAGES_DIR) + "/hue_wheels.png");
    ASSERT_EQ(wheels.width, 512);
    ASSERT_EQ(wheels.height, 256);
    const float zero_ring = std::sqrt(0.5f);   // amount 0
    for (int step = 0; step < 8; ++step) {
        const float hue = float(step) / 8.0f;
        SCOPED_TRACE(hue);
        // Luma: dark inside, the pure hue on the zero ring, nearly white at the rim.
        const hsv dark = to_hsv(disc_pixel(wheels, 0, 256, hue, 0.35f));
        const hsv pure = to_hsv(disc_pixel(wheels, 0, 256, hue, zero_ring));
        const hsv light = to_hsv(disc_pixel(wheels, 0, 256, hue, 0.97f));
        EXPECT_LT(dark.value, 0.3f);
        EXPECT_LT(hue_distance(pure.hue, hue), 0.01f);
        EXPECT_GT(pure.saturation, 0.95f);
        EXPECT_GT(pure.value, 0.95f);
        EXPECT_LT(light.saturation, 0.15f);
        EXPECT_GT(light.value, 0.95f);
        // Saturation: grey inside, the hue growing stronger to the rim.
        const hsv grey = to_hsv(disc_pixel(wheels, 256, 256, hue, 0.2f));
        const hsv strong = to_hsv(disc_pixel(wheels, 256, 256, hue, 0.97f));
        EXPECT_LT(grey.saturation, 0.1f);
        EXPECT_NEAR(grey.value, 0.5f, 0.1f);
        EXPECT_LT(hue_distance(strong.hue, hue), 0.01f);
        EXPECT_GT(strong.saturation, 0.85f);
    }
}
