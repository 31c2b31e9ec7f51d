// The grading window end to end: the built module with its companion effect
// in the simulator, driven by clicks, the wheel and presets, checked through
// the items drawn, the uniforms pushed and the pixels of screenshots.
#include "grading_window_script.hpp"
#include "hostsim_runner.hpp"
#include "kelvane_preset_text.hpp"
#include "script_output.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using hostsim_test::find_item;
using hostsim_test::item;
using hostsim_test::parse_items;
using hostsim_test::read_file;
using hostsim_test::read_png;
using hostsim_test::rgba_picture;
using hostsim_test::run_result;
using hostsim_test::run_script;
using hostsim_test::source_dir;
using hostsim_test::temp_folder;
using namespace grading_window_test;

namespace {

const std::string reset_label = "\xEF\x83\xA2 Reset everything to default";

// The companion effect's declaration without the lines that declare the
// items in `dropped` ("technique NAME", "texture NAME"), written into the
// folder under the effect's name.
std::string companion_effect_without(const temp_folder &folder, std::initializer_list<std::string> dropped) {
    std::istringstream in(read_file(source_dir() + "/host/effects/" + effect));
    std::string text, line;
    while (std::getline(in, line)) {
        const bool drop = std::any_of(dropped.begin(), dropped.end(),
                                      [&](const std::string &what) { return line == what || line.rfind(what + " ", 0) == 0; });
        if (!drop)
            text += line + "\n";
    }
    return folder.write(effect, text);
}

// Parameter rows draw a slider and a numeric field, both labelled "##", in
// row order: Temperature, Tint, Exposure, ... in colour mode.
const item &numeric_field(const std::vector<item> &items, size_t row) {
    return nth_item(items, "##", 2 * row + 1);
}
constexpr size_t temperature_row = 0, exposure_row = 2;

} // namespace

TEST(grading_window, shows_while_the_grading_technique_is_there_and_enabled) {
    temp_folder folder("grading_window_gating");
    const std::string without_technique = companion_effect_without(folder, {"technique Tarnwick_KelvanePlus"});
    const auto result = run_script(open_window() + "window \"" + window_title + "\"\n" +
                                   "technique " + effect + " Tarnwick_KelvanePlus off\nframe\n"
                                   "echo OFF\nwindow \"" + window_title + "\"\n" +
                                   "technique " + effect + " Tarnwick_KelvanePlus on\nframe 2\n"
                                   "echo ON\nwindow \"" + window_title + "\"\n" +
                                   "effects " + without_technique + "\nframe 2\n"
                                   "echo GONE\nwindow \"" + window_title + "\"\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto windows = parse_items(result.lines());
    ASSERT_TRUE(find_item(windows, window_title)) << result.output;
    EXPECT_EQ(result.between("OFF", "ON"), (std::vector<std::string>{window_title + " absent"}));
    EXPECT_NE(result.between("ON", "GONE").at(0), window_title + " absent");
    EXPECT_EQ(result.between("GONE"), (std::vector<std::string>{window_title + " absent"}));

    // At first use it leaves the host's add-on list along the right edge free.
    const auto first = parse_items(run_script(open_window() + "window \"" + window_title + "\"\nwindow Add-ons\n").lines());
    const item &window = item_named(first, window_title), &addons = item_named(first, "Add-ons");
    EXPECT_LE(window.x + window.w, addons.x);
    EXPECT_GE(window.w, 16 * font_size);
    EXPECT_GE(window.h, 32 * font_size);
}

TEST(grading_window, warns_in_red_without_a_technique_and_in_yellow_while_the_histogram_is_off) {
    temp_folder folder("grading_window_warnings");
    const std::string without_histogram = companion_effect_without(folder, {"technique Tarnwick_KelvanePlusHistogram"});
    const std::string histogram_off = "technique " + effect + " Tarnwick_KelvanePlusHistogram off\nframe 2\n";
    const struct {
        const char *name;
        std::string script;
        bool red, yellow;
    } cases[] = {
        {"both techniques on", open_window(), false, false},
        {"histogram technique missing", open_window(without_histogram), true, false},
        {"histogram technique off", open_window() + histogram_off, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shot = folder / "warnings.png";
        const auto result = run_script(c.script + "items\nwindow \"" + window_title + "\"\nscreenshot " + shot + "\n");
        ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
        const auto items = parse_items(result.lines());
        const item &window = item_named(items, window_title);
        // The warnings stand above the scopes and the mode switch.
        const item above_scopes{"", "", window.x, window.y, window.w, item_named(items, "Color").y - window.y};
        const rgba_picture picture = read_png(shot);
        const int red = picture.count(above_scopes, [](const uint8_t *p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; });
        const int yellow = picture.count(above_scopes, [](const uint8_t *p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; });
        EXPECT_EQ(red > 20, c.red) << red;
        EXPECT_EQ(yellow > 20, c.yellow) << yellow;
    }
}

TEST(grading_window, the_other_mode_button_switches_the_child_in_the_same_frame) {
    temp_folder folder("grading_window_modes");
    const std::string shot = folder / "colour.png";
    const auto result = run_script(open_window() + "items\nscreenshot " + shot + "\n" +
                                   "click-item Monochrome\necho MONOCHROME\nitems\necho END\nframe\n" + uniform("EXT_BW_ENABLE") +
                                   "click-item Monochrome\nframe\n" + uniform("EXT_BW_ENABLE") +
                                   "click-item Color\necho COLOUR\nitems\necho END\nframe\n" + uniform("EXT_BW_ENABLE"));
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    // The frame of the click already draws the new mode's child; a click on
    // the lit button changes nothing.
    const auto monochrome = parse_items(result.between("MONOCHROME", "END"));
    EXPECT_TRUE(find_item(monochrome, "Color Response"));
    EXPECT_FALSE(find_item(monochrome, "White Balance Bypass"));
    const auto colour = parse_items(result.between("COLOUR", "END"));
    EXPECT_TRUE(find_item(colour, "White Balance Bypass"));
    EXPECT_FALSE(find_item(colour, "Color Response"));
    EXPECT_EQ(result.lines_starting_with("EXT_BW_ENABLE="),
              (std::vector<std::string>{"EXT_BW_ENABLE=1", "EXT_BW_ENABLE=1", "EXT_BW_ENABLE=0"}));

    // The lit button is filled with the host's SliderGrabActive colour at full
    // strength: inert, but not dimmed like other disabled items.
    const auto first_items = parse_items(result.lines());
    const item &lit = item_named(first_items, "Color");
    const rgba_picture picture = read_png(shot);
    const uint8_t *fill = picture.at(int(lit.x + 5), int(lit.y + lit.h / 2));
    EXPECT_TRUE(near_colour(fill, 66, 150, 250)) << int(fill[0]) << "," << int(fill[1]) << "," << int(fill[2]);
}

TEST(grading_window, a_bypass_toggle_flips_its_uniform_once_per_click) {
    temp_folder folder("grading_window_bypass");
    const std::string bypassed = folder / "bypassed.png", active = folder / "active.png";
    const auto result = run_script(open_window() + "items\n" +
                                   "click-item \"HDR Bypass\"\nframe\n" + uniform("E_BYPASS_HDR") + "screenshot " + bypassed + "\n" +
                                   "click-item \"HDR Bypass\"\nframe\n" + uniform("E_BYPASS_HDR") + "screenshot " + active + "\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines_starting_with("E_BYPASS_HDR="), (std::vector<std::string>{"E_BYPASS_HDR=1", "E_BYPASS_HDR=0"}));

    // The lit half moves from the top (active) to the bottom (bypassed); the
    // mouse still hovers the toggle, so the hovered colours show.
    const auto items = parse_items(result.lines());
    const item &toggle = item_named(items, "HDR Bypass");
    const int x = int(toggle.x + toggle.w / 2), upper = int(toggle.y + toggle.h / 4), lower = int(toggle.y + toggle.h * 3 / 4);
    const rgba_picture when_bypassed = read_png(bypassed), when_active = read_png(active);
    EXPECT_TRUE(near_colour(when_bypassed.at(x, upper), 37, 37, 37));
    EXPECT_TRUE(near_colour(when_bypassed.at(x, lower), 131, 131, 131));
    EXPECT_TRUE(near_colour(when_active.at(x, upper), 255, 255, 255));
    EXPECT_TRUE(near_colour(when_active.at(x, lower), 37, 37, 37));
}

TEST(grading_window, shift_and_wheel_step_a_row_unclamped_and_a_right_click_resets_it) {
    temp_folder folder("grading_window_rows");
    const std::string preset = folder.write("p.ini", kelvane_preset_text({"E_EXPOSURE=1"}));
    const std::string at_default = folder / "default.png", changed = folder / "changed.png";
    const auto listed = run_script(open_window() + "items\n");
    ASSERT_EQ(listed.exit_status, 0) << listed.output << listed.errors;
    const auto items = parse_items(listed.lines());
    const item &temperature = numeric_field(items, temperature_row), &exposure = numeric_field(items, exposure_row);
    const item &exposure_slider = nth_item(items, "##", 2 * exposure_row);

    const auto result = run_script(
        open_window() + "preset " + preset + "\nframe 2\nmouse " + centre_of(temperature) + "\nframe\nscreenshot " + at_default + "\n" +
        // One step of twice the drag speed per frame, whatever the wheel's delta.
        "key shift down\nwheel 1\nframe 2\n" + uniform("E_TEMP") + "screenshot " + changed + "\n" +
        "wheel -5\nframe 2\n" + uniform("E_TEMP") +
        // Past the top of the range: the step is not clamped.
        "mouse " + centre_of(exposure) + "\nwheel 1\nframe 2\n" + uniform("E_EXPOSURE") +
        "key shift up\n" +
        "click " + centre_of(exposure_slider) + " right\nframe\n" + uniform("E_EXPOSURE") +
        // Without Shift the wheel leaves the value alone.
        "mouse " + centre_of(temperature) + "\nwheel 1\nframe 2\n" + uniform("E_TEMP"));
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines_starting_with("E_TEMP="), (std::vector<std::string>{"E_TEMP=6520", "E_TEMP=6500", "E_TEMP=6500"}));
    EXPECT_EQ(result.lines_starting_with("E_EXPOSURE="), (std::vector<std::string>{"E_EXPOSURE=1.02", "E_EXPOSURE=0"}));

    // The number is grey while the value is its initial one, white otherwise.
    const auto white_pixels = [&](const std::string &shot) {
        return read_png(shot).count(temperature, [](const uint8_t *p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; });
    };
    EXPECT_EQ(white_pixels(at_default), 0);
    EXPECT_GT(white_pixels(changed), 10);
}

TEST(grading_window, reset_everything_returns_every_value_and_the_colour_mode) {
    // Every scalar away from its default, two bands and the master curve too.
    const struct {
        const char *name;
        const char *changed;
        const char *initial;
    } scalars[] = {
        {"EXT_BW_ENABLE", "1", "0"},          {"EXT_SCOPE_MODE", "4", "1"},     {"EXT_SCOPE_MODE_MONOCHROME", "1", "0"},
        {"EXT_CURVES_MODE", "0", "3"},        {"E_BYPASS_WHITEBALANCE", "1", "0"}, {"E_BYPASS_EXPOSURE", "1", "0"},
        {"E_BYPASS_HDR", "1", "0"},           {"E_BYPASS_CURVES", "1", "0"},    {"E_BYPASS_SPLITTONE", "1", "0"},
        {"E_BYPASS_COLORISTA", "1", "0"},     {"E_TEMP", "4000", "6500"},       {"E_TINT", "0.5", "0"},
        {"E_EXPOSURE", "0.5", "0"},           {"E_CONTRAST", "0.5", "0"},       {"E_GAMMA", "0.5", "0"},
        {"E_FILMICGAMMA", "0.5", "0"},        {"E_SATURATION", "0.5", "0"},     {"E_VIBRANCE", "0.5", "0"},
        {"E_SHADOWS", "0.5", "0"},            {"E_DARKS", "0.5", "0"},          {"E_LIGHTS", "0.5", "0"},
        {"E_HIGHLIGHTS", "0.5", "0"},         {"E_SHADOWS_HUE", "0.5", "0"},    {"E_MIDTONES_HUE", "0.5", "0"},
        {"E_HIGHLIGHTS_HUE", "0.5", "0"},     {"E_SHADOWS_SAT", "0.5", "0"},    {"E_MIDTONES_SAT", "0.5", "0"},
        {"E_HIGHLIGHTS_SAT", "0.5", "0"},     {"E_BW_PRE_HUE", "0.5", "0"},     {"E_BW_PRE_SAT", "0.5", "0"},
        {"E_COLORISTA_HSL_RED_V2", "-0.25,0.5,0.5", "0,0,0"},
        {"E_COLORISTA_HSL_PURPLE_V2", "0.5,-1,1", "0.75,0,0"},
        {"EXT_CURVES_NODE_COUNT_RGB", "3,1,0,0", "2,1,0,0"},
        {"EXT_CURVES_NODE_COORDS_RGB1", "32896,0,0,0", "65535,0,0,0"},
    };
    std::vector<std::string> lines;
    std::string print_all;
    for (const auto &s : scalars) {
        lines.push_back(std::string(s.name) + "=" + s.changed);
        print_all += uniform(s.name);
    }
    lines.push_back("EXT_CURVES_NODE_COORDS_RGB2=65535,0,0,0");
    temp_folder folder("grading_window_reset");
    const std::string preset = folder.write("p.ini", kelvane_preset_text(lines));

    // The preset switches to monochrome; the reset button at the end of its
    // child is scrolled into view by the click.
    const auto result = run_script(open_window() + "preset " + preset + "\nframe 2\n" + print_all +
                                   "click-item \"" + reset_label + "\"\nframe\necho RESET\n" + print_all + "items\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const std::vector<std::string> after = result.between("RESET");
    for (const auto &s : scalars) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(result.has_line(std::string(s.name) + "=" + s.changed));   // the preset was read
        EXPECT_NE(std::find(after.begin(), after.end(), std::string(s.name) + "=" + s.initial), after.end());
    }
    const auto items = parse_items(after);
    EXPECT_TRUE(find_item(items, "White Balance Bypass"));
    EXPECT_FALSE(find_item(items, "Color Response"));
}

namespace {

// Pixels of the scope area (which ends above the mode switch) right of the
// picker's arrow that are not the window's background.
int scope_pixels_drawn(const rgba_picture &picture, const std::vector<item> &items) {
    const item &colour = item_named(items, "Color"), &monochrome = item_named(items, "Monochrome");
    const item inside_scope{"", "", colour.x + 40, colour.y - 150, monochrome.x + monochrome.w - colour.x - 45, 90};
    return picture.count(inside_scope, [](const uint8_t *p) { return !near_colour(p, 37, 37, 37, 0); });
}

// Pixels of the tone-curve box whose green stands well above red and blue:
// the histogram behind the green curve.
int green_curve_background(const rgba_picture &picture, const std::vector<item> &items) {
    const item &window = item_named(items, window_title), &bypass = item_named(items, "Curves Bypass");
    const item box{"", "", window.x + 10, bypass.y + 30, window.w - 20, window.y + window.h - bypass.y - 40};
    return picture.count(box, [](const uint8_t *p) { return p[1] > p[0] + 30 && p[1] > p[2] + 30; });
}

} // namespace

TEST(grading_window, modes_from_a_preset_outside_their_lists_draw_nothing_and_pick_the_master_curve) {
    temp_folder folder("grading_window_bad_modes");
    const std::string odd = folder.write("odd.ini", kelvane_preset_text({"EXT_SCOPE_MODE=99", "EXT_CURVES_MODE=-5"}));
    const std::string usual = folder.write("usual.ini", kelvane_preset_text({"EXT_SCOPE_MODE=0", "EXT_CURVES_MODE=1"}));
    const std::string odd_monochrome = folder.write("odd_mono.ini", kelvane_preset_text({"EXT_BW_ENABLE=1", "EXT_SCOPE_MODE_MONOCHROME=7"}));
    const std::string odd_shot = folder / "odd.png", usual_shot = folder / "usual.png";
    const std::string list_window = "window \"" + window_title + "\"\nitems\n";
    // Tweaks folded, so that the tone-curve box is on screen.
    const auto result = run_script(open_window() + "click-item Tweaks\n" +
                                   "preset " + odd + "\nframe 3\necho ODD\n" + list_window + "screenshot " + odd_shot + "\n" +
                                   "preset " + usual + "\nframe 3\necho USUAL\n" + list_window + "screenshot " + usual_shot + "\n" +
                                   "preset " + odd_monochrome + "\nframe 3\necho MONOCHROME\nitems\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    const auto odd_items = parse_items(result.between("ODD", "USUAL"));
    const auto usual_items = parse_items(result.between("USUAL", "MONOCHROME"));
    const rgba_picture odd_picture = read_png(odd_shot), usual_picture = read_png(usual_shot);
    // An unknown scope keeps its area empty; the luma histogram fills it.
    EXPECT_EQ(scope_pixels_drawn(odd_picture, odd_items), 0);
    EXPECT_GT(scope_pixels_drawn(usual_picture, usual_items), 1000);
    // An unknown curve mode shows the master curve's (grey) histogram, the
    // green curve a green one.
    EXPECT_EQ(green_curve_background(odd_picture, odd_items), 0);
    EXPECT_GT(green_curve_background(usual_picture, usual_items), 20);

    EXPECT_TRUE(find_item(parse_items(result.between("MONOCHROME")), "Color Response"));
}

TEST(grading_window, runs_clean_without_the_scope_texture_the_clone_or_the_histogram_technique) {
    const struct {
        const char *left_out;
        bool scopes_shown;
    } cases[] = {
        {"texture API_TEX_SCOPE_TITLE", false},
        {"texture KelvanePlusBackbufferClone", true},
        {"texture API_TEX_HISTOGRAM_TITLE", true},
        {"technique Tarnwick_KelvanePlusHistogram", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left_out);
        temp_folder folder("grading_window_missing");
        const std::string declaration = companion_effect_without(folder, {c.left_out});
        // Both modes, and the colour mode's histograms and vectorscope (the
        // default scope is a waveform).
        std::string script = open_window(declaration) + "items\n";
        for (int mode : {0, 2, 5})
            script += "preset " + folder.write("m" + std::to_string(mode) + ".ini", kelvane_preset_text({"EXT_SCOPE_MODE=" + std::to_string(mode)})) +
                      "\nframe\n";
        script += "click-item Monochrome\nframe 2\nscreenshot " + folder / "shot.png" + "\n";
        const auto result = run_script(script);
        ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
        // Without the scope texture the mode switch moves up to where the scopes were.
        const auto items = parse_items(result.lines());
        EXPECT_EQ(item_named(items, "Color").y > 200, c.scopes_shown);
        EXPECT_TRUE(find_item(items, "Tweaks"));
    }
}

TEST(grading_window, draws_its_strip_and_theme_and_leaves_the_hosts_style_alone) {
    temp_folder folder("grading_window_look");
    const std::string shot = folder / "look.png";
    const auto result = run_script(open_window() + "window \"" + window_title + "\"\nwindow Add-ons\nitems\nscreenshot " + shot + "\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto items = parse_items(result.lines());
    const item &window = item_named(items, window_title), &addons = item_named(items, "Add-ons");
    const rgba_picture picture = read_png(shot);

    // The strip runs from blue at the left to magenta at the right, just
    // under the title bar (the window's clip rectangle trims its ends).
    const int left = int(window.x) + 5, right = int(window.x + window.w) - 6;
    int strip_y = -1;
    for (int y = int(window.y); y < int(window.y) + 40 && strip_y < 0; ++y)
        if (near_colour(picture.at(left, y), 14, 145, 248, 4))
            strip_y = y;
    ASSERT_GE(strip_y, 0);
    EXPECT_TRUE(near_colour(picture.at(right, strip_y), 228, 47, 226, 4));
    EXPECT_FALSE(near_colour(picture.at(left, strip_y + 3), 14, 145, 248, 20));

    // The window's own background, and the host's window after it untouched.
    const item &reset_row = item_named(items, "Color");
    EXPECT_TRUE(near_colour(picture.at(int(window.x) + 3, int(reset_row.y) - 3), 37, 37, 37, 0));
    EXPECT_FALSE(near_colour(picture.at(int(addons.x + addons.w / 2), int(addons.y + addons.h) - 10), 37, 37, 37, 2));
}

TEST(grading_window, vectorscope_graticule_marks_the_seventy_five_percent_targets) {
    temp_folder folder("grading_window_vectorscope");
    const std::string preset = folder.write("p.ini", kelvane_preset_text({"EXT_SCOPE_MODE=5"}));
    const std::string shot = folder / "vectorscope.png";
    const auto result = run_script(open_window() + "preset " + preset + "\nframe 2\nitems\nscreenshot " + shot + "\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto items = parse_items(result.lines());
    const item &colour = item_named(items, "Color"), &monochrome = item_named(items, "Monochrome");
    const rgba_picture picture = read_png(shot);

    // The square is as wide as the window's content (under 40 font sizes)
    // and ends just above the mode switch.
    const float side = monochrome.x + monochrome.w - colour.x;
    ASSERT_LT(side, 40 * font_size);
    const float centre_x = colour.x + side / 2, centre_y = colour.y - 8 - side / 2;
    const float scale = side * 0.75f * 0.95f * 0.5f / 0.595659f;
    const struct {
        const char *label;
        float cb, negative_cr;
        int red, green, blue;
    } targets[] = {
        {"R", -0.114572f, -0.5f, 255, 0, 0},      {"G", -0.385428f, 0.454153f, 0, 255, 0},
        {"C", 0.114572f, 0.5f, 0, 255, 255},       {"M", 0.385428f, -0.454153f, 255, 0, 255},
        {"Y", -0.5f, -0.0458471f, 255, 255, 0},
    };
    // The lines are one pixel thick and anti-aliased: well above the background.
    const auto white = [](const uint8_t *p) { return p[0] > 100 && p[1] > 100 && p[2] > 100; };
    for (const auto &t : targets) {
        SCOPED_TRACE(t.label);
        const float x = centre_x + t.cb * scale, y = centre_y + t.negative_cr * scale;
        // A white cross with arms of half a font size, within two pixels of
        // where the target belongs.
        int crosses = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int cx = int(x) + dx, cy = int(y) + dy;
                crosses += white(picture.at(cx - 5, cy)) && white(picture.at(cx + 5, cy)) && white(picture.at(cx, cy - 5)) &&
                           white(picture.at(cx, cy + 5));
            }
        EXPECT_GT(crosses, 0);
        // Its label below and right of it, in the target's colour.
        const item label_area{"", "", x + 4, y + 4, 14, 18};
        EXPECT_GT(picture.count(label_area, [&](const uint8_t *p) { return near_colour(p, t.red, t.green, t.blue, 40); }), 3);
    }
}

TEST(grading_window, typed_values_stay_unclamped_but_what_is_not_a_number_is_refused) {
    const auto type_into_exposure = [](const std::string &text) {
        return "key ctrl down\nclick-item Exposure/Drag/##\nkey ctrl up\nframe\ntype " + text +
               "\nframe\nkey enter down\nframe\nkey enter up\nframe 2\n" + uniform("E_EXPOSURE");
    };
    // 1e39 is beyond a float: infinity. The last value lies below the range.
    std::string script = open_window();
    for (const char *typed : {"5", "nan", "inf", "-inf", "1e39", "-3.5"})
        script += type_into_exposure(typed);
    const auto result = run_script(script);
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines_starting_with("E_EXPOSURE="),
              (std::vector<std::string>{"E_EXPOSURE=5", "E_EXPOSURE=5", "E_EXPOSURE=5", "E_EXPOSURE=5", "E_EXPOSURE=5",
                                        "E_EXPOSURE=-3.5"}));
}

TEST(grading_window, docked_it_drops_the_strip_and_starts_its_content_higher) {
    temp_folder folder("grading_window_docked");
    const std::string shot = folder / "docked.png";
    const auto result = run_script(open_window() + "echo FLOATING\nwindow \"" + window_title + "\"\nitems\necho DOCKED\ndock on\nframe\n"
                                   "items\nscreenshot " + shot + "\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto floating = parse_items(result.between("FLOATING", "DOCKED"));
    const auto docked = parse_items(result.between("DOCKED"));
    EXPECT_FLOAT_EQ(item_named(docked, "Color").y, item_named(floating, "Color").y - 3);

    const item &window = item_named(floating, window_title);
    const rgba_picture picture = read_png(shot);
    const item top_rows{"", "", window.x, window.y, window.w, 40};
    EXPECT_EQ(picture.count(top_rows, [](const uint8_t *p) { return near_colour(p, 14, 145, 248, 4); }), 0);
}

TEST(grading_window, the_picker_and_the_channel_buttons_set_their_modes) {
    const auto result = run_script(open_window() + "click-item \"##Scopes\"\nclick-item \"Waveform RGB Parade\"\nframe\n" +
                                   uniform("EXT_SCOPE_MODE") + "click-item G\nframe\n" + uniform("EXT_CURVES_MODE") +
                                   "click-item Monochrome\nframe\nclick-item \"##Scopes\"\necho PICKER\nitems\necho END\n"
                                   "click-item \"Waveform Y\"\nframe\n" + uniform("EXT_SCOPE_MODE_MONOCHROME") + uniform("EXT_SCOPE_MODE"));
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.lines_starting_with("EXT_SCOPE_MODE="), (std::vector<std::string>{"EXT_SCOPE_MODE=4", "EXT_SCOPE_MODE=4"}));
    EXPECT_TRUE(result.has_line("EXT_CURVES_MODE=1"));
    EXPECT_TRUE(result.has_line("EXT_SCOPE_MODE_MONOCHROME=1"));
    // The monochrome picker offers the monochrome scopes only.
    const auto picker = parse_items(result.between("PICKER", "END"));
    EXPECT_TRUE(find_item(picker, "Histogram Y"));
    EXPECT_FALSE(find_item(picker, "Vectorscope"));
}

TEST(grading_window, split_toning_sliders_edit_their_own_range) {
    const auto result = run_script(open_window() + "items\ndrag-item \"split toning/Hue#1\" 60 0\nframe 30\n"
                                   "drag-item \"split toning/Sat#3\" 60 0\nframe 2\n" +
                                   uniform("E_SHADOWS_HUE") + uniform("E_MIDTONES_HUE") + uniform("E_HIGHLIGHTS_SAT") +
                                   uniform("E_SHADOWS_SAT"));
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto value_of = [&](const std::string &name) {
        const auto lines = result.lines_starting_with(name + "=");
        return lines.empty() ? -1.0f : std::stof(lines.back().substr(name.size() + 1));
    };
    EXPECT_GT(value_of("E_SHADOWS_HUE"), 0.5f);      // from the middle of 0 … 1 to the right
    EXPECT_GT(value_of("E_HIGHLIGHTS_SAT"), 0.5f);
    EXPECT_EQ(value_of("E_MIDTONES_HUE"), 0.0f);
    EXPECT_EQ(value_of("E_SHADOWS_SAT"), 0.0f);

    // The two "colorwheels" tables (3 and 5 columns) each sit in an id scope
    // of their own, so the toolkit keeps a layout for each.
    const auto items = parse_items(result.lines());
    const auto has_path = [&](const std::string &path) {
        return std::any_of(items.begin(), items.end(), [&](const item &i) { return i.path == path; });
    };
    EXPECT_TRUE(has_path("split toning/Hue"));
    EXPECT_TRUE(has_path("hue bands/Color"));
}
