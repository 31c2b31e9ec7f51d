// The stand-in's stress mode: its thread reconnects and rewrites the field
// of view without pause while frames run, while the plug-in and the stand-in
// itself are unloaded and loaded again. Nothing may hang, crash or race
// (this test also runs under ThreadSanitizer: make test-tsan).
#include "hostsim_runner.hpp"

#include <gtest/gtest.h>

#include <string>

using hostsim_test::run_script;

TEST(camera_tools_stress, reconnecting_continuously_survives_unloading_either_side) {
    const std::string peer = CAMERA_PEER_PATH;
    const auto result = run_script("load " + peer + R"(
camera-tools load
device
runtime
camera-tools connect
camera-tools stress on
config PEER CALL "start 1; move 0.5 0 0 1"
frame 40
camera-tools fov 70
config PEER CALL fov
frame 40
unload "Camera peer"
frame 20
load )" + peer + R"(
camera-tools connect
frame 20
camera-tools unload
config PEER CALL "start 1"
frame 5
camera-tools load
camera-tools stress on
camera-tools connect
frame 20
camera-tools stress off
log
)");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("info|fov 70")) << result.output;
    EXPECT_EQ(result.count_line("connect true"), 3u) << result.output;
    // The plug-in still holds the unloaded stand-in's entry points: calling
    // them is answered, not a crash.
    EXPECT_TRUE(result.has_line("info|start result 4")) << result.output;
}
