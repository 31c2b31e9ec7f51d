// The 3-D scene through the stand-in's camera: parallax by depth, and the
// latency between a move and the frame that shows it.
#include "hostsim_runner.hpp"
#include "portable_math.hpp"
#include "scene.hpp"
#include "script_output.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

using hostsim_test::read_png;
using hostsim_test::rgba_picture;
using hostsim_test::run_script;
using hostsim_test::temp_folder;

namespace {

struct colour {
    uint8_t r, g, b;
};

// The first column of the row (from the left) showing one of the colours.
int first_column_of(const rgba_picture &picture, int row, std::initializer_list<colour> colours) {
    for (int x = 0; x < picture.width; ++x)
        for (const colour &c : colours)
            if (picture.at(x, row)[0] == c.r && picture.at(x, row)[1] == c.g && picture.at(x, row)[2] == c.b)
                return x;
    return -1;
}

} // namespace

TEST(scene, a_camera_step_moves_each_plane_by_its_parallax) {
    temp_folder out("scene_parallax");
    const auto result = run_script(R"(
camera-tools load
camera-tools fov 90
device
runtime
scene on
frame
save-frame ${OUT}/before.png
camera-tools move 0.6 0
frame
save-frame ${OUT}/after.png
)", {{"OUT", out.path().string()}});
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const rgba_picture before = read_png(out / "before.png"), after = read_png(out / "after.png");
    ASSERT_EQ(before.width, 1280);
    ASSERT_EQ(after.width, 1280);

    // With a 90 degree field of view the focal length is half the width. A
    // step of dx to the right moves a plane at depth z left by f dx / z.
    const double f = hostsim::focal_length_pixels(90, 1280), step = 0.6;
    struct plane_case {
        const char *name;
        double depth, left_edge;   // scene units
        int row;                   // crosses only this plane's left edge
        std::initializer_list<colour> colours;
    };
    using namespace hostsim::scene_layout;
    const plane_case planes[] = {
        {"card", card_depth, card_left, 400, {{230, 228, 214}, {38, 44, 62}}},
        {"wall", wall_depth, -2, 560, {{196, 192, 180}, {150, 86, 58}, {132, 74, 52}}},
    };
    for (const plane_case &plane : planes) {
        const double predicted_before = 640 + f * plane.left_edge / plane.depth;
        const double predicted_after = 640 + f * (plane.left_edge - step) / plane.depth;
        // The edge is the first pixel whose centre lies on the plane.
        EXPECT_EQ(first_column_of(before, plane.row, plane.colours), int(std::ceil(predicted_before - 0.5)))
            << plane.name;
        EXPECT_EQ(first_column_of(after, plane.row, plane.colours), int(std::ceil(predicted_after - 0.5)))
            << plane.name;
    }
}

TEST(scene, latency_delays_the_frame_that_shows_a_move) {
    temp_folder out("scene_latency");
    std::string script = R"(
load )" + std::string(CAMERA_PEER_PATH) + R"(
camera-tools load
camera-tools latency 3
device
runtime
scene on
camera-tools connect
frame
config PEER CALL "start 1; move 1 0 0 1"
)";
    for (int frame = 2; frame <= 6; ++frame)
        script += "frame\nsave-frame ${OUT}/" + std::to_string(frame) + ".png\n";
    const auto result = run_script(script, {{"OUT", out.path().string()}});
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // The move arrives in frame 2 and shows in frame 2 + 3.
    const rgba_picture still = read_png(out / "2.png");
    for (int frame = 3; frame <= 6; ++frame)
        EXPECT_EQ(read_png(out / (std::to_string(frame) + ".png")).rgba == still.rgba, frame < 5) << frame;
}
