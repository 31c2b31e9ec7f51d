// The built modules in the simulator: what each registers on load and
// unregisters on unload, in order; refused loads; and icons built by a test
// plug-in from its embedded pictures.
#include "hostsim_runner.hpp"
#include "script_output.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using hostsim_test::run_hostsim;
using hostsim_test::run_script;
using hostsim_test::shipped_module_path;

// Prefixes each event with the call name, e.g. "9" with ReShadeRegisterEvent becomes
// "ReShadeRegisterEvent 9".
std::vector<std::string> trace_lines(std::vector<std::string> events, const std::string &prefix) {
    for (std::string &event : events)
        event = prefix + " " + event;
    return events;
}

struct module_case {
    const char *file;
    const char *name;
    const char *description;
    uint32_t api_version;
    uint32_t toolkit_version;
    bool overlay_first;                 // the settings panel is registered before the events
    bool overlay_first_on_unload;       // and unregistered before them
    std::vector<std::string> registered_events;
    std::vector<std::string> unregistered_events;

    friend void PrintTo(const module_case &c, std::ostream *out) { *out << c.file; }

    // Builds the trace the simulator prints: three metadata lines, the registration with the API
    // version, the function table request with the toolkit version, then overlay and events for
    // load, the same for unload, and finally ReShadeUnregisterAddon.
    std::vector<std::string> expected_trace() const {
        std::vector<std::string> lines = {std::string("NAME: ") + name, std::string("DESCRIPTION: ") + description,
                                          "AUTHOR: Tarnwick", "ReShadeRegisterAddon " + std::to_string(api_version),
                                          "ReShadeGetImGuiFunctionTable " + std::to_string(toolkit_version)};
        auto append = [&](const std::vector<std::string> &more) { lines.insert(lines.end(), more.begin(), more.end()); };
        // With overlay_first the overlay line precedes the events; otherwise it follows them, e.g.
        // Kelvane's trace ends its load part with ReShadeRegisterOverlay null.
        if (overlay_first)
            lines.push_back("ReShadeRegisterOverlay null");
        append(trace_lines(registered_events, "ReShadeRegisterEvent"));
        if (!overlay_first)
            lines.push_back("ReShadeRegisterOverlay null");
        if (overlay_first_on_unload)
            lines.push_back("ReShadeUnregisterOverlay null");
        append(trace_lines(unregistered_events, "ReShadeUnregisterEvent"));
        if (!overlay_first_on_unload)
            lines.push_back("ReShadeUnregisterOverlay null");
        lines.push_back("ReShadeUnregisterAddon");
        return lines;
    }
};

// Unload order is given separately because it differs per module: the DOF list is the exact
// reverse of its load list, while Kelvane only swaps the last two events.
const module_case module_cases[] = {
    {hostsim_test::kelvane_module, "TARNWICK Kelvane+", "Professional color grading suite for ReShade.", 18, 19222,
     false, false,
     {"0", "1", "9", "10", "78", "84", "76", "77", "86", "81"},
     {"0", "1", "9", "10", "78", "84", "76", "77", "81", "86"}},
    {hostsim_test::dof_module, "TARNWICK Sedrin DOF",
     "Renders highest-quality Depth of Field by jittering the camera and stacking frames. Requires IGCS by Ferrow_Ix to work!",
     18, 19250, false, true,
     {"0", "1", "9", "10", "76", "78", "81", "86"},
     {"86", "81", "78", "76", "10", "9", "1", "0"}},
    {hostsim_test::mosaik_module, "TARNWICK Mosaik", "Lookup Table Management Addon for ReShade", 14, 19040,
     true, true,
     {"9", "10", "76", "78", "84", "75"},
     {"76", "78", "9", "10", "84", "75"}},
};

class module_lifecycle : public testing::TestWithParam<module_case> {};

TEST_P(module_lifecycle, registers_and_unregisters_in_order) {
    const module_case &c = GetParam();
    // Runs the simulator in trace mode on the shipped module file; stdout and stderr are printed
    // on a nonzero exit to show why.
    const auto result = run_hostsim({"trace", shipped_module_path(c.file)});
    EXPECT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines(), c.expected_trace());
}

// A host that refuses the plug-in gets no registration at all, and the module
// is dropped again.
TEST_P(module_lifecycle, refused_load_registers_nothing) {
    const module_case &c = GetParam();
    // The script makes the host refuse add-ons, tries the load and then lists the calls made, so
    // the only call expected is the registration attempt itself.
    const auto result = run_script("refuse-addons on\ntry load ${ADDONS}/" + std::string(c.file) + "\ncalls\n");
    EXPECT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines(), (std::vector<std::string>{"failed: the entry point of " + shipped_module_path(c.file) + " failed",
                                                        "ReShadeRegisterAddon " + std::to_string(c.api_version)}));
}

// Test names come from the file name up to its first dot with underscores removed; a name without
// a dot is kept whole.
INSTANTIATE_TEST_SUITE_P(modules, module_lifecycle, testing::ValuesIn(module_cases), [](const auto &info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name;
});

// The icon test plug-in builds three icons at init_effect_runtime: an 8 x 4
// RGB picture, a 1 x 5 RGBA picture and one from a resource that does not
// exist, and releases them at destroy_effect_runtime.
const char *icon_script_start = R"(
    load ${ICON_MODULE}
    device
    runtime
    log
    resources
)";

// "view V resource=R ..." -> R for the view the plug-in logged for an icon.
uint64_t texture_of_icon(const hostsim_test::run_result &result, const std::string &icon) {
    // Returns 0 unless exactly one log line names the icon and exactly one description matches its
    // view, so a missing or repeated line fails the caller's ASSERT_NE.
    const auto logged = result.lines_starting_with("info|icon " + icon + " view ");
    if (logged.size() != 1)
        return 0;
    // The view handle is the last space-separated word of the log line.
    const std::string view = logged[0].substr(logged[0].rfind(' ') + 1);
    const auto described = result.lines_starting_with("view " + view + " resource=");
    if (described.size() != 1)
        return 0;
    // stoull stops at the space after the number, so the fields following resource= are ignored.
    return std::stoull(described[0].substr(described[0].find('=') + 1));
}

TEST(icon_resource_in_host, textures_hold_the_decoded_pixels_with_a_full_mip_chain) {
    const std::map<std::string, std::string> variables = {{"ICON_MODULE", ICON_TEST_MODULE}};
    const auto first = run_script(icon_script_start, variables);
    ASSERT_EQ(first.exit_status, 0) << first.output << first.errors;

    const uint64_t wide = texture_of_icon(first, "TEST_PICTURE");
    const uint64_t tall = texture_of_icon(first, "TEST_PICTURE_TALL");
    ASSERT_NE(wide, 0u) << first.output;
    ASSERT_NE(tall, 0u) << first.output;
    // The missing resource still yields an icon, whose view handle is logged as 0.
    EXPECT_TRUE(first.has_line("info|icon NO_SUCH_RESOURCE view 0"));
    // The expected level count follows the smaller side: 8x4 gives 3 levels (4, 2, 1) and 1x5
    // gives 1.
    EXPECT_EQ(first.lines_starting_with("resource " + std::to_string(wide) + " "),
              (std::vector<std::string>{"resource " + std::to_string(wide) +
                                        " texture_2d 8x4 levels=3 layers=1 format=rgba8 heap=gpu_only "
                                        "usage=shader_resource|copy_dest state=shader_resource"}));
    EXPECT_EQ(first.lines_starting_with("resource " + std::to_string(tall) + " "),
              (std::vector<std::string>{"resource " + std::to_string(tall) +
                                        " texture_2d 1x5 levels=1 layers=1 format=rgba8 heap=gpu_only "
                                        "usage=shader_resource|copy_dest state=shader_resource"}));
    const std::vector<std::string> log = first.lines_starting_with("info|IconResource");
    // The missing picture is logged with width and height 0 and is the cause of the single error
    // line.
    EXPECT_EQ(log, (std::vector<std::string>{"info|IconResource loaded from memory, Width: 8 Height: 4",
                                             "info|IconResource loaded from memory, Width: 1 Height: 5",
                                             "info|IconResource loaded from memory, Width: 0 Height: 0"}));
    EXPECT_EQ(first.lines_starting_with("error|"), (std::vector<std::string>{"error|Failed to load IconResource from memory!"}));

    // Same script again (handles repeat), now reading level 0 back and ending
    // the runtime.
    const auto second = run_script(std::string(icon_script_start) +
                                   "resource-floats " + std::to_string(wide) + " 0 128\n" +
                                   "resource-floats " + std::to_string(tall) + " 0 20\n" +
                                   "destroy-runtime\ngpu-objects\n", variables);
    ASSERT_EQ(second.exit_status, 0) << second.output << second.errors;

    std::ostringstream wide_pixels, tall_pixels;
    // The expected wide picture is computed per pixel, e.g. x=1, y=0 gives 39 3 8 255.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            wide_pixels << (x || y ? " " : "") << x * 32 + 7 << ' ' << y * 64 + 3 << ' ' << (x * 8 + y * 40) % 256 << " 255";
    // Each row of the tall picture steps its channels, e.g. y=1 gives 10 20 30 215.
    for (int y = 0; y < 5; ++y)
        tall_pixels << (y ? " " : "") << 10 * y << ' ' << 20 * y << ' ' << 30 * y << ' ' << 255 - 40 * y;
    EXPECT_TRUE(second.has_line(wide_pixels.str())) << second.output;
    EXPECT_TRUE(second.has_line(tall_pixels.str())) << second.output;
    // Destroying the icons released every view and texture they made.
    EXPECT_EQ(second.lines().back(), "resources=0 views=0");
}

} // namespace
