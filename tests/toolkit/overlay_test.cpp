// The overlay contract as the simulator drives it, with host-side drawing in
// the settings callbacks (the end-to-end tests draw through plug-ins).
#include "overlay.hpp"

#include <imgui.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Frame size in pixels for begin_frame and for the picture render_over draws into.
constexpr int width = 640, height = 480;

// What the settings callbacks saw, reset by each test.
struct panel_record {
    int calls = 0;
    bool pressed = false;
    bool shift = false, ctrl = false;
    float wheel = 0;
    ImVec2 mouse;
};
// Global because the callbacks are plain function pointers that get only a runtime pointer; SetUp
// resets it for each test.
panel_record record;

void button_panel(rs::effect_runtime *) {
    ++record.calls;
    // |= keeps a click seen in any call of the panel.
    record.pressed |= ImGui::Button("Press me");
    const ImGuiIO &io = ImGui::GetIO();
    record.shift = io.KeyShift;
    record.ctrl = io.KeyCtrl;
    record.wheel = io.MouseWheel;
    record.mouse = io.MousePos;
}

// An arbitrary texture id: render_over's callback gives pixels only for it, and the screenshot
// test looks for it in the log.
constexpr uintptr_t magenta_view = 55;
void image_panel(rs::effect_runtime *) {
    ImGui::Image(reinterpret_cast<ImTextureID>(magenta_view), ImVec2(16, 16));
}

class overlay_test : public ::testing::Test {
protected:
    std::vector<std::string> log;
    // Every message the overlay logs is kept, so tests can check for none or for exactly one.
    hostsim::overlay overlay{[this](rs::log_level, const std::string &message) { log.push_back(message); }};

    void SetUp() override { record = {}; }

    // One whole frame: begin with the size, a 60 Hz step and the input, call each panel's callback
    // with no runtime, then end; item and window rectangles are read from the last finished frame.
    void frame(const std::vector<hostsim::settings_panel> &panels, const hostsim::overlay_input &input = {}) {
        overlay.begin_frame(width, height, 1.0f / 60.0f, input);
        overlay.draw_settings_panels(panels, [](const hostsim::settings_panel &panel) { panel.callback(nullptr); });
        overlay.end_frame();
    }

    // Points the mouse at the item's centre, with only the left button set.
    static hostsim::overlay_input at(const hostsim::item_rect &item, bool left_down) {
        hostsim::overlay_input input;
        input.mouse_x = item.x + item.w / 2;
        input.mouse_y = item.y + item.h / 2;
        input.mouse_down[0] = left_down;
        return input;
    }
};

bool contains(const hostsim::item_rect &outer, const hostsim::item_rect &inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

TEST_F(overlay_test, settings_panels_are_drawn_under_headers_named_after_their_add_ons) {
    frame({{"First add-on", &button_panel}, {"Second add-on", &button_panel}});
    EXPECT_EQ(record.calls, 2);
    const auto window = overlay.window_rect("Add-ons");
    ASSERT_TRUE(window);
    for (const char *name : {"First add-on", "Second add-on"}) {
        const auto header = overlay.find_item(name);
        ASSERT_TRUE(header) << name;
        EXPECT_TRUE(contains(*window, *header)) << name;
    }
    EXPECT_FALSE(overlay.window_rect("No such window"));
    EXPECT_FALSE(overlay.find_item("No such item"));
}

// The first frame calls the panel, so the header starts open; pressing and releasing over it
// closes it, and a later frame calls the panel zero times.
TEST_F(overlay_test, closing_a_header_stops_calling_its_panel) {
    const std::vector<hostsim::settings_panel> panels{{"Only add-on", &button_panel}};
    frame(panels);
    const hostsim::item_rect header = *overlay.find_item("Only add-on");
    frame(panels, at(header, true));
    frame(panels, at(header, false));
    record.calls = 0;
    frame(panels);
    EXPECT_EQ(record.calls, 0);
}

TEST_F(overlay_test, press_and_release_over_a_button_clicks_it) {
    const std::vector<hostsim::settings_panel> panels{{"Add-on", &button_panel}};
    frame(panels);
    const auto button = overlay.find_item("Press me");
    ASSERT_TRUE(button);
    // The button's place comes from a frame drawn with no input; the next two frames press and
    // release at its centre.
    frame(panels, at(*button, true));
    EXPECT_FALSE(record.pressed);   // a button fires on release
    frame(panels, at(*button, false));
    EXPECT_TRUE(record.pressed);
}

TEST_F(overlay_test, keys_wheel_and_mouse_reach_the_toolkit) {
    hostsim::overlay_input input;
    input.mouse_x = 12;
    input.mouse_y = 34;
    input.wheel = -2;
    input.shift = true;
    frame({{"Add-on", &button_panel}}, input);
    EXPECT_TRUE(record.shift);
    EXPECT_FALSE(record.ctrl);
    EXPECT_FLOAT_EQ(record.wheel, -2.0f);
    EXPECT_FLOAT_EQ(record.mouse.x, 12.0f);
    EXPECT_FLOAT_EQ(record.mouse.y, 34.0f);

    input.wheel = 0;
    input.shift = false;
    input.ctrl = true;
    frame({{"Add-on", &button_panel}}, input);
    EXPECT_FALSE(record.shift);
    EXPECT_TRUE(record.ctrl);
    EXPECT_FLOAT_EQ(record.wheel, 0.0f);   // the wheel moves only in the frame it is given
}

TEST_F(overlay_test, render_over_draws_the_window_and_host_textures) {
    frame({{"Add-on", &image_panel}});
    const auto window = overlay.window_rect("Add-ons");
    ASSERT_TRUE(window);

    // Zero-filled, so any pixel no window covers stays 0, 0, 0, 0 and shows render_over draws only
    // where the overlay has content.
    std::vector<uint8_t> image(size_t(width) * height * 4, 0);
    const uint8_t magenta[4] = {255, 0, 255, 255};
    std::vector<uint64_t> asked;
    overlay.render_over(image.data(), width, height, [&](uint64_t view, hostsim::texture_pixels &out) {
        asked.push_back(view);
        if (view != magenta_view)
            return false;
        // A 1 × 1 magenta texture stretched over the 16 × 16 image makes every image pixel
        // magenta.
        out = {magenta, 1, 1};
        return true;
    });
    const auto pixel = [&](float x, float y) {
        const uint8_t *p = &image[(size_t(y) * width + size_t(x)) * 4];
        return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(5, 5), (std::array<uint8_t, 4>{0, 0, 0, 0}));                        // outside every window
    // 20 pixels above the window's bottom edge is window background, so its alpha is nonzero.
    EXPECT_NE(pixel(window->x + window->w / 2, window->y + window->h - 20)[3], 0);       // window background
    EXPECT_EQ(asked, std::vector<uint64_t>{magenta_view});

    // The image sits below the header; find its magenta pixels inside the window.
    int magenta_pixels = 0;
    for (int y = int(window->y); y < int(window->y + window->h); ++y)
        for (int x = int(window->x); x < int(window->x + window->w); ++x)
            magenta_pixels += pixel(float(x), float(y)) == std::array<uint8_t, 4>{255, 0, 255, 255} ? 1 : 0;
    // Exactly 16 × 16 means the image was drawn at its size and nothing else in the window is
    // magenta.
    EXPECT_EQ(magenta_pixels, 16 * 16);
    EXPECT_TRUE(log.empty());
}

TEST_F(overlay_test, screenshot_of_an_unknown_texture_is_logged) {
    frame({{"Add-on", &image_panel}});
    std::vector<uint8_t> image(size_t(width) * height * 4, 0);
    // A callback that refuses every view leaves the overlay without pixels for 55, which it
    // reports in one log message naming that id.
    overlay.render_over(image.data(), width, height, [](uint64_t, hostsim::texture_pixels &) { return false; });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("55"), std::string::npos) << log[0];
}

} // namespace
