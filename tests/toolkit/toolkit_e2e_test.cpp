// The overlay end to end: hostsim loads the probe plug-in, which draws
// through the toolkit table; scripts click and drag its widgets by label and
// take screenshots.
#include "hostsim_runner.hpp"
#include "script_output.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using hostsim_test::item;
using hostsim_test::parse_items;
using hostsim_test::read_png;
using hostsim_test::rgba_picture;
using hostsim_test::run_script;

namespace {

// Both paths come from build definitions. The second probe is built to ask for a toolkit table
// version the host does not know.
const std::string probe = TOOLKIT_PROBE_PATH;
const std::string probe_unknown_version = TOOLKIT_PROBE_UNKNOWN_VERSION_PATH;

// Loads the probe, opens the overlay and draws two frames (the first frame of
// a window only lays it out).
std::string open_probe() {
    // A script is one command per line; run_script hands it to hostsim and captures its exit
    // status, output and errors.
    return "load " + probe + "\ndevice\nruntime\noverlay open\nframe 2\n";
}

// The item with the label; the test fails where it is missing.
const item &item_named(const std::vector<item> &items, const std::string &label) {
    if (const item *found = hostsim_test::find_item(items, label))
        return *found;
    // An exception escaping a test body makes googletest fail that test and show the message.
    throw std::out_of_range("no item " + label);
}

bool is_text_white(const uint8_t *p) {
    // Any pixel whose three colour channels are all at least 230 counts as text; alpha is ignored.
    return p[0] >= 230 && p[1] >= 230 && p[2] >= 230;
}

TEST(toolkit_overlay, clicking_by_label_presses_the_button_and_toggles_the_checkbox) {
    // Each press of "Press" logs the running count, so two clicks give 1 then 2. The checkbox logs
    // its new state, so two clicks give true then false.
    const auto result = run_script(open_probe() + "click-item Press\nclick-item Press\nclick-item Enabled\nclick-item Enabled\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("info|Pressed 1")) << result.output;
    EXPECT_TRUE(result.has_line("info|Pressed 2")) << result.output;
    EXPECT_TRUE(result.has_line("info|Enabled true")) << result.output;
    EXPECT_TRUE(result.has_line("info|Enabled false")) << result.output;
}

TEST(toolkit_overlay, dragging_the_field_changes_its_value_by_speed_times_distance) {
    // Half a second between the drags, or the second press is a double click.
    const auto result = run_script(open_probe() + "drag-item Value 50 0\nframe 30\ndrag-item Value -20 0 4\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // Speed 0.1 per pixel; the log holds the value in tenths.
    EXPECT_TRUE(result.has_line("info|Value 50")) << result.output;
    // At 0.1 per pixel, dragging 50 pixels takes the value from 0 to 5.0, logged as 50. Dragging
    // −20 pixels then gives 3.0, logged as 30.
    EXPECT_TRUE(result.has_line("info|Value 30")) << result.output;
}

TEST(toolkit_overlay, settings_panel_sits_under_a_header_named_after_the_add_on) {
    const auto listed = run_script(open_probe() + "items\n");
    // The window command prints the rectangle of a window by title, or "<title> absent" if there
    // is none.
    const auto windows = run_script(open_probe() + "window Add-ons\nwindow \"Toolkit Probe\"\nwindow Nowhere\n");
    ASSERT_EQ(listed.exit_status, 0) << listed.output << listed.errors;
    ASSERT_EQ(windows.exit_status, 0) << windows.output << windows.errors;

    // Windows are not items, so the only item of that name is the header.
    const auto items = parse_items(listed.lines());
    // An item line begins with the label and then the path, so the header named after the add-on
    // appears on exactly one line.
    ASSERT_EQ(listed.lines_starting_with("Toolkit Probe ").size(), 1u) << listed.output;
    const auto window_rects = parse_items(windows.lines());
    ASSERT_TRUE(hostsim_test::find_item(window_rects, "Add-ons")) << windows.output;
    ASSERT_TRUE(hostsim_test::find_item(window_rects, "Toolkit Probe")) << windows.output;
    EXPECT_TRUE(item_named(window_rects, "Add-ons").contains(item_named(items, "Toolkit Probe")));
    // The header lies inside the Add-ons window's rectangle and outside the probe's own window of
    // the same name.
    EXPECT_FALSE(item_named(window_rects, "Toolkit Probe").contains(item_named(items, "Toolkit Probe")));
    EXPECT_TRUE(windows.has_line("Nowhere absent"));
}

TEST(toolkit_overlay, screenshot_shows_the_text_the_icon_glyphs_and_the_uploaded_image) {
    hostsim_test::temp_folder folder("toolkit_screenshot");
    const std::string shot = folder / "overlay.png";
    const auto result = run_script(open_probe() + "items\nscreenshot " + shot + "\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto items = parse_items(result.lines());
    for (const char *label : {"warning icon", "reset icon", "probe text", "question mark", "probe image", "big text"})
        ASSERT_TRUE(hostsim_test::find_item(items, label)) << label << "\n" << result.output;

    const rgba_picture image = read_png(shot);
    // A screenshot covers the whole frame at 1280 × 720.
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // Text in the style's white. A glyph the font lacks would be drawn as the
    // fallback "?", which lights fewer pixels than either icon.
    const int question_mark = image.count(item_named(items, "question mark"), is_text_white);
    EXPECT_GT(question_mark, 0);
    // The probe text must light more than four times as many white pixels as "?", and each icon at
    // least ten more.
    EXPECT_GT(image.count(item_named(items, "probe text"), is_text_white), 4 * question_mark);
    EXPECT_GT(image.count(item_named(items, "warning icon"), is_text_white), question_mark + 10);
    EXPECT_GT(image.count(item_named(items, "reset icon"), is_text_white), question_mark + 10);

    // The image is the plug-in's 8 × 8 magenta texture, scaled to 32 × 32.
    const item &image_rect = item_named(items, "probe image");
    EXPECT_EQ(image_rect.w, 32.0f);
    EXPECT_EQ(image_rect.h, 32.0f);
    // Every one of the 32 × 32 pixels in the image's box must be pure magenta, so the texture
    // covers the box exactly.
    EXPECT_EQ(image.count(image_rect, [](const uint8_t *p) { return p[0] == 255 && p[1] == 0 && p[2] == 255; }), 32 * 32);

    // Text pushed at twice the font size is twice as tall.
    EXPECT_EQ(item_named(items, "big text").h, 2.0f * item_named(items, "probe text").h);
    EXPECT_TRUE(result.lines_starting_with("warning|").empty()) << result.output;
    EXPECT_TRUE(result.lines_starting_with("error|").empty()) << result.output;
}

TEST(toolkit_overlay, items_carry_their_id_paths_and_include_colour_buttons_combo_boxes_and_hidden_rows) {
    const auto result = run_script(open_probe() + "items\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const auto items = parse_items(result.lines());
    EXPECT_FALSE(result.lines_starting_with("## Typed/Drag/## ").empty()) << result.output;
    EXPECT_FALSE(result.lines_starting_with("Swatch Swatch ").empty()) << result.output;
    EXPECT_FALSE(result.lines_starting_with("##Modes ##Modes ").empty()) << result.output;
    EXPECT_FALSE(result.lines_starting_with("probe image probe image ").empty()) << result.output;
    // Two buttons share the label "Twin" under different pushed ids, and both are listed.
    EXPECT_EQ(result.lines_starting_with("Twin Twin ").size(), 2u) << result.output;
    // Thirty rows, of which the short child window shows three.
    EXPECT_EQ(result.lines_starting_with("Row Row ").size(), 30u) << result.output;
    // Looking an item up by its path returns the item whose label is the last part of that path.
    EXPECT_EQ(item_named(items, "Typed/Drag/##").label, "##");
    EXPECT_EQ(item_named(items, "Row").path, "Row");
}

TEST(toolkit_overlay, items_are_named_by_path_number_and_id_part) {
    const auto result = run_script(open_probe() +
                                   "click-item Twin#2\nclick-item Twin\nclick-item \"###fixed\"\nclick-item Swatch\n"
                                   "click-item \"##Modes\"\nclick-item \"Third mode\"\ntry click-item Twin#3\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // "Twin#2" picks the second Twin, and a bare "Twin" picks the first. "###fixed" names a button
    // by its id part alone. Clicking the swatch first hovers its centre (50, 50). Opening
    // "##Modes" lets "Third mode", index 2, be chosen.
    EXPECT_TRUE(result.has_sequence({"info|Twin 2", "info|Twin 1", "info|Fixed pressed", "info|Swatch hovered at 50,50", "info|Swatch pressed",
                                     "info|Mode 2"}))
        << result.output;
    // "try" lets the script continue after the failure and prints it as a "failed:" line.
    EXPECT_TRUE(result.has_line("failed: no item \"Twin#3\" was drawn in the last frame")) << result.output;
}

TEST(toolkit_overlay, acting_on_an_item_out_of_view_scrolls_or_moves_its_window_first) {
    // Row 25 lies below the child window's visible part; the button
    // "Bottom" below the frame, in a window that reaches past it.
    const auto result = run_script(open_probe() + "click-item Row#26\nclick-item Bottom\nlog\nitems\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // "#26" is the 26th Row; the probe numbers rows from 0, so it logs row 25.
    EXPECT_TRUE(result.has_sequence({"info|Row 25 pressed", "info|Bottom pressed"})) << result.output;
    const auto items = parse_items(result.lines());
    const item &bottom = item_named(items, "Bottom");
    // After the click, the button's bottom edge lies inside the 720-pixel frame, so its window was
    // moved up.
    EXPECT_LE(bottom.y + bottom.h, 720.0f);
}

TEST(toolkit_overlay, mouse_item_points_at_fractions_of_the_box) {
    const auto result = run_script(open_probe() + "mouse-item Swatch 0.25 0.75\nframe\nmouse-item Swatch 1 0\nframe\n"
                                                  "try mouse-item Swatch 1.5 0\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // The probe rounds 100 · offset / width, and the swatch is 40 wide: fraction 1 lands one pixel
    // inside the right edge, 100 × 39/40 + 0.5, which truncates to 98.
    EXPECT_TRUE(result.has_sequence({"info|Swatch hovered at 25,75", "info|Swatch hovered at 98,0"})) << result.output;
    // A fraction outside 0 to 1 is rejected with this message, and the script goes on under "try".
    EXPECT_TRUE(result.has_line("failed: FX must be a number from 0 to 1, not \"1.5\"")) << result.output;
}

TEST(toolkit_overlay, typing_into_a_field_opened_with_ctrl_click_and_enter_or_escape) {
    const std::string edit = "key ctrl down\nclick-item Typed/Drag/##\nkey ctrl up\ntype ";
    const std::string press_enter = "key enter down\nframe\nkey enter up\nframe\n";
    const std::string press_escape = "key escape down\nframe\nkey escape up\nframe\n";
    // Ctrl-click turns the drag field into a text field. Enter commits 7.5, logged as 7.5 × 100 =
    // 750. Escape discards the typed 3, so no "Typed 300" appears.
    const auto result = run_script(open_probe() + edit + "7.5\nframe\n" + press_enter + "frame 30\n" + edit + "3\nframe\n" +
                                   press_escape + "log\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("info|Typed 750")) << result.output;
    EXPECT_FALSE(result.has_line("info|Typed 300")) << result.output;
}

TEST(toolkit_overlay, dock_sets_what_the_window_reports) {
    const auto result = run_script(open_probe() + "dock on\nframe\ndock off\nframe\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // The probe starts from −1, so its first frame logs the undocked state before the two changes.
    EXPECT_TRUE(result.has_sequence({"info|Docked false", "info|Docked true", "info|Docked false"})) << result.output;
}

TEST(toolkit_overlay, module_asking_for_an_unknown_table_version_does_not_load) {
    const auto result = run_script("try load " + probe_unknown_version + "\ncalls\ndevice\nruntime\noverlay open\nframe 2\nitems\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("failed: the entry point of " + probe_unknown_version + " failed")) << result.output;
    // The probe still asks the host for the toolkit table; the call and its argument are listed by
    // "calls".
    EXPECT_TRUE(result.has_line("ReShadeGetImGuiFunctionTable 19000")) << result.output;
    EXPECT_TRUE(result.lines_starting_with("ReShadeRegisterEvent").empty()) << result.output;
    // The probe registers events and its overlay only after binding succeeds, so a rejected
    // version leaves neither registered.
    EXPECT_TRUE(result.lines_starting_with("ReShadeRegisterOverlay").empty()) << result.output;
    EXPECT_FALSE(result.has_line("loaded Toolkit Probe"));
}

} // namespace
