// The camera-tools stand-in end to end: a test plug-in (camera_peer_addon)
// calls the tools' entry points from the host's render thread, and the
// script reads what the stand-in recorded.
#include "hostsim_runner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using hostsim_test::run_script;

namespace {

const std::string peer = CAMERA_PEER_PATH;

// The peer on a runtime, with the stand-in loaded and connected.
std::string connected_peer(const std::string &tools = "camera-tools load") {
    return "load " + peer + "\n" + tools + "\ndevice\nruntime\ncamera-tools connect\n";
}

// Asks the peer to make the calls in the next frame.
std::string peer_calls(const std::string &calls) {
    // The peer reads PEER CALL at the next begin-effects event and then clears it, so the
    // semicolon-separated calls run in exactly the frame added here.
    return "config PEER CALL \"" + calls + "\"\nframe\n";
}

} // namespace

TEST(camera_tools, start_answers_forced_codes_and_refuses_a_second_session) {
    // The first start opens the session and returns 0, and a second start while it is active
    // returns 3. After the end, each forced result comes back as the next start's answer. A forced
    // 0 lets start succeed again.
    std::string script = connected_peer() + peer_calls("start 1") + "camera-tools session\n" + peer_calls("start 1") +
                         peer_calls("end") + "camera-tools session\n";
    for (const char *code : {"1", "2", "4", "9"})
        script += std::string("camera-tools result ") + code + "\n" + peer_calls("start 1");
    script += "camera-tools result 0\n" + peer_calls("start 1") + "log\ncamera-tools events\n";
    const auto result = run_script(script);
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_sequence({"connect true", "active"})) << result.output;
    EXPECT_TRUE(result.has_sequence({"info|start result 0", "info|start result 3", "info|start result 1",
                                     "info|start result 2", "info|start result 4", "info|start result 9",
                                     "info|start result 0"}))
        << result.output;
    EXPECT_TRUE(result.has_sequence({"start 1 0", "start 1 3", "end", "start 1 1", "start 1 2", "start 1 4",
                                     "start 1 9", "start 1 0"}))
        << result.output;
    // The session is queried twice, before and after the end, so "idle" appears once.
    EXPECT_EQ(result.count_line("idle"), 1u) << result.output;
}

TEST(camera_tools, moves_are_recorded_with_the_frame_they_arrived_in) {
    // The connect frame is none: frames 1 and 2 carry the calls.
    const auto result = run_script(connected_peer() + peer_calls("start 1; move 0.5 -0.25 0 1") +
                                   peer_calls("move -1 0.75 0 0; end") + "camera-tools moves\ncamera-tools moves\necho done\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // A move's frame number counts frames after connect, and the flag 1 or 0 is recorded as true
    // or false.
    EXPECT_TRUE(result.has_sequence({"move 1 0.5 -0.25 0 true", "move 2 -1 0.75 0 false", "done"})) << result.output;
}

TEST(camera_tools, protocol_errors_are_recorded_and_leave_the_camera) {
    struct error_case {
        const char *calls;
        const char *error_prefix;
    };
    const std::vector<error_case> cases = {
        {"move 1 0 0 1", "error move without a session at frame 1"},
        {"panorama", "error panorama move at frame 1"},
        {"start 1; move 1 0 2 1", "error move with z 2 at frame 1"},
        {"start 7", "error start with session type 7"},
    };
    // Every case runs its own script, so frame counting restarts and each error prefix must appear
    // exactly once.
    for (const error_case &c : cases) {
        const auto result = run_script(connected_peer() + peer_calls(c.calls) + "camera-tools events\n");
        ASSERT_EQ(result.exit_status, 0) << c.calls << "\n" << result.output << result.errors;
        EXPECT_EQ(result.lines_starting_with(c.error_prefix).size(), 1u) << c.calls << "\n" << result.output;
    }
}

TEST(camera_tools, the_field_of_view_reaches_the_plugin_buffer) {
    const auto result = run_script(connected_peer() + "camera-tools fov 75.5\n" + peer_calls("fov") + "log\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("info|fov 75.5")) << result.output;
}

TEST(camera_tools, the_partial_build_leaves_the_plugin_unconnected) {
    const auto result = run_script(connected_peer("camera-tools load partial") + peer_calls("start 1") + "log\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("connect false")) << result.output;
    EXPECT_TRUE(result.has_line("info|not connected")) << result.output;
}

TEST(camera_tools, commands_fail_clearly_without_the_stand_in_or_a_plugin) {
    const auto result = run_script(R"(
try camera-tools connect
camera-tools load
try camera-tools load
try camera-tools connect
try camera-tools latency 0
try camera-tools result 256
try camera-tools stress maybe
camera-tools unload
try camera-tools session
)");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines_starting_with("failed: the camera tools are not loaded").size(), 2u) << result.output;
    EXPECT_TRUE(result.has_line("failed: the camera tools are loaded already")) << result.output;
    EXPECT_TRUE(
        result.has_line("failed: no loaded module exports connectFromCameraTools and getDataFromCameraToolsBuffer"))
        << result.output;
    EXPECT_EQ(result.lines_starting_with("failed: ").size(), 7u) << result.output;
}
