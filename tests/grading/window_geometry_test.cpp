// The geometry and numbers the grading window computes without the toolkit:
// which scope a mode value draws, where histogram bars start, where the
// vectorscope's targets sit, and what the hue-band table reads out.
#include "band_readout.hpp"
#include "histogram_outline.hpp"
#include "scope_modes.hpp"
#include "vectorscope_geometry.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace grading;

namespace {

constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

} // namespace

TEST(scope_modes, every_value_outside_the_list_draws_nothing_and_has_no_name) {
    const struct {
        bool monochrome;
        int32_t mode;
        scope_kind kind;
    } cases[] = {
        {false, 0, scope_kind::histogram_luma},   {false, 1, scope_kind::waveform_image},
        {false, 2, scope_kind::histogram_rgb},    {false, 4, scope_kind::waveform_image},
        {false, 5, scope_kind::vectorscope},      {false, 6, scope_kind::vectorscope},
        {false, 7, scope_kind::none},             {false, -1, scope_kind::none},
        {false, INT32_MIN, scope_kind::none},     {false, INT32_MAX, scope_kind::none},
        {true, 0, scope_kind::histogram_luma},    {true, 1, scope_kind::waveform_image},
        {true, 2, scope_kind::none},              {true, 5, scope_kind::none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.monochrome ? " monochrome" : " colour"));
        EXPECT_EQ(scope_kind_of(c.monochrome, c.mode), c.kind);
        EXPECT_EQ(scope_mode_name(c.monochrome, c.mode) == nullptr, c.kind == scope_kind::none);
    }
    EXPECT_EQ(std::vector<std::string>(scope_mode_names(true).begin(), scope_mode_names(true).end()),
              (std::vector<std::string>{"Histogram Y", "Waveform Y"}));
    ASSERT_EQ(scope_mode_names(false).size(), 7u);
    EXPECT_STREQ(scope_mode_names(false)[4], "Waveform RGB Parade");
    EXPECT_STREQ(scope_mode_name(false, 6), "Vectorscope 2x Zoom");
}

TEST(histogram_outline, bars_stay_inside_their_box_whatever_the_texture_holds) {
    const struct {
        float value;
        float top;   // fraction of the height from the top
    } cases[] = {
        {0.0f, 1.0f},  {0.005f, 0.5f},    {0.01f, 0.0f},      {0.7f, 0.0f},
        {-0.3f, 1.0f}, {nan_value, 1.0f}, {infinity, 0.0f},   {-infinity, 1.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_NEAR(histogram_bar_top(c.value), c.top, 1e-6f);
    }
}

TEST(histogram_outline, reads_one_channel_of_the_interleaved_bins_into_the_box) {
    std::array<float, histogram_floats> data{};
    for (size_t i = 0; i < histogram_bins; ++i) {
        data[4 * i + 0] = 0.01f;   // red: every bar full
        data[4 * i + 2] = i == 128 ? 0.005f : -1.0f;
    }
    std::array<plot_point, histogram_bins> points;
    histogram_outline(data, 2, {100.0f, 50.0f}, {356.0f, 150.0f}, points);
    EXPECT_FLOAT_EQ(points[0].x, 100.0f);
    EXPECT_FLOAT_EQ(points[255].x, 355.0f);
    EXPECT_FLOAT_EQ(points[128].y, 100.0f);   // half the height
    EXPECT_FLOAT_EQ(points[127].y, 150.0f);   // clamped to the bottom edge

    histogram_outline(data, 0, {100.0f, 50.0f}, {356.0f, 150.0f}, points);
    EXPECT_FLOAT_EQ(points[200].y, 50.0f);
}

TEST(vectorscope_geometry, the_square_shrinks_to_a_narrow_area_and_centres_in_a_wide_one) {
    const float font_size = 10.0f;   // at most 400 pixels
    const vectorscope_layout narrow = layout_vectorscope({20.0f, 30.0f}, 300.0f, font_size);
    EXPECT_FLOAT_EQ(narrow.side, 300.0f);
    EXPECT_FLOAT_EQ(narrow.square_min.x, 20.0f);
    EXPECT_FLOAT_EQ(narrow.centre.x, 170.0f);
    EXPECT_FLOAT_EQ(narrow.centre.y, 180.0f);

    const vectorscope_layout wide = layout_vectorscope({20.0f, 30.0f}, 600.0f, font_size);
    EXPECT_FLOAT_EQ(wide.side, 400.0f);
    EXPECT_FLOAT_EQ(wide.square_min.x, 120.0f);
    EXPECT_FLOAT_EQ(wide.plot_side, 400.0f * vectorscope_plot_scale);
}

// The scope image maps chroma (Cb, -Cr) from -0.5 to 0.5 across plot_side
// pixels around the centre, so a 75 % colour bar lands at centre + chroma ·
// plot_side: each target's cross must sit exactly there.
TEST(vectorscope_geometry, targets_sit_where_seventy_five_percent_bars_land) {
    const vectorscope_layout layout = layout_vectorscope({0.0f, 0.0f}, 500.0f, 13.0f);
    ASSERT_EQ(vectorscope_targets().size(), 6u);
    for (const vectorscope_target &target : vectorscope_targets()) {
        SCOPED_TRACE(target.label);
        const float r = 0.75f * target.red, g = 0.75f * target.green, b = 0.75f * target.blue;
        const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        const float cb = (b - luma) / 1.8556f, cr = (r - luma) / 1.5748f;
        const plot_point at = vectorscope_target_position(layout, target);
        EXPECT_NEAR(at.x, layout.centre.x + cb * layout.plot_side, 0.01f);
        EXPECT_NEAR(at.y, layout.centre.y - cr * layout.plot_side, 0.01f);
    }
    // The most saturated colours reach 95 % of the square's half side.
    const plot_point green = vectorscope_target_position(layout, vectorscope_targets()[1]);
    const float green_radius = std::hypot(green.x - layout.centre.x, green.y - layout.centre.y) / 0.75f;
    EXPECT_NEAR(green_radius, 0.95f * 0.5f * layout.side, 0.01f);
}

TEST(band_readout, hue_shift_takes_the_short_way_round_red) {
    const struct {
        float hue, home, shift;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},            {-0.1f, 0.0f, -0.2f},         // red dragged below zero
        {0.05f, 5.0f / 6.0f, 0.43333f}, {0.75f, 0.75f, 0.0f},         // magenta past red; purple at home
        {0.5f, 0.0f, 1.0f},            {1.0f / 3.0f - 0.25f, 1.0f / 3.0f, -0.5f},
        // Whole turns away (a preset's value), either way round.
        {2.6f, 0.5f, 0.2f},            {-1.6f, 0.5f, -0.2f},          {3.0f, 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.hue) + " from " + std::to_string(c.home));
        EXPECT_NEAR(band_hue_shift(c.hue, c.home), c.shift, 1e-5f);
    }
    EXPECT_TRUE(band_readout_is_zero(0.0049f));
    EXPECT_TRUE(band_readout_is_zero(-0.0049f));
    EXPECT_FALSE(band_readout_is_zero(0.005f));
    EXPECT_FALSE(band_readout_is_zero(nan_value));
}
