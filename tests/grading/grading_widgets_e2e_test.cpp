// The grading window's custom widgets end to end: the tone-curve editor, the
// split-toning colour wheels, the hue-band wheel and the colour-filter
// picker, driven with the mouse and keys in the simulator and checked
// through the uniforms pushed, the lookup texture and screenshot pixels.
#include "cubic_spline.hpp"
#include "grading_window_script.hpp"
#include "hostsim_runner.hpp"
#include "kelvane_preset_text.hpp"
#include "script_output.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using hostsim_test::parse_items;
using hostsim_test::read_png;
using hostsim_test::rgba_picture;
using hostsim_test::run_script;
using hostsim_test::temp_folder;
using hostsim_test::words_of;
using namespace grading_window_test;

namespace {

const std::string curve_editor = "\"Curves RGB\"";
const std::string reset_curve_label = "\xEF\x83\xA2 Reset to default";

// Preset lines that store the master curve with these nodes.
std::vector<std::string> master_curve_lines(const std::vector<grading::float2> &nodes) {
    std::vector<std::string> lines{"EXT_CURVES_NODE_COUNT_RGB=" + std::to_string(nodes.size()) + ",1,0,0"};
    for (size_t i = 0; i < nodes.size(); ++i)
        lines.push_back("EXT_CURVES_NODE_COORDS_RGB" + std::to_string(i) + "=" + std::to_string(grading::pack_node(nodes[i])) + ",0,0,0");
    return lines;
}

// Script lines that print every stored node of the master curve.
std::string print_master_curve() {
    std::string text = uniform("EXT_CURVES_NODE_COUNT_RGB");
    for (int i = 0; i < 10; ++i)
        text += uniform("EXT_CURVES_NODE_COORDS_RGB" + std::to_string(i));
    return text;
}

// The mouse at fractions of the curve plot (y down, as on screen).
std::string mouse_on_curve(float fx, float fy) {
    return "mouse-item " + curve_editor + " " + std::to_string(fx) + " " + std::to_string(fy) + "\n";
}

// The handle of the lookup texture; handles repeat from run to run.
std::string lookup_texture_handle() {
    const auto probe = run_script(open_window() + "texture " + effect + " KelvanePlusCurvesLUTTex\n");
    const auto line = probe.lines_starting_with("KelvanePlusCurvesLUTTex resource=");
    return line.size() == 1 ? words_of(line[0])[1].substr(std::string("resource=").size()) : "0";
}

// The bytes printed by resource-floats on the first line after `marker`.
std::vector<int> bytes_after(const hostsim_test::run_result &result, const std::string &marker) {
    std::vector<int> bytes;
    const auto lines = result.between(marker);
    if (lines.empty())
        return bytes;
    std::istringstream in(lines[0]);
    for (int value = 0; in >> value;)
        bytes.push_back(value);
    return bytes;
}

float uniform_value(const hostsim_test::run_result &result, const std::string &line_prefix, size_t component = 0) {
    const auto lines = result.lines_starting_with(line_prefix);
    if (lines.empty())
        return -99.0f;
    std::string values = lines.back().substr(lines.back().find('=') + 1);
    std::replace(values.begin(), values.end(), ',', ' ');
    std::istringstream in(values);
    float value = -99.0f;
    for (size_t i = 0; i <= component; ++i)
        in >> value;
    return value;
}

} // namespace

TEST(curve_editor, dragging_up_from_the_middle_adds_a_node_that_brightens_the_middle_and_the_menu_resets_it) {
    const std::string lut = lookup_texture_handle();
    ASSERT_NE(lut, "0");
    const std::string read_lut = "resource-floats " + lut + " 0 1024\n";
    const auto result = run_script(open_window() + "frame\necho BEFORE\n" + read_lut +
                                   "drag-item " + curve_editor + " 0 -40\nframe\n" + print_master_curve() + "echo AFTER\n" + read_lut +
                                   "click-item " + curve_editor + " right\nframe\nclick-item \"" + reset_curve_label + "\"\nframe 2\n" +
                                   "echo RESET\n" + print_master_curve() + "echo RESET_LUT\n" + read_lut);
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    EXPECT_EQ(result.lines_starting_with("EXT_CURVES_NODE_COUNT_RGB="),
              (std::vector<std::string>{"EXT_CURVES_NODE_COUNT_RGB=3,1,0,0", "EXT_CURVES_NODE_COUNT_RGB=2,1,0,0"}));
    const std::vector<int> before = bytes_after(result, "BEFORE"), after = bytes_after(result, "AFTER"),
                           reset = bytes_after(result, "RESET_LUT");
    ASSERT_EQ(before.size(), 1024u);
    ASSERT_EQ(after.size(), 1024u);
    // Texel 128 (input level 0.5): red, green and blue follow the master curve.
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(before[4 * 128 + channel], 128, 1);
        EXPECT_GT(after[4 * 128 + channel], 140);
    }
    // The ends stay where they were; the reset gives the straight line back.
    EXPECT_EQ(after[0], 0);
    EXPECT_EQ(after[4 * 255], 255);
    EXPECT_EQ(reset, before);
}

TEST(curve_editor, a_press_beside_a_node_in_x_keeps_the_node_count_over_held_frames) {
    // Within 0.01 of the first node's x, half the plot away from it: a node
    // added there would be dragged onto its neighbour in the next held frame
    // and removed, and added again in the frame after.
    std::string script = open_window() + "config OVERLAY AutoSavePreset 1\nframe 2\n" + mouse_on_curve(0.004f, 0.5f) +
                         "frame\ncalls\necho HELD\nmouse-down left\n";
    for (int frame = 0; frame < 10; ++frame)
        script += "frame\n" + uniform("EXT_CURVES_NODE_COUNT_RGB");
    script += "calls\nmouse-up left\nframe\n";
    const auto result = run_script(script);
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines_starting_with("EXT_CURVES_NODE_COUNT_RGB="),
              std::vector<std::string>(10, "EXT_CURVES_NODE_COUNT_RGB=2,1,0,0"));
    // Nothing changed, so nothing was rebuilt, uploaded or saved.
    const auto held = result.between("HELD");
    EXPECT_EQ(std::count(held.begin(), held.end(), "save_current_preset"), 0);
    EXPECT_EQ(std::count_if(held.begin(), held.end(), [](const std::string &line) { return line.rfind("update_texture", 0) == 0; }), 0);
}

TEST(curve_editor, dragging_an_interior_node_onto_its_neighbour_removes_it) {
    temp_folder folder("curve_editor_remove");
    const std::string preset = folder.write("p.ini", kelvane_preset_text(master_curve_lines({{0, 0}, {0.5f, 0.5f}, {1, 1}})));
    const float middle = float(grading::unpack_node(grading::pack_node({0.5f, 0.5f})).x);
    const auto result = run_script(open_window() + "preset " + preset + "\nframe 2\n" + uniform("EXT_CURVES_NODE_COUNT_RGB") +
                                   mouse_on_curve(middle, 1.0f - middle) + "frame\nmouse-down left\nframe\n" +
                                   mouse_on_curve(0.2f, 0.5f) + "frame\n" + mouse_on_curve(0.004f, 0.5f) + "frame\n" +
                                   "mouse-up left\nframe 2\n" + print_master_curve());
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines_starting_with("EXT_CURVES_NODE_COUNT_RGB="),
              (std::vector<std::string>{"EXT_CURVES_NODE_COUNT_RGB=3,1,0,0", "EXT_CURVES_NODE_COUNT_RGB=2,1,0,0"}));
    EXPECT_TRUE(result.has_line("EXT_CURVES_NODE_COORDS_RGB0=0,0,0,0"));
    EXPECT_TRUE(result.has_line("EXT_CURVES_NODE_COORDS_RGB1=65535,0,0,0"));
}

TEST(curve_editor, with_ten_nodes_a_click_in_empty_space_changes_nothing) {
    std::vector<grading::float2> diagonal;
    for (int i = 0; i < 10; ++i)
        diagonal.push_back({float(i) / 9.0f, float(i) / 9.0f});
    temp_folder folder("curve_editor_full");
    const std::string preset = folder.write("p.ini", kelvane_preset_text(master_curve_lines(diagonal)));
    const auto result = run_script(open_window() + "preset " + preset + "\nframe 2\necho BEFORE\n" + print_master_curve() +
                                   mouse_on_curve(0.25f, 0.25f) + "frame\nmouse-down left\nframe 3\nmouse-up left\nframe 2\n" +
                                   "echo AFTER\n" + print_master_curve());
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("EXT_CURVES_NODE_COUNT_RGB=10,1,0,0"));
    EXPECT_EQ(result.between("BEFORE", "AFTER"), result.between("AFTER"));
}

TEST(colour_wheels, dragging_a_wheel_picks_the_hue_of_its_direction_and_a_right_click_resets_it) {
    // Hue 0 is up and hues run counter-clockwise on screen; 40 pixels lie
    // beyond full saturation of the smallest wheel.
    const struct {
        const char *direction;
        int dx, dy;
        float hue;
    } cases[] = {{"up", 0, -40, 0.0f}, {"left", -40, 0, 0.25f}, {"down", 0, 40, 0.5f}, {"right", 40, 0, -0.25f}};
    std::string script = open_window() + "click-item Tweaks\nframe\n";
    for (const auto &c : cases)
        script += "drag-item shadows " + std::to_string(c.dx) + " " + std::to_string(c.dy) + "\nframe\n" +
                  uniform("E_SHADOWS_HUE") + uniform("E_SHADOWS_SAT");
    script += "click-item shadows right\nframe 2\necho RESET\n" + uniform("E_SHADOWS_HUE") + uniform("E_SHADOWS_SAT") +
              uniform("E_MIDTONES_SAT");
    const auto result = run_script(script);
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto hues = result.lines_starting_with("E_SHADOWS_HUE="), saturations = result.lines_starting_with("E_SHADOWS_SAT=");
    ASSERT_EQ(hues.size(), 5u);
    ASSERT_EQ(saturations.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].direction);
        EXPECT_NEAR(std::stof(hues[i].substr(hues[i].find('=') + 1)), cases[i].hue, 0.01f);
        EXPECT_GT(std::stof(saturations[i].substr(saturations[i].find('=') + 1)), 0.3f);
    }
    EXPECT_EQ(result.between("RESET"),
              (std::vector<std::string>{"E_SHADOWS_HUE=0", "E_SHADOWS_SAT=0", "E_MIDTONES_SAT=0"}));
}

namespace {

// Fractions of the hue-band wheel's box (y down) where a band at this hue
// and amount is drawn.
std::string mouse_on_band(float hue, float amount) {
    const float radius = std::sqrt(amount * 0.5f + 0.5f) * 0.85f * 0.5f;
    const float angle = 2.0f * 3.14159265f * hue;
    return "mouse-item colorista " + std::to_string(0.5f - std::sin(angle) * radius) + " " +
           std::to_string(0.5f - std::cos(angle) * radius) + "\n";
}

// Presses on a band, drags it to fractions (fx, fy) of the wheel with a key
// held, and lets go.
std::string drag_band(float hue, const char *key, float fx, float fy) {
    return mouse_on_band(hue, 0.0f) + "key " + key + " down\nframe\nmouse-down left\nframe\n" +
           "mouse-item colorista " + std::to_string(fx) + " " + std::to_string(fy) + "\nframe 2\nmouse-up left\nframe\n" +
           "key " + key + " up\nframe 2\n";
}

} // namespace

TEST(hue_band_wheel, shift_changes_only_the_amount_control_only_the_hue_and_the_thumbnail_switches_the_amount) {
    const float orange = 1.0f / 12.0f;
    const auto result = run_script(open_window() + "click-item Tweaks\nframe\n" +
                                   // Luma mode: Shift drags red's luma shift outward along its hue.
                                   drag_band(0.0f, "shift", 0.3f, 0.03f) + uniform("E_COLORISTA_HSL_RED_V2") +
                                   // The thumbnail (top-left corner) switches to saturation.
                                   "mouse-item colorista 0.1025 0.1025\nframe\nmouse-down left\nframe\nmouse-up left\nframe 2\n" +
                                   // Red still sits on the zero ring in saturation mode.
                                   drag_band(0.0f, "shift", 0.5f, 0.5f) + uniform("E_COLORISTA_HSL_RED_V2") +
                                   // Control drags orange round the ring: only its hue changes.
                                   drag_band(orange, "ctrl", 0.1f, 0.5f) + uniform("E_COLORISTA_HSL_ORANGE_V2"));
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto reds = result.lines_starting_with("E_COLORISTA_HSL_RED_V2=");
    ASSERT_EQ(reds.size(), 2u);
    const auto component = [](const std::string &line, size_t index) {
        std::string values = line.substr(line.find('=') + 1);
        std::replace(values.begin(), values.end(), ',', ' ');
        std::istringstream in(values);
        float value = 0.0f;
        for (size_t i = 0; i <= index; ++i)
            in >> value;
        return value;
    };
    // Hue kept at red's; the luma shift went up, the saturation shift not.
    EXPECT_FLOAT_EQ(component(reds[0], 0), 0.0f);
    EXPECT_FLOAT_EQ(component(reds[0], 1), 0.0f);
    EXPECT_GT(component(reds[0], 2), 0.5f);
    // After the switch the same drag to the centre sets the saturation shift.
    EXPECT_FLOAT_EQ(component(reds[1], 0), 0.0f);
    EXPECT_LT(component(reds[1], 1), -0.9f);
    EXPECT_GT(component(reds[1], 2), 0.5f);
    // Orange went round to the left (a quarter turn) and kept both shifts.
    const float orange_hue = uniform_value(result, "E_COLORISTA_HSL_ORANGE_V2=", 0);
    EXPECT_NEAR(orange_hue, 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(uniform_value(result, "E_COLORISTA_HSL_ORANGE_V2=", 1), 0.0f);
    EXPECT_FLOAT_EQ(uniform_value(result, "E_COLORISTA_HSL_ORANGE_V2=", 2), 0.0f);
}

TEST(colour_filter_picker, its_circle_shows_the_unprocessed_frame_and_a_drag_picks_the_filter) {
    temp_folder folder("colour_filter_picker");
    const std::string shot = folder / "picker.png", unprocessed = folder / "unprocessed.png";
    // Monochrome mode greys the frame; the picker shows the clone taken
    // before that. The mouse stays away so that no marker is drawn.
    const auto result = run_script(open_window() + "click-item Monochrome\nframe\nmouse 2 2\nframe 2\nitems\n"
                                   "screenshot " + shot + "\neffects-state off\nframe\nsave-frame " + unprocessed + "\n"
                                   "effects-state on\nframe\ndrag-item \"Color Filter Widget\" -200 0\nframe\n" +
                                   uniform("E_BW_PRE_HUE") + uniform("E_BW_PRE_SAT") +
                                   "click-item \"Color Filter Widget\" right\nframe 2\n" + uniform("E_BW_PRE_SAT"));
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto items = parse_items(result.lines());
    const item &picker = item_named(items, "Color Filter Widget");
    const rgba_picture picture = read_png(shot), frame = read_png(unprocessed);
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(frame.width, 0);

    int same = 0, coloured = 0, samples = 0;
    for (float fy = 0.3f; fy <= 0.7f; fy += 0.1f)
        for (float fx = 0.3f; fx <= 0.7f; fx += 0.1f) {
            const int x = int(picker.x + fx * picker.w), y = int(picker.y + fy * picker.h);
            const uint8_t *shown = picture.at(x, y), *original = frame.at(x, y);
            same += near_colour(shown, original[0], original[1], original[2], 8) ? 1 : 0;
            coloured += std::max({shown[0], shown[1], shown[2]}) - std::min({shown[0], shown[1], shown[2]}) > 30 ? 1 : 0;
            ++samples;
        }
    EXPECT_GE(same, samples - 2);
    EXPECT_GT(coloured, 0);
    // The corners outside the circle carry the window's background.
    EXPECT_TRUE(near_colour(picture.at(int(picker.x) + 2, int(picker.y) + 2), 37, 37, 37, 2));
    EXPECT_TRUE(near_colour(picture.at(int(picker.x + picker.w) - 3, int(picker.y + picker.h) - 3), 37, 37, 37, 2));

    // Dragged left: a quarter turn at full strength; a right click clears it.
    EXPECT_NEAR(uniform_value(result, "E_BW_PRE_HUE="), 0.25f, 0.01f);
    EXPECT_EQ(result.lines_starting_with("E_BW_PRE_SAT="), (std::vector<std::string>{"E_BW_PRE_SAT=1", "E_BW_PRE_SAT=0"}));
}
