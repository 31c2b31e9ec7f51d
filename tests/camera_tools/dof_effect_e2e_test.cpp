// The depth-of-field effect's frame stacker driven by set-uniform alone, with
// the stand-in's camera moved for each frame: the stack must reproduce the
// thin-lens reference of the same aperture points.
#include "hostsim_runner.hpp"
#include "portable_math.hpp"
#include "scene.hpp"
#include "script_output.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using hostsim_test::read_png;
using hostsim_test::rgba_picture;
using hostsim_test::run_script;
using hostsim_test::temp_folder;

namespace {

constexpr const char *effect = "Tarnwick_SEDRIN_DOF.fx";

// Aperture points whose focus-plane shifts are whole pixels at a 90 degree
// field of view (f = 640) and focus 24 (16 and 12 pixels), so the stack needs
// no resampling there.
struct point {
    double x, y;
};
const std::vector<point> aperture = {{0.6, 0},     {-0.6, 0},    {0, 0.6},      {0, -0.6},
                                     {0.45, 0.45}, {-0.45, 0.45}, {0.45, -0.45}, {-0.45, -0.45}};
constexpr double focus = hostsim::scene_layout::card_depth;

std::string set(const std::string &uniform, const std::string &values) {
    return std::string("set-uniform ") + effect + " " + uniform + " " + values + "\n";
}

// The scene through the stand-in, the effect loaded, a pinhole frame saved,
// then one stacked frame per aperture point and the finished stack saved.
// `lens` sets more uniforms before the session.
std::string stacking_script(const std::string &lens = {}) {
    std::string script = "camera-tools load\ncamera-tools fov 90\ndevice\nruntime\n";
    script += std::string("effects ${SOURCE}/host/effects/") + effect + "\nscene on\n";
    script += set("SedrinFieldOfView", "1.5707964") + set("SedrinFocusDelta", std::to_string(1.0 / focus)) +
              set("SedrinBokehIntensity", "0") + lens;
    script += "frame\nsave-frame ${OUT}/pinhole.png\n" + set("SedrinState", "1") + "frame\n" + set("SedrinState", "2");
    std::string points;
    for (const point &p : aperture) {
        const std::string xy = std::to_string(p.x) + " " + std::to_string(p.y);
        script += "camera-tools move " + xy + "\n" + set("SedrinSampleOffset", xy) + set("SedrinBlendThis", "1") +
                  set("SedrinBlendWeight", "1") + "frame\n";
        points += " " + xy;
    }
    script += "camera-tools move 0 0\n" + set("SedrinBlendThis", "0") + set("SedrinState", "4") +
              "frame\nsave-frame ${OUT}/stacked.png\n";
    script += "scene lens " + std::to_string(focus) + " ${OUT}/lens.png ${OUT}/lens.pfm points" + points + "\n";
    return script;
}

// A portable float map as written by `scene lens`: RGB rows, top row first
// after reading.
struct float_picture {
    int width = 0, height = 0;
    std::vector<float> rgb;
    const float *at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

float_picture read_pfm(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    float_picture picture;
    double scale = 0;
    in >> magic >> picture.width >> picture.height >> scale;
    in.get();
    if (magic != "PF" || scale >= 0 || picture.width <= 0 || picture.height <= 0)
        return {};
    picture.rgb.resize(size_t(picture.width) * picture.height * 3);
    for (int row = picture.height; row-- > 0;)
        in.read(reinterpret_cast<char *>(&picture.rgb[size_t(row) * picture.width * 3]),
                std::streamsize(size_t(picture.width) * 3 * sizeof(float)));
    return in ? picture : float_picture{};
}

struct region {
    int left, top, right, bottom;
};

// The largest difference of a colour channel between the pictures inside
// the region, in byte steps.
double largest_difference(const rgba_picture &a, const rgba_picture &b, region r) {
    double largest = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(double(a.at(x, y)[c]) - double(b.at(x, y)[c])));
    return largest;
}

double brightness(const rgba_picture &p, int x, int y) {
    return (double(p.at(x, y)[0]) + p.at(x, y)[1] + p.at(x, y)[2]) / 3;
}

// The card as the centre camera sees it, a pixel inside its edges.
region card_region(double f) {
    using namespace hostsim::scene_layout;
    return {int(640 + f * card_left / card_depth) + 1, int(360 - f * card_top / card_depth) + 1,
            int(640 + f * card_right / card_depth) - 1, int(360 - f * card_bottom / card_depth) - 1};
}

} // namespace

TEST(dof_effect, stacked_camera_moves_reproduce_the_thin_lens) {
    temp_folder out("dof_effect_stack");
    const auto result = run_script(stacking_script(), {{"OUT", out.path().string()}});
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const rgba_picture pinhole = read_png(out / "pinhole.png"), stacked = read_png(out / "stacked.png");
    const float_picture lens = read_pfm(out / "lens.pfm");
    ASSERT_EQ(stacked.width, 1280);
    ASSERT_EQ(pinhole.width, 1280);
    ASSERT_EQ(lens.width, 1280);
    const double f = hostsim::focal_length_pixels(90, 1280);

    // The focus plane stays as sharp as the pinhole picture.
    EXPECT_LE(largest_difference(stacked, pinhole, card_region(f)), 2.0);

    // Everywhere the shifted frames still cover (16 pixels from the edges),
    // the stack is the thin lens of the same aperture points.
    double largest = 0;
    for (int y = 17; y < 720 - 17; ++y)
        for (int x = 17; x < 1280 - 17; ++x)
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(double(stacked.at(x, y)[c]) - 255.0 * lens.at(x, y)[c]));
    EXPECT_LE(largest, 2.0);

    // A bright point far behind the focus plane spreads into the pattern of
    // the aperture points, scaled by f (1/focus - 1/depth).
    using namespace hostsim::scene_layout;
    const double light_x = lights_left + 5 * lights_spacing, light_y = lights_bottom + 2 * lights_spacing;
    const double centre_x = 640 + f * light_x / lights_depth, centre_y = 360 - f * light_y / lights_depth;
    const double factor = f * (1 / focus - 1 / lights_depth);
    const double sky = brightness(stacked, int(centre_x), int(centre_y));
    EXPECT_LT(std::abs(sky - brightness(pinhole, int(centre_x) + 16, int(centre_y) + 16)), 8.0)
        << "no sample lands on the point's own place";
    for (const point &p : aperture) {
        // Brightness-weighted centre of the spot around its predicted place.
        const double px = centre_x + factor * p.x, py = centre_y - factor * p.y;
        double sum = 0, sum_x = 0, sum_y = 0;
        for (int y = int(py) - 4; y <= int(py) + 4; ++y)
            for (int x = int(px) - 4; x <= int(px) + 4; ++x) {
                const double excess = std::max(0.0, brightness(stacked, x, y) - sky - 4);
                sum += excess;
                sum_x += excess * (x + 0.5);
                sum_y += excess * (y + 0.5);
            }
        ASSERT_GT(sum, 0) << "no spot near " << px << "," << py;
        EXPECT_NEAR(sum_x / sum, px, 0.75) << p.x << "," << p.y;
        EXPECT_NEAR(sum_y / sum, py, 0.75) << p.x << "," << p.y;
    }
}

TEST(dof_effect, each_session_starts_on_an_empty_stack_and_idle_frames_pass) {
    temp_folder out("dof_effect_sessions");
    // A first session stacks two displaced frames; after it, idle frames pass
    // unchanged, as does a rendering frame before anything is stacked, and a
    // second session of one frame from the centre shows exactly the pinhole
    // picture: nothing of the first stack is left.
    std::string script = "camera-tools load\ncamera-tools fov 90\ndevice\nruntime\n";
    script += std::string("effects ${SOURCE}/host/effects/") + effect + "\nscene on\n";
    script += set("SedrinFieldOfView", "1.5707964") + set("SedrinFocusDelta", std::to_string(1.0 / focus)) +
              set("SedrinBokehIntensity", "0") + "frame\nsave-frame ${OUT}/pinhole.png\n";
    const auto session = [&](const std::vector<point> &points) {
        std::string lines = set("SedrinState", "1") + "frame\n" + set("SedrinState", "2");
        for (const point &p : points) {
            const std::string xy = std::to_string(p.x) + " " + std::to_string(p.y);
            lines += "camera-tools move " + xy + "\n" + set("SedrinSampleOffset", xy) +
                     set("SedrinBlendThis", "1") + set("SedrinBlendWeight", "1") + "frame\n";
        }
        return lines + "camera-tools move 0 0\n" + set("SedrinBlendThis", "0") + set("SedrinState", "4") + "frame\n";
    };
    script += session({{0.6, 0}, {0, 0.6}}) + "save-frame ${OUT}/first.png\n";
    script += set("SedrinState", "0") + "frame\nsave-frame ${OUT}/idle.png\n";
    script += set("SedrinState", "1") + "frame\n" + set("SedrinState", "2") + "frame\nsave-frame ${OUT}/waiting.png\n";
    script += session({{0, 0}}) + "save-frame ${OUT}/second.png\n";
    const auto result = run_script(script, {{"OUT", out.path().string()}});
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const rgba_picture pinhole = read_png(out / "pinhole.png");
    ASSERT_EQ(pinhole.width, 1280);
    EXPECT_NE(read_png(out / "first.png").rgba, pinhole.rgba);
    EXPECT_EQ(read_png(out / "idle.png").rgba, pinhole.rgba);
    EXPECT_EQ(read_png(out / "waiting.png").rgba, pinhole.rgba);
    EXPECT_EQ(read_png(out / "second.png").rgba, pinhole.rgba);
}
