// The script commands of the depth-of-field stand-ins (host/README.md):
//   camera-tools load [partial] | unload | connect | result N | fov DEGREES |
//                latency N | stress on|off | moves | events | session |
//                move X Y
//   scene on|off
//   scene lens FOCUS PNG PFM disk RADIUS COUNT
//   scene lens FOCUS PNG PFM points X Y [X Y]...
#include "script_runner.hpp"

#include "image_file.hpp"
#include "scene.hpp"
#include "test_frame.hpp"
#include "thin_lens.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

namespace hostsim {
namespace {

// Succeeds only if from_chars consumes the whole word and the value lies within [min, max]; for
// example, "12x" fails because of the trailing character. On failure, out is left untouched.
template <typename T>
bool parse(const std::string &word, T min, T max, T &out, const char *what, std::string &error) {
    T value{};
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Written as a negated range test, this also rejects a NaN parsed from "nan", since every
    // comparison with NaN is false.
    if (ec != std::errc() || end != word.data() + word.size() || !(value >= min && value <= max)) {
        error = fmt::format("{} must be a number from {} to {}, not \"{}\"", what, min, max, word);
        return false;
    }
    out = value;
    return true;
}

// Only the exact lowercase words match.
bool parse_switch(const std::string &word, bool &out, std::string &error) {
    if (word != "on" && word != "off") {
        error = "expected on or off, not \"" + word + "\"";
        return false;
    }
    out = word == "on";
    return true;
}

// Offsets and positions stay well inside what the scene can show.
constexpr float max_offset = 1.0e4f;

bool parse_aperture(const std::vector<std::string> &words, size_t first, std::vector<aperture_point> &points,
                    std::string &error) {
    // words[first] must name the aperture kind; the values that follow it are read from there on.
    if (first >= words.size()) {
        error = "usage: scene lens FOCUS PNG PFM disk RADIUS COUNT | points X Y [X Y]...";
        return false;
    }
    if (words[first] == "disk") {
        double radius = 0;
        int count = 0;
        // A disk takes exactly RADIUS and COUNT. When the word count is wrong, neither parse runs
        // and error stays empty, so the generic usage message is filled in; a failed parse keeps
        // its own message.
        if (words.size() != first + 3 || !parse(words[first + 1], 0.0, double(max_offset), radius, "RADIUS", error) ||
            !parse(words[first + 2], 1, 100000, count, "COUNT", error)) {
            if (error.empty())
                error = "usage: scene lens FOCUS PNG PFM disk RADIUS COUNT";
            return false;
        }
        points = disk_aperture(radius, count);
        return true;
    }
    if (words[first] == "points") {
        // At least one pair is required: "points 1 2 3" leaves three values, an odd count, and is
        // rejected.
        if (words.size() <= first + 1 || (words.size() - first - 1) % 2 != 0) {
            error = "usage: scene lens FOCUS PNG PFM points X Y [X Y]...";
            return false;
        }
        for (size_t i = first + 1; i < words.size(); i += 2) {
            double x = 0, y = 0;
            if (!parse(words[i], -double(max_offset), double(max_offset), x, "X", error) ||
                !parse(words[i + 1], -double(max_offset), double(max_offset), y, "Y", error))
                return false;
            // Points are appended to whatever the caller passed in.
            points.push_back({x, y});
        }
        return true;
    }
    error = "expected disk or points, not \"" + words[first] + "\"";
    return false;
}

} // namespace

bool script_runner::cmd_camera_tools(const args &a, std::string &error) {
    camera_tools_host &tools = host_.camera_tools;
    const std::string &what = a[0];
    // Expects exactly count words after the subcommand in a[0], and requires the tools to be
    // loaded for every subcommand except load.
    const auto arguments = [&](size_t count, const char *usage) {
        if (a.size() != count + 1) {
            error = fmt::format("usage: camera-tools {}", usage);
            return false;
        }
        if (what != "load" && !tools.loaded()) {
            error = "the camera tools are not loaded (camera-tools load)";
            return false;
        }
        return true;
    };
    // Captures nothing, so it converts to the plain function pointer the control table expects;
    // the context is the output stream.
    const auto print = [](void *context, const char *line) { *static_cast<std::ostream *>(context) << line << '\n'; };

    if (what == "load") {
        if (a.size() > 2 || (a.size() == 2 && a[1] != "partial")) {
            error = "usage: camera-tools load [partial]";
            return false;
        }
        return tools.load(a.size() == 2, &error);
    }
    if (what == "unload") {
        if (!arguments(0, "unload"))
            return false;
        tools.unload();
        return true;
    }
    if (what == "connect") {
        if (!arguments(0, "connect"))
            return false;
        // Only -1 (no module exports both functions) is an error; 0 and 1 print the plug-in's
        // answer.
        const int32_t answer = tools.control()->connect();
        if (answer < 0) {
            error = "no loaded module exports connectFromCameraTools and getDataFromCameraToolsBuffer";
            return false;
        }
        out_ << "connect " << (answer ? "true" : "false") << '\n';
        return true;
    }
    if (what == "result") {
        int32_t code = 0;
        // A code of 0 clears the forced result.
        if (!arguments(1, "result N") || !parse(a[1], 0, 255, code, "result code", error))
            return false;
        tools.control()->force_start_result(code);
        return true;
    }
    if (what == "fov") {
        float degrees = 0;
        if (!arguments(1, "fov DEGREES") || !parse(a[1], 1.0f, 179.0f, degrees, "field of view", error))
            return false;
        tools.control()->set_fov(degrees);
        return true;
    }
    if (what == "latency") {
        uint32_t frames = 0;
        // The script accepts 1 to 1000 frames, even though the control table also takes 0.
        if (!arguments(1, "latency N") || !parse(a[1], 1u, 1000u, frames, "latency", error))
            return false;
        tools.control()->set_latency(frames);
        return true;
    }
    if (what == "stress") {
        bool on = false;
        if (!arguments(1, "stress on|off") || !parse_switch(a[1], on, error))
            return false;
        tools.control()->set_stress(on);
        return true;
    }
    if (what == "moves" || what == "events") {
        if (!arguments(0, what.c_str()))
            return false;
        (what == "moves" ? tools.control()->take_moves : tools.control()->take_events)(print, &out_);
        return true;
    }
    if (what == "session") {
        if (!arguments(0, "session"))
            return false;
        out_ << (tools.control()->session_active() ? "active" : "idle") << '\n';
        return true;
    }
    if (what == "move") {
        float x = 0, y = 0;
        if (!arguments(2, "move X Y") || !parse(a[1], -max_offset, max_offset, x, "X", error) ||
            !parse(a[2], -max_offset, max_offset, y, "Y", error))
            return false;
        tools.control()->move_directly(x, y);
        return true;
    }
    error = "unknown camera-tools command \"" + what + "\"";
    return false;
}

bool script_runner::cmd_scene(const args &a, std::string &error) {
    if (a[0] == "on" || a[0] == "off") {
        if (a.size() != 1) {
            error = "usage: scene on|off";
            return false;
        }
        host_.scene_enabled = a[0] == "on";
        return true;
    }
    if (a[0] != "lens") {
        error = "expected on, off or lens, not \"" + a[0] + "\"";
        return false;
    }
    double focus = 0;
    std::vector<aperture_point> points;
    // Layout: a[1] FOCUS, a[2] PNG path, a[3] PFM path, aperture from a[4]. Fewer than five words
    // skips both parses, leaving error empty for the usage message.
    if (a.size() < 5 || !parse(a[1], 0.01, 1.0e6, focus, "FOCUS", error) || !parse_aperture(a, 4, points, error)) {
        if (error.empty())
            error = "usage: scene lens FOCUS PNG PFM disk RADIUS COUNT | points X Y [X Y]...";
        return false;
    }
    // The lens sits where the stand-in's camera is and sees its field of view.
    const camera_view camera = host_.camera_tools.camera();
    // Aperture offsets are relative to the camera: a camera at x 2 and a point at 0.5 give a lens
    // position of 2.5.
    for (aperture_point &point : points) {
        point.x += camera.x;
        point.y += camera.y;
    }
    const uint32_t width = test_frame_width, height = test_frame_height;
    // mean holds three floats per pixel, read below as mean[i * 3 + c].
    const std::vector<float> mean = render_thin_lens(camera.fov_degrees, focus, points, width, height);
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + c] = uint8_t(std::clamp(mean[i * 3 + c], 0.0f, 1.0f) * 255.0f + 0.5f);
        rgba[i * 4 + 3] = 255;
    }
    // The PNG is written first, so it stays on disk even if the PFM write fails.
    if (!write_png(a[2], rgba.data(), width, height)) {
        error = "cannot write " + a[2];
        return false;
    }
    // A PFM path of "-" skips the float output.
    if (a[3] != "-" && !write_pfm(a[3], mean.data(), width, height)) {
        error = "cannot write " + a[3];
        return false;
    }
    return true;
}

} // namespace hostsim
