// The simulator end to end: the hostsim program with the probe plug-in.
#include "hostsim_runner.hpp"
#include "script_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

using hostsim_test::run_hostsim;
using hostsim_test::run_script;

namespace {

// Path of the probe plug-in, set by the build through HOSTSIM_PROBE_PATH.
const std::string probe = HOSTSIM_PROBE_PATH;

// Builds one export call line for each event number, in the order the probe registers them; the
// trace expects unregistration to use the same order.
std::vector<std::string> registration_lines(const char *verb) {
    std::vector<std::string> lines;
    for (int event : {0, 1, 9, 10, 75, 76, 77, 78, 81, 84, 86})
        lines.push_back(std::string("ReShade") + verb + "Event " + std::to_string(event));
    return lines;
}

} // namespace

// The trace runs the module's export calls without a script: its strings first, then add-on
// registration, the event and overlay registrations, and their removal in the same order.
TEST(hostsim_trace, prints_the_module_strings_then_every_export_call_in_order) {
    const auto result = run_hostsim({"trace", probe});
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    std::vector<std::string> expected = {"NAME: Hostsim Probe", "DESCRIPTION: Test module of the host simulator.",
                                         "AUTHOR: Tarnwick", "ReShadeRegisterAddon 18",
                                         "ReShadeGetImGuiFunctionTable 19040"};
    for (const std::string &line : registration_lines("Register"))
        expected.push_back(line);
    expected.push_back("ReShadeRegisterOverlay null");
    expected.push_back("ReShadeUnregisterOverlay null");
    for (const std::string &line : registration_lines("Unregister"))
        expected.push_back(line);
    expected.push_back("ReShadeUnregisterAddon");
    EXPECT_EQ(result.lines(), expected);
}

TEST(hostsim_trace, a_module_that_cannot_load_fails_the_trace_with_the_loaders_reason) {
    const auto result = run_hostsim({"trace", "/nonexistent/missing.addon64"});
    EXPECT_EQ(result.exit_status, 1);
    ASSERT_EQ(result.lines().size(), 1u) << result.output;
    // Only the fixed prefix is matched; the loader's own reason follows it, and the next check
    // requires it to be nonempty.
    EXPECT_TRUE(result.lines()[0].starts_with("load failed /nonexistent/missing.addon64: cannot open "
                                              "/nonexistent/missing.addon64: "))
        << result.output;
    EXPECT_GT(result.lines()[0].size(), std::string("load failed /nonexistent/missing.addon64: cannot open "
                                                    "/nonexistent/missing.addon64: ").size());
}

// The host's frame: begin-effects (76), the effect passes, finish-effects
// (77), then the frame tick (75), then the overlay (81) while it is open.
TEST(hostsim_events, reach_the_plugin_in_frame_order_with_their_arguments) {
    // open_overlay is logged when the overlay command runs, but the overlay callback only runs in
    // the next frame, after its frame tick.
    const auto result = run_script("load " + probe + R"(
device
runtime
frame
overlay open
frame
overlay close
frame
destroy-device
log
)");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const std::vector<std::string> expected = {
        "loaded Hostsim Probe",
        "info|init_device",
        "info|init_runtime",
        "info|begin_effects target ok", "info|finish_effects", "info|frame_tick",
        "info|open_overlay 1 1",
        "info|begin_effects target ok", "info|finish_effects", "info|frame_tick",
        "info|overlay mouse=0,0 wheel=0 left=0 shift=0 ctrl=0",
        "info|open_overlay 0 1",
        "info|begin_effects target ok", "info|finish_effects", "info|frame_tick",
        "info|destroy_runtime private=42",   // the runtime goes before its device, with its private data
        "info|destroy_device",
    };
    EXPECT_EQ(result.lines(), expected);
}

TEST(hostsim_events, input_reaches_the_plugin_in_the_frames_it_belongs_to) {
    // The mouse, wheel and key commands before a frame apply in that frame: x 100.7 becomes 100
    // and y -5 becomes 0.
    const auto result = run_script("load " + probe + R"(
device
runtime
overlay open
mouse 100.7 -5
wheel -2
key shift down
frame
frame
key shift up
key ctrl down
click 30 40
log
)");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // No frame command follows click, yet two more overlay lines appear, so click drives one frame
    // with the button down and one with it up.
    EXPECT_EQ(result.lines_starting_with("info|overlay"), (std::vector<std::string>{
                  "info|overlay mouse=100,0 wheel=-2 left=0 shift=1 ctrl=0",   // the wheel counts for one frame
                  "info|overlay mouse=100,0 wheel=0 left=0 shift=1 ctrl=0",
                  "info|overlay mouse=30,40 wheel=0 left=1 shift=0 ctrl=1",    // a click presses in one frame
                  "info|overlay mouse=30,40 wheel=0 left=0 shift=0 ctrl=1",    // and releases in the next
              }));
}

TEST(hostsim_events, loading_a_module_twice_keeps_the_first_and_unload_removes_its_callbacks) {
    // The second load is refused, and the callbacks go away at unload, so runtime and frame log
    // nothing after it.
    const auto result = run_script("load " + probe + "\ntry load " + probe + "\nlog\ndevice\nunload \"Hostsim Probe\"\n" +
                                   "runtime\nframe\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines(), (std::vector<std::string>{
                                  "loaded Hostsim Probe", "failed: " + probe + " is already loaded as Hostsim Probe",
                                  "info|init_device"}));
}

TEST(hostsim_events, a_refused_addon_does_not_load_and_leaves_nothing_registered) {
    // With refuse-addons on, the entry point fails after ReShadeRegisterAddon, and the later
    // device, runtime and frame reach no callback.
    const auto result = run_script("refuse-addons on\ntry load " + probe + "\ncalls\nlog\ndevice\nruntime\nframe\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines(), (std::vector<std::string>{
                                  "failed: the entry point of " + probe + " failed",
                                  "ReShadeRegisterAddon 18",
                                  "error|add-on Hostsim Probe refused (the host refuses add-ons)",
                              }));
}

TEST(hostsim_events, a_failed_load_stops_the_script_with_the_reason) {
    const auto result = run_script("refuse-addons on\nload " + probe + "\necho never\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.lines().back(), "line 2: the entry point of " + probe + " failed") << result.output;
    EXPECT_FALSE(result.has_line("never"));
}

TEST(hostsim_events, a_module_path_without_a_folder_is_taken_from_the_working_folder) {
    const auto result = run_script("try load no_such_module.addon64\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // A bare file name is resolved against the current working folder before it is opened.
    const std::string expected = "failed: cannot open " + (std::filesystem::current_path() / "no_such_module.addon64").string();
    ASSERT_EQ(result.lines().size(), 1u) << result.output;
    EXPECT_TRUE(result.lines()[0].starts_with(expected)) << result.output;
}

TEST(hostsim_events, unload_of_a_module_that_still_owns_records_names_them) {
    // The first unload is refused while the runtime still has private data and the probe's texture
    // and view exist; after destroy-device the second unload succeeds.
    const auto result = run_script("load " + probe + "\nconfig PROBE Texture 1\ndevice\nruntime\n"
                                   "try unload \"Hostsim Probe\"\nlog\ndestroy-device\nunload \"Hostsim Probe\"\ngpu-objects\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const std::vector<std::string> created = result.lines_starting_with("info|probe texture ");
    ASSERT_EQ(created.size(), 1u) << result.output;
    unsigned texture = 0, view = 0;
    ASSERT_EQ(std::sscanf(created[0].c_str(), "info|probe texture %u view %u", &texture, &view), 2);
    // The refusal lists the runtime handle, then the resource and the view that the probe created.
    EXPECT_EQ(result.lines_starting_with("failed: "), std::vector<std::string>{
                  "failed: Hostsim Probe still owns private data on runtime 66048, resource " +
                  std::to_string(texture) + ", view " + std::to_string(view) +
                  "; destroy its runtimes and devices before unloading it"}) << result.output;
    EXPECT_TRUE(result.has_line("resources=0 views=0"));
}

TEST(hostsim_log, log_modules_names_the_module_of_each_line) {
    // The base-path command fails under try and the config line works without it; `log modules`
    // puts the module name between the level and the text.
    const auto with_modules = run_script("load " + probe + "\ndevice\ntry base-path /nonexistent/folder\n"
                                         "config PROBE Value 1\nlog modules\n");
    ASSERT_EQ(with_modules.exit_status, 0) << with_modules.output << with_modules.errors;
    EXPECT_TRUE(with_modules.has_line("info|Hostsim Probe|init_device")) << with_modules.output;
}

TEST(hostsim_script, stops_at_the_first_failing_line_and_names_it) {
    struct failing_case {
        std::string script;
        std::string last_line;
    };
    const failing_case cases[] = {
        {"echo one\n\n# comment\nexplode\necho never", "line 4: unknown command \"explode\""},
        {"frame zero", "line 1: frame count must be a number from 1 to 100000, not \"zero\""},
        {"device\nframe 2 3", "line 2: usage: frame [N]"},
        {"device\nframe", "line 2: no effect runtime (use the runtime command first)"},
        {"expect-misuse some", "line 1: misuse count must be a number from 0 to 1048576, not \"some\""},
        {"runtime", "line 1: no device (use the device command first)"},
        {"uniform Effect.fx NAME", "line 1: no effect runtime (use the runtime command first)"},
        {"echo \"open", "line 1: unterminated quote"},
        {"load ${NOWHERE}/x.addon64", "line 1: undefined variable ${NOWHERE}"},
        {"unload Nobody", "line 1: no loaded add-on named \"Nobody\""},
        {"key alt down", "line 1: expected shift, ctrl, enter, escape or tab, not \"alt\""},
        {"device\nruntime\ntechnique A.fx T on", "line 3: no technique T in effect A.fx"},
        {"base-path /nonexistent/folder", "line 1: base path /nonexistent/folder is not a directory"},
    };
    for (const failing_case &c : cases) {
        const auto result = run_script(c.script);
        EXPECT_EQ(result.exit_status, 1) << c.script;
        ASSERT_FALSE(result.lines().empty()) << c.script;
        EXPECT_EQ(result.lines().back(), c.last_line) << c.script;
        EXPECT_FALSE(result.has_line("never"));
    }
}

TEST(hostsim_script, try_reports_a_failure_and_goes_on) {
    // try prints "failed:" with the reason and goes on, so the run still ends with status 0.
    const auto result = run_script("try frame -1\necho after\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.lines(), (std::vector<std::string>{
                                  "failed: frame count must be a number from 1 to 100000, not \"-1\"", "after"}));
}

TEST(hostsim_config, persists_in_the_base_path_and_follows_the_size_contract) {
    hostsim_test::temp_folder base("hostsim_config");
    // A config value is the rest of the line, spaces included; reading a key that was never set
    // prints "absent".
    const auto first = run_script("base-path " + base.path().string() + "\nconfig PROBE Value hello world\n" +
                                  "config PROBE Value\nconfig PROBE Other\n");
    ASSERT_EQ(first.exit_status, 0) << first.output << first.errors;
    EXPECT_EQ(first.lines(), (std::vector<std::string>{"PROBE.Value=hello world", "PROBE.Other absent"}));
    EXPECT_EQ(hostsim_test::read_file(base / "ReShade.ini"), "[PROBE]\nValue=hello world\n");

    // A new host process reads it back; the probe asks for it through the
    // export with a null, a too small and a large buffer, then writes a value.
    base.write("probe.fx", "uniform int PROBE_COUNTER\n");
    const auto second = run_script("base-path " + base.path().string() + "\nload " + probe +
                                   "\ndevice\nruntime\neffects " + (base / "probe.fx") + "\nlog\nconfig PROBE Written\n");
    ASSERT_EQ(second.exit_status, 0) << second.output << second.errors;
    // With no buffer or one that is too small, the export fails and reports size 12, the 11
    // characters of "hello world" plus one.
    EXPECT_TRUE(second.has_line("info|config Value buffer=0 result=false size=12"));
    EXPECT_TRUE(second.has_line("info|config Value buffer=4 result=false size=12"));
    // On success it reports 11, the text length without the extra one.
    EXPECT_TRUE(second.has_line("info|config Value buffer=64 result=true size=11 text=hello world"));
    EXPECT_TRUE(second.has_line("PROBE.Written=yes"));
    // The probe's write is added after the existing key in the same section.
    EXPECT_EQ(hostsim_test::read_file(base / "ReShade.ini"), "[PROBE]\nValue=hello world\nWritten=yes\n");
}

TEST(hostsim_frame, save_frame_writes_the_test_picture) {
    hostsim_test::temp_folder out("hostsim_frame");
    // The second argument defines the script variable OUT, which ${OUT} expands to.
    const auto result = run_script("device\nruntime\nframe\nsave-frame ${OUT}/frame.png\n", {{"OUT", out.path().string()}});
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    const hostsim_test::rgba_picture picture = hostsim_test::read_png(out / "frame.png");
    ASSERT_FALSE(picture.rgba.empty());
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    // Returns the four RGBA bytes of one pixel as ints, so comparisons print readably.
    const auto texel = [&](int x, int y) {
        const uint8_t *p = picture.at(x, y);
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(texel(0, 0), (std::vector<int>{0, 0, 255, 255})) << "gradient corner";
    EXPECT_EQ(texel(10, 500), (std::vector<int>{255, 0, 0, 255})) << "first colour patch is red";
    EXPECT_EQ(texel(10, 700), (std::vector<int>{0, 0, 0, 255})) << "grey steps start black";
    EXPECT_EQ(texel(1275, 700), (std::vector<int>{255, 255, 255, 255})) << "and end white";
}

TEST(hostsim_resources, an_uploaded_texture_gets_real_mips_and_is_counted_until_destroyed) {
    hostsim_test::temp_folder out("hostsim_resources");
    const auto result = run_script("load " + probe + R"(
config PROBE Texture 1
device
runtime
log
gpu-objects
calls
)", {{"OUT", out.path().string()}});
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const std::vector<std::string> created = result.lines_starting_with("info|probe texture ");
    ASSERT_EQ(created.size(), 1u) << result.output;
    unsigned texture = 0, view = 0;
    ASSERT_EQ(std::sscanf(created[0].c_str(), "info|probe texture %u view %u", &texture, &view), 2);
    EXPECT_TRUE(result.has_line("resources=1 views=1"));
    const std::vector<std::string> lines = result.lines();
    // The upload is the first get_command_queue call in the calls list; the six calls from there
    // must come in this exact order.
    const auto upload = std::find(lines.begin(), lines.end(), "get_command_queue");
    ASSERT_NE(upload, lines.end());
    const std::string t = std::to_string(texture), v = std::to_string(view);
    EXPECT_EQ(std::vector<std::string>(upload, upload + 6), (std::vector<std::string>{
                  "get_command_queue", "get_immediate_command_list",
                  "barrier " + t + " shader_resource -> copy_dest",
                  "update_texture_region " + t + " 0 whole",
                  "barrier " + t + " copy_dest -> shader_resource",
                  "generate_mipmaps " + v}));

    // A second run builds the same texture and reads mip levels 1 and 2 back as numbers, and
    // writes level 0 as a picture.
    const auto inspect = run_script("load " + probe + "\nconfig PROBE Texture 1\ndevice\nruntime\n" +
                                    "resource-floats " + t + " 1 8\nresource-floats " + t + " 2\n" +
                                    "save-resource " + t + " 0 ${OUT}/level0.png\nlog\n" +
                                    "destroy-runtime\ngpu-objects\nlog\n",
                                    {{"OUT", out.path().string()}});
    ASSERT_EQ(inspect.exit_status, 0) << inspect.output << inspect.errors;
    EXPECT_TRUE(inspect.has_line("32 0 0 255 160 0 0 255")) << inspect.output;   // 2x2 level: (0+64)/2, (128+192)/2
    // The 1x1 level is the mean of the 2x2 level: (32 + 160) / 2 = 96.
    EXPECT_TRUE(inspect.has_line("96 0 0 255")) << "1x1 level";
    EXPECT_TRUE(inspect.lines_starting_with("warning|").empty()) << inspect.output;
    // Destroying the runtime releases the probe's texture and view, so both counts drop to zero.
    EXPECT_TRUE(inspect.has_line("resources=0 views=0"));
    const hostsim_test::rgba_picture level0 = hostsim_test::read_png(out / "level0.png");
    ASSERT_FALSE(level0.rgba.empty());
    EXPECT_EQ(level0.width, 4);
    // Level 0 is 4 pixels wide, and the red byte of its fourth pixel (index 3 * 4) is 192.
    EXPECT_EQ(level0.rgba[3 * 4], 192);
}

TEST(hostsim_resources, objects_left_on_a_destroyed_device_are_reported_and_still_counted) {
    // Leak 1 makes the probe keep its texture and view when the device is destroyed.
    const auto result = run_script("load " + probe + R"(
config PROBE Texture 1
config PROBE Leak 1
device
runtime
destroy-device
log
gpu-objects
)");
    // Without the expectation the leak fails the run; with it, the lines show.
    EXPECT_EQ(result.exit_status, 3) << result.output << result.errors;
    // expect-misuse 2 accepts exactly the two leak reports, one for the resource and one for the
    // view, and the run ends with status 0.
    const auto expected = run_script("expect-misuse 2\nload " + probe + R"(
config PROBE Texture 1
config PROBE Leak 1
device
runtime
destroy-device
gpu-objects
)");
    ASSERT_EQ(expected.exit_status, 0) << expected.output << expected.errors;
    const std::vector<std::string> misuse = expected.lines_starting_with("misuse|");
    ASSERT_EQ(misuse.size(), 2u) << expected.output;
    EXPECT_TRUE(misuse[0].starts_with("misuse|Hostsim Probe|device 65792 destroyed while it still holds resource ")) << misuse[0];
    EXPECT_TRUE(misuse[1].starts_with("misuse|Hostsim Probe|device 65792 destroyed while it still holds view ")) << misuse[1];
    // The leaked objects are still counted after their device is gone.
    EXPECT_TRUE(expected.has_line("resources=1 views=1"));
}
