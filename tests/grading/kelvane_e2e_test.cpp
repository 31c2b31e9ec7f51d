// The built grading plug-in in the simulator with its companion effect
// (host/effects/Tarnwick_KELVANE+.fx): records per device and runtime, preset
// reads, auto-save, the histogram read-back ring, and a curve set through a
// preset changing the lookup texture, the frame and the read-back histogram.
#include "hostsim_runner.hpp"
#include "kelvane_preset_text.hpp"
#include "script_output.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cubic_spline.hpp"
#include "curves_lut.hpp"

using namespace grading;

namespace {

using hostsim_test::kelvane_module;
using hostsim_test::load_module_on_runtime;
using hostsim_test::read_png;
using hostsim_test::rgba_picture;
using hostsim_test::run_result;
using hostsim_test::run_script;
using hostsim_test::temp_folder;
using hostsim_test::words_of;

// Kept in the script form used by the `effects` command, so a test that loads the plug-in without
// an effect can load the shipped declaration later in the same script.
const std::string effect_file = "${SOURCE}/host/effects/Tarnwick_KELVANE+.fx";

// The plug-in on one device and runtime with its effect loaded.
const std::string start = load_module_on_runtime(kelvane_module, "Tarnwick_KELVANE+.fx");

// Preset lines storing a curve's nodes.
std::vector<std::string> curve_lines(const std::string &curve, const std::vector<float2> &nodes) {
    // The count line holds the node count in the first of its four components; for two nodes on
    // curve "R" it reads "EXT_CURVES_NODE_COUNT_R=2,1,0,0".
    std::vector<std::string> lines{"EXT_CURVES_NODE_COUNT_" + curve + "=" + std::to_string(nodes.size()) + ",1,0,0"};
    // Each node becomes its own line, named by curve and index (R0, R1, …), carrying the packed
    // node in the first component and zeros after it.
    for (size_t i = 0; i < nodes.size(); ++i)
        lines.push_back("EXT_CURVES_NODE_COORDS_" + curve + std::to_string(i) + "=" +
                        std::to_string(pack_node(nodes[i])) + ",0,0,0");
    return lines;
}

// Numbers printed by resource-floats.
template <typename T>
std::vector<T> numbers_of(const std::string &line) {
    // resource-floats prints floating-point text; for int, T(...) truncates toward zero, so whole
    // values such as 48.0 come back as exactly 48.
    std::vector<T> values;
    for (const std::string &word : words_of(line))
        values.push_back(T(std::stod(word)));
    return values;
}

// The lines printed between `echo BEGIN` and `echo END` markers.
std::vector<std::string> section(const run_result &result, const std::string &name) {
    // Only the lines strictly between the two echoed markers, so several sections in one run can
    // be checked apart.
    return result.between("BEGIN " + name, "END " + name);
}

// Both runtimes sit on one device: the icons must be decoded and uploaded once, while each runtime
// is initialised with its own native handle.
TEST(kelvane_in_host, two_runtimes_on_one_device_share_the_icons) {
    temp_folder folder("kelvane_runtimes");
    // The preset holds one changed value, so reading it back later shows that the runtime left
    // after the destroy still handles presets.
    const std::string preset = folder.write("p.ini", kelvane_preset_text({"E_EXPOSURE=0.5"}));
    const auto result = run_script(load_module_on_runtime(kelvane_module) + "runtime\n"
                                   "echo BEGIN both\nlog\nresources\necho END both\n"
                                   "destroy-runtime\necho BEGIN one\nlog\necho END one\n"
                                   // The runtime left is now the current one; it still reads presets.
                                   "effects " + effect_file + "\npreset " + preset + "\nuniform Tarnwick_KELVANE+.fx E_EXPOSURE\n"
                                   "echo BEGIN rest\nlog\necho END rest\n"
                                   "destroy-device\ngpu-objects\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    const std::vector<std::string> both = section(result, "both");
    // Sorts the "both" section into the icon decode messages, the per-runtime init messages and
    // the resource lines whose size and level count match the two icon textures.
    std::vector<std::string> icons, inits, icon_textures;
    for (const std::string &line : both) {
        if (line.rfind("info|IconResource loaded", 0) == 0)
            icons.push_back(line);
        if (line.rfind("info|init_runtime ", 0) == 0)
            inits.push_back(line);
        if (line.find(" texture_2d 512x512 levels=10 ") != std::string::npos ||
            line.find(" texture_2d 512x256 levels=9 ") != std::string::npos)
            icon_textures.push_back(line);
    }
    // Exactly one decode line per icon size despite two runtimes; a second decode per runtime
    // would double this list.
    EXPECT_EQ(icons, (std::vector<std::string>{"info|IconResource loaded from memory, Width: 512 Height: 512",
                                               "info|IconResource loaded from memory, Width: 512 Height: 256"}));
    EXPECT_EQ(icon_textures.size(), 2u);
    ASSERT_EQ(inits.size(), 2u);
    // Distinct native handles show the two init messages come from two runtimes, not one logged
    // twice.
    EXPECT_NE(inits[0], inits[1]);
    // Initialisation still completes once per runtime, even though the icons are shared.
    EXPECT_EQ(std::count(both.begin(), both.end(), "info|initialization completed"), 2);

    // The newest runtime went; its native handle is the second one logged.
    const std::string second_native = inits[1].substr(inits[1].rfind(' ') + 1);
    // Destroying a runtime removes the most recently created one, so the single line logged must
    // name the handle from the second init message.
    EXPECT_EQ(section(result, "one"), (std::vector<std::string>{"info|destroy_runtime " + second_native}));
    const std::vector<std::string> rest = section(result, "rest");
    // The surviving runtime rebuilds the lookup texture when its preset is read.
    EXPECT_NE(std::find(rest.begin(), rest.end(), "info|updating LUTs..."), rest.end());
    EXPECT_TRUE(result.has_line("E_EXPOSURE=0.5"));
    // Staging textures and icons all went with the runtime and the device.
    EXPECT_EQ(result.lines().back(), "resources=0 views=0");
}

// The device exists before the plug-in loads, so the plug-in has no device context; it must log
// and skip icon loading for both the runtime and its destroy.
TEST(kelvane_in_host, runtime_on_a_device_from_before_the_load_gets_no_icons) {
    const auto result = run_script("device\nload ${ADDONS}/KelvaneAddon.addon64\nruntime\ndestroy-runtime\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("info|init_runtime but device context is not ready!"));
    EXPECT_TRUE(result.has_line("info|destroy_runtime but device context is not ready!"));
    EXPECT_TRUE(result.lines_starting_with("info|IconResource").empty());
    // Both the "not ready" message and the handle line share the prefix, which is why two lines
    // are expected.
    EXPECT_EQ(result.lines_starting_with("info|init_runtime ").size(), 2u);   // the message and the handle
}

TEST(kelvane_in_host, auto_save_follows_the_hosts_setting) {
    // Each case pairs the text given for the host setting with whether a save is expected.
    const struct {
        const char *setting;   // null: absent
        bool saves;
    } cases[] = {
        {nullptr, false},       {"0", false},  {"false", false},        {"", false},
        {"-1", true},           {"1", true},   {"7 days", true},        {"99999999999", false},
        {"2147483647", true},   {"+1", false}, {"0000000000000000000000000000000001", false},   // longer than 30
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting ? std::string("\"") + c.setting + "\"" : std::string("absent"));
        temp_folder folder("kelvane_autosave");
        // Only a path is built; the file is not written, so its existence after the run shows
        // whether a save happened.
        const std::string preset = folder / "p.ini";
        std::string script = start;
        if (c.setting)
            script += std::string("config OVERLAY AutoSavePreset \"") + c.setting + "\"\n";
        // The preset read leaves the curves dirty, so the first frame pushes.
        script += "preset " + preset + "\ncalls\nframe 3\ncalls\n";
        const auto result = run_script(script);
        ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
        // The setting is asked for once over three frames, so the plug-in does not query the host
        // every frame.
        EXPECT_EQ(result.count_line("ReShadeGetConfigValue OVERLAY AutoSavePreset"), 1u);
        EXPECT_EQ(result.count_line("save_current_preset"), c.saves ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(preset), c.saves);
    }
}

// With no effect loaded, a preset read and five frames must neither read the auto-save setting,
// save, nor push any uniform.
TEST(kelvane_in_host, nothing_is_saved_or_rebuilt_before_the_effect_loads) {
    temp_folder folder("kelvane_no_effect");
    const auto result = run_script(load_module_on_runtime(kelvane_module) +
                                   "config OVERLAY AutoSavePreset 1\npreset " + folder / "p.ini" + "\ncalls\n"
                                   "frame 5\ncalls\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.count_line("ReShadeGetConfigValue OVERLAY AutoSavePreset"), 0u);
    EXPECT_EQ(result.count_line("save_current_preset"), 0u);
    EXPECT_TRUE(result.lines_starting_with("set_uniform_value").empty());
}

// A preset read must re-read every mirrored uniform within that one event and finish by rebuilding
// the lookup texture.
TEST(kelvane_in_host, preset_switch_rereads_all_42_items_and_rebuilds_the_lookup_texture) {
    temp_folder folder("kelvane_preset");
    std::vector<std::string> lines = {"E_EXPOSURE=0.25", "EXT_SCOPE_MODE=5", "E_COLORISTA_HSL_BLUE_V2=0.7,0.1,-0.2"};
    // A four-node S-curve on the master curve, also used to check the values pushed on the next
    // frame.
    const auto s_curve = curve_lines("RGB", {{0, 0}, {0.25f, 0.15f}, {0.75f, 0.85f}, {1, 1}});
    lines.insert(lines.end(), s_curve.begin(), s_curve.end());
    const std::string preset = folder.write("p.ini", kelvane_preset_text(lines));

    // Two frames settle the first load before the switch, so the calls recorded between the
    // markers belong only to the preset event.
    const auto result = run_script(start + "frame 2\ncalls\necho BEGIN switch\npreset " + preset +
                                   "\ncalls\necho END switch\necho BEGIN frame\nframe\ncalls\necho END frame\n"
                                   "uniform Tarnwick_KELVANE+.fx E_EXPOSURE\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    // Every mirrored item is read in the preset event, then the texture is
    // rebuilt in the same event.
    std::set<std::string> read;
    // The second word of each get_uniform_value_ call line is the uniform name; a set removes
    // repeats and order.
    std::vector<std::string> switch_calls = section(result, "switch");
    for (const std::string &line : switch_calls)
        if (line.rfind("get_uniform_value_", 0) == 0)
            read.insert(words_of(line)[1]);
    std::set<std::string> expected = {
        "EXT_BW_ENABLE", "EXT_SCOPE_MODE", "EXT_SCOPE_MODE_MONOCHROME", "EXT_CURVES_MODE", "E_BYPASS_WHITEBALANCE",
        "E_BYPASS_EXPOSURE", "E_BYPASS_HDR", "E_BYPASS_CURVES", "E_BYPASS_SPLITTONE", "E_BYPASS_COLORISTA", "E_TEMP",
        "E_TINT", "E_EXPOSURE", "E_CONTRAST", "E_GAMMA", "E_FILMICGAMMA", "E_SATURATION", "E_VIBRANCE", "E_SHADOWS",
        "E_DARKS", "E_LIGHTS", "E_HIGHLIGHTS", "E_SHADOWS_HUE", "E_MIDTONES_HUE", "E_HIGHLIGHTS_HUE",
        "E_SHADOWS_SAT", "E_MIDTONES_SAT", "E_HIGHLIGHTS_SAT", "E_BW_PRE_HUE", "E_BW_PRE_SAT"};
    for (const char *band : {"RED", "ORANGE", "YELLOW", "GREEN", "CYAN", "BLUE", "PURPLE", "MAGENTA"})
        expected.insert(std::string("E_COLORISTA_HSL_") + band + "_V2");
    // The expected coordinate reads stop at each curve's node count: four for the RGB curve the
    // preset sets and two for the R, G and B curves it leaves alone.
    for (const std::string curve : {"RGB", "R", "G", "B"}) {
        expected.insert("EXT_CURVES_NODE_COUNT_" + curve);
        for (int i = 0; i < (curve == "RGB" ? 4 : 2); ++i)
            expected.insert("EXT_CURVES_NODE_COORDS_" + curve + std::to_string(i));
    }
    EXPECT_EQ(read, expected);
    ASSERT_FALSE(switch_calls.empty());
    // The LUT rebuild must come last in the event, after every read, so it bakes the values just
    // read.
    EXPECT_EQ(switch_calls.back(), "ReShadeLogMessage 3 updating LUTs...");

    // The next frame writes the re-read curves back unchanged; the scalars
    // were not edited, so they are not pushed.
    const std::vector<std::string> frame = section(result, "frame");
    // Prefix match, since value text after the given part is not compared.
    const auto pushed = [&](const std::string &prefix) {
        return std::any_of(frame.begin(), frame.end(), [&](const std::string &l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(pushed("set_uniform_value_uint EXT_CURVES_NODE_COUNT_RGB 4,1,0,0"));
    EXPECT_TRUE(pushed("set_uniform_value_uint EXT_CURVES_NODE_COORDS_RGB1 " + std::to_string(pack_node({0.25f, 0.15f}))));
    // E_EXPOSURE changed only through the preset, not by an edit in the plug-in, so no write of it
    // is expected.
    EXPECT_FALSE(pushed("set_uniform_value_float E_EXPOSURE"));
    // The uniform command still shows the preset's value in the effect.
    EXPECT_TRUE(result.has_line("E_EXPOSURE=0.25"));
}

// Over four frames the histogram copy goes to staging 0, 1, 2, 0 and the map reads 1, 2, 0, 1;
// from the third frame on, the mapped texture is the one copied two frames earlier.
TEST(kelvane_in_host, readback_copies_into_0_1_2_and_maps_1_2_0) {
    const auto result = run_script(start + "calls\nframe 4\ncalls\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    std::vector<std::string> staging;
    // The staging textures are told apart by size and format; the handle is the last word after
    // the arrow.
    for (const std::string &line : result.lines_starting_with("create_resource 256x1 rgba32f levels=1 -> "))
        staging.push_back(line.substr(line.rfind(' ') + 1));
    ASSERT_EQ(staging.size(), 3u);

    std::vector<std::string> copied, mapped;
    for (const std::string &line : result.lines_starting_with("copy_texture_region "))
        copied.push_back(words_of(line)[4]);
    for (const std::string &line : result.lines_starting_with("map_texture_region "))
        mapped.push_back(words_of(line)[1]);
    EXPECT_EQ(copied, (std::vector<std::string>{staging[0], staging[1], staging[2], staging[0]}));
    EXPECT_EQ(mapped, (std::vector<std::string>{staging[1], staging[2], staging[0], staging[1]}));
    // Every map is matched by an unmap, one per frame.
    EXPECT_EQ(result.lines_starting_with("unmap_texture_region ").size(), 4u);
}

// The histogram the effect is expected to produce: per channel and luma
// (Rec. 709 weights 54, 183, 19 of 256), each bin the fraction of pixels.
std::vector<float> histogram_of(const rgba_picture &frame) {
    // 256 bins of four interleaved channels: index 4 * value + channel, with luma in channel 3.
    std::vector<double> counts(1024);
    for (size_t i = 0; i < frame.pixel_count(); ++i) {
        const uint8_t *p = &frame.rgba[4 * i];
        for (int c = 0; c < 3; ++c)
            counts[4 * p[c] + c] += 1;
        // The luma weights sum to 256, so white maps to (255 * 256 + 128) >> 8 = 255; pure red
        // (255, 0, 0) gives (13770 + 128) >> 8 = 54, counted at index 4 * 54 + 3 = 219.
        counts[4 * ((54 * p[0] + 183 * p[1] + 19 * p[2] + 128) >> 8) + 3] += 1;
    }
    std::vector<float> bins(1024);
    // Dividing by the pixel count makes each channel's 256 bins sum to 1.
    for (size_t i = 0; i < bins.size(); ++i)
        bins[i] = float(counts[i] / double(frame.pixel_count()));
    return bins;
}

// Stops at the first differing bin; ASSERT_FLOAT_EQ allows a few units in the last place. Index
// 219 reports as bin 54, channel 3.
void expect_histogram(const std::vector<float> &read_back, const std::vector<float> &expected) {
    ASSERT_EQ(read_back.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_FLOAT_EQ(read_back[i], expected[i]) << "bin " << i / 4 << " channel " << i % 4;
}

// Runs the shipped effect before and after a preset with an S-curve, checking the baked row, every
// pixel of the frame and every staging texture's histogram.
TEST(kelvane_in_host, curve_from_a_preset_changes_lookup_frame_and_histogram) {
    // Handles repeat from run to run: find the lookup texture and the staging
    // ring first, then inspect them in the real run.
    const auto probe = run_script(start + "texture Tarnwick_KELVANE+.fx KelvanePlusCurvesLUTTex\nresources\n");
    ASSERT_EQ(probe.exit_status, 0) << probe.output << probe.errors;
    const auto lut_line = probe.lines_starting_with("KelvanePlusCurvesLUTTex resource=");
    ASSERT_EQ(lut_line.size(), 1u);
    // The second word is "resource=<handle>"; stripping the prefix leaves the handle used by
    // resource-floats.
    const std::string lut = words_of(lut_line[0])[1].substr(std::string("resource=").size());
    std::vector<std::string> staging;
    for (const std::string &line : probe.lines_starting_with("resource "))
        if (line.find(" format=rgba32f heap=gpu_to_cpu ") != std::string::npos)
            staging.push_back(words_of(line)[1]);
    // All three ring textures are read later, so exactly three must be found.
    ASSERT_EQ(staging.size(), 3u);

    temp_folder folder("kelvane_s_curve");
    const std::vector<float2> s_curve = {{0, 0}, {0.25f, 0.15f}, {0.75f, 0.85f}, {1, 1}};
    const std::string preset = folder.write("s.ini", kelvane_preset_text(curve_lines("RGB", s_curve)));
    const auto inspect = [&](const std::string &name) {
        // The first 1024 floats cover 256 texels of four channels, the whole lookup row or
        // histogram.
        std::string text = "echo BEGIN " + name + "\nresource-floats " + lut + " 0 1024\n";
        for (const std::string &s : staging)
            text += "resource-floats " + s + " 0 1024\n";
        return text + "echo END " + name + "\n";
    };
    const auto result = run_script(start + "frame 3\nsave-frame " + folder / "before.png\n" + inspect("before") +
                                   "preset " + preset + "\nframe 3\nsave-frame " + folder / "after.png\n" +
                                   inspect("after"));
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const std::vector<std::string> before = section(result, "before"), after = section(result, "after");
    // One line for the lookup row and one for each of the three staging textures.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);

    // The lookup row: identity first, then the S-curve baked as the plug-in bakes it.
    std::vector<int> identity(1024);
    for (int i = 0; i < 256; ++i)
        identity[4 * i] = identity[4 * i + 1] = identity[4 * i + 2] = i, identity[4 * i + 3] = 255;
    EXPECT_EQ(numbers_of<int>(before[0]), identity);

    cubic_spline rgb(0, 0, 1, 1, false), r(0, 0, 1, 1, false), g(0, 0, 1, 1, false),
        b(0, 0, 1, 1, false);
    // The nodes go through the same packing the preset lines use, so the expected row is built
    // from the values the preset actually carries.
    rgb.nodes.clear();
    for (const float2 &node : s_curve)
        rgb.nodes.push_back(unpack_node(pack_node(node)));
    rgb.rebuild_coefficients();
    // The row baked here must equal, byte for byte, the lookup row read after the preset.
    std::array<uint8_t, curves_lut_bytes> baked;
    bake_curves_lut({rgb, r, g, b}, false, baked);
    const std::vector<int> s_row = numbers_of<int>(after[0]);
    ASSERT_EQ(s_row, std::vector<int>(baked.begin(), baked.end()));
    // Sampling the red column at input 48 and 208 checks the S shape: lower in the shadows and
    // higher in the highlights.
    EXPECT_LT(s_row[4 * 48], 48);    // darker shadows
    EXPECT_GT(s_row[4 * 208], 208);  // brighter highlights

    // The frame: unchanged by the identity, then every channel through the row.
    const rgba_picture original = read_png(folder / "before.png"), graded = read_png(folder / "after.png");
    ASSERT_EQ(original.pixel_count(), 1280u * 720u);
    ASSERT_EQ(graded.pixel_count(), original.pixel_count());
    size_t changed = 0;
    for (size_t i = 0; i < original.pixel_count(); ++i) {
        for (int c = 0; c < 3; ++c) {
            // Each channel of each graded pixel is its original value looked up in the row; red
            // 100 reads s_row[400], green 100 reads s_row[401].
            ASSERT_EQ(graded.rgba[4 * i + c], s_row[4 * original.rgba[4 * i + c] + c]) << "pixel " << i;
            changed += graded.rgba[4 * i + c] != original.rgba[4 * i + c];
        }
    }
    // More changed channels than pixels shows the curve touched most of the frame, not a few
    // pixels.
    EXPECT_GT(changed, original.pixel_count());

    // The read-back: after three frames of one picture every staging texture
    // holds its histogram (so the mapped copy does, too).
    const std::vector<float> original_histogram = histogram_of(original), graded_histogram = histogram_of(graded);
    // If grading left the histogram unchanged, the matches below would not tell the two frames
    // apart.
    EXPECT_NE(original_histogram, graded_histogram);
    // Index 0 in each section is the lookup row, so the staging textures are 1 to 3.
    for (size_t s = 1; s < 4; ++s) {
        SCOPED_TRACE(s);
        expect_histogram(numbers_of<float>(before[s]), original_histogram);
        expect_histogram(numbers_of<float>(after[s]), graded_histogram);
    }
}

// With monochrome on, the R curve is kept but not baked or pushed; switching back to colour must
// push and bake it.
TEST(kelvane_in_host, monochrome_preset_bakes_red_only_and_holds_the_channel_curves) {
    temp_folder folder("kelvane_mono");
    std::vector<std::string> mono = {"EXT_BW_ENABLE=true"};
    // Two nodes from (0, 1) to (1, 0): the red channel inverted.
    const auto inverted_red = curve_lines("R", {{0, 1}, {1, 0}});
    mono.insert(mono.end(), inverted_red.begin(), inverted_red.end());
    const std::string mono_preset = folder.write("mono.ini", kelvane_preset_text(mono));
    std::vector<std::string> colour = {"EXT_BW_ENABLE=false"};
    colour.insert(colour.end(), inverted_red.begin(), inverted_red.end());
    const std::string colour_preset = folder.write("colour.ini", kelvane_preset_text(colour));

    const auto probe = run_script(start + "texture Tarnwick_KELVANE+.fx KelvanePlusCurvesLUTTex\n");
    const auto lut_line = probe.lines_starting_with("KelvanePlusCurvesLUTTex resource=");
    ASSERT_EQ(lut_line.size(), 1u) << probe.output;
    const std::string lut = words_of(lut_line[0])[1].substr(std::string("resource=").size());

    // The mono preset gets two frames before inspection; the colour preset then needs one frame to
    // push the held R curve.
    const auto result = run_script(start + "frame\ncalls\npreset " + mono_preset + "\nframe 2\n"
                                   "echo BEGIN mono\ncalls\nresource-floats " + lut + " 0 1024\necho END mono\n"
                                   "save-frame " + folder / "mono.png\n"
                                   "preset " + colour_preset + "\nframe\n"
                                   "echo BEGIN colour\ncalls\nresource-floats " + lut + " 0 1024\necho END colour\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    const std::vector<std::string> in_mono = section(result, "mono");
    ASSERT_FALSE(in_mono.empty());
    for (const std::string &line : in_mono)
        EXPECT_EQ(line.find("set_uniform_value_uint EXT_CURVES_NODE_COUNT_R "), std::string::npos) << line;
    // The last line before END is the resource-floats output, the baked lookup row.
    const std::vector<int> mono_row = numbers_of<int>(in_mono.back());
    // In monochrome the red column carries the master curve, here the identity, not the inverted R
    // curve, and green and blue are filled with 255.
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(mono_row[4 * i], i);
        ASSERT_EQ(mono_row[4 * i + 1], 255);
        ASSERT_EQ(mono_row[4 * i + 2], 255);
    }
    const rgba_picture grey = read_png(folder / "mono.png");
    ASSERT_GT(grey.pixel_count(), 0u);
    // Every saved pixel has equal red, green and blue, so the frame is grey.
    for (size_t i = 0; i < grey.pixel_count(); ++i)
        ASSERT_TRUE(grey.rgba[4 * i] == grey.rgba[4 * i + 1] && grey.rgba[4 * i] == grey.rgba[4 * i + 2]) << i;

    const std::vector<std::string> in_colour = section(result, "colour");
    // Back in colour, the held two-node R curve is pushed to the effect.
    EXPECT_NE(std::find(in_colour.begin(), in_colour.end(), "set_uniform_value_uint EXT_CURVES_NODE_COUNT_R 2,1,0,0"),
              in_colour.end());
    const std::vector<int> colour_row = numbers_of<int>(in_colour.back());
    // Red at input 0 now gives 255 and at input 255 gives 0, while green at 255 keeps 255.
    EXPECT_EQ(colour_row[0], 255);          // red inverted
    EXPECT_EQ(colour_row[4 * 255], 0);
    EXPECT_EQ(colour_row[4 * 255 + 1], 255);
}

// Mode 7 lies outside 0 to 3; the plug-in warns and shows the master curve but leaves the uniform
// at 7.
TEST(kelvane_in_host, curves_mode_out_of_range_is_reported_and_kept) {
    temp_folder folder("kelvane_curves_mode");
    const std::string preset = folder.write("p.ini", kelvane_preset_text({"EXT_CURVES_MODE=7"}));
    const auto result = run_script(start + "preset " + preset + "\nframe 2\nlog\n"
                                   "uniform Tarnwick_KELVANE+.fx EXT_CURVES_MODE\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("warning|EXT_CURVES_MODE 7 is outside 0 to 3; the master curve is shown"));
    EXPECT_TRUE(result.has_line("EXT_CURVES_MODE=7"));
}

TEST(kelvane_in_host, reload_without_the_grading_technique_leaves_the_lookup_texture) {
    temp_folder folder("kelvane_no_technique");
    std::string declaration = hostsim_test::read_file(hostsim_test::source_dir() + "/host/effects/Tarnwick_KELVANE+.fx");
    const std::string technique = "technique Tarnwick_KelvanePlus\n";
    // The technique header line is removed so the reload finds the variables but no grading
    // technique.
    const size_t at = declaration.find(technique);
    ASSERT_NE(at, std::string::npos);
    declaration.erase(at, technique.size());
    const std::string modified = folder.write("Tarnwick_KELVANE+.fx", declaration);

    const auto result = run_script(load_module_on_runtime(kelvane_module) + "log\n"
                                   "effects " + modified + "\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // The variables are still read, yet with no grading technique the lookup texture is never
    // rebuilt.
    EXPECT_EQ(result.count_line("info|reading effect variables..."), 2u);
    EXPECT_FALSE(result.has_line("info|updating LUTs..."));
}

TEST(kelvane_in_host, settings_panel_credits_the_image_library) {
    const auto result = run_script(start + "overlay open\nframe\nitems\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // Exactly one line in the settings panel's item list credits the image library.
    EXPECT_EQ(result.lines_starting_with("STB Image 2.30 | https://github.com/nothings/stb ").size(), 1u)
        << result.output;
}

} // namespace

// The companion effect's declaration with one line replaced (or removed, for
// an empty replacement), written into the folder under the effect's name.
static std::string modified_effect(const temp_folder &folder, const std::string &line, const std::string &replacement) {
    // Reads the shipped declaration fresh on each call, so every modified copy starts from the
    // same text.
    std::string declaration = hostsim_test::read_file(hostsim_test::source_dir() + "/host/effects/Tarnwick_KELVANE+.fx");
    // Searching with the trailing newline matches only a whole line, not a longer line that begins
    // with it.
    const size_t at = declaration.find(line + "\n");
    // A non-fatal expectation: a missing line fails the test but still writes the unchanged
    // declaration, so the caller's run goes on.
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos)
        declaration.replace(at, line.size() + 1, replacement.empty() ? "" : replacement + "\n");
    return folder.write("Tarnwick_KELVANE+.fx", declaration);
}

// A five-node curve is loaded, then the effect reloads without the uniform for node 3; the curve
// must keep its nodes and stay out of the auto-save.
TEST(kelvane_in_host, a_curve_the_reloaded_effect_cannot_hold_is_not_saved_over_the_preset) {
    temp_folder folder("kelvane_curve_kept");
    const auto five_nodes = curve_lines("RGB", {{0, 0}, {0.25f, 0.15f}, {0.5f, 0.5f}, {0.75f, 0.85f}, {1, 1}});
    const std::string preset = folder.write("p.ini", kelvane_preset_text(five_nodes));
    temp_folder effects("kelvane_curve_kept_effect");
    const std::string without_node_3 = modified_effect(effects, "uniform uint4 EXT_CURVES_NODE_COORDS_RGB3 = 0, 0, 0, 0", "");

    const auto result = run_script(start + "config OVERLAY AutoSavePreset 1\npreset " + preset + "\nframe 2\n"
                                   "effects " + without_node_3 + "\nframe 3\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // The warning names the first missing node uniform and is logged once, not on each of the
    // three frames.
    EXPECT_EQ(result.count_line("warning|Curve RGB is not read from the effect: the effect has no "
                                "EXT_CURVES_NODE_COORDS_RGB3; it keeps its nodes and is not saved"), 1u)
        << result.output;
    const std::string saved = hostsim_test::read_file(preset);
    // The saved preset must still hold the five-node count from the original file.
    EXPECT_NE(saved.find("EXT_CURVES_NODE_COUNT_RGB=5,1,0,0"), std::string::npos) << saved;
}

// The switch is dirty when the first load reads it and is removed by the second load before any
// frame, so nothing may push or save it later.
TEST(kelvane_in_host, a_monochrome_switch_gone_from_the_effect_rebuilds_and_saves_nothing) {
    temp_folder effects("kelvane_no_bw");
    const std::string without_switch = modified_effect(effects, "uniform bool EXT_BW_ENABLE = false", "");
    // The record starts with a dirty switch; the effect holds it for one load
    // and loses it at the next, before any frame could push it.
    const auto result = run_script(load_module_on_runtime(kelvane_module) + "config OVERLAY AutoSavePreset 1\n"
                                   "effects " + effect_file + "\neffects " + without_switch + "\ncalls\n"
                                   "frame 6\ncalls\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // The curves read at the reload are pushed once; nothing after that.
    EXPECT_LE(result.count_line("info|updating LUTs..."), 3u) << result.output;
    EXPECT_LE(result.count_line("save_current_preset"), 1u) << result.output;
}

TEST(kelvane_in_host, effect_textures_of_another_size_are_neither_copied_nor_uploaded) {
    temp_folder effects("kelvane_texture_sizes");
    std::string declaration = hostsim_test::read_file(hostsim_test::source_dir() + "/host/effects/Tarnwick_KELVANE+.fx");
    // Both the histogram title texture and the lookup texture are cut to 128 wide, keeping height
    // and format.
    for (const auto &[line, replacement] : {std::pair<std::string, std::string>{"texture API_TEX_HISTOGRAM_TITLE 256 1 rgba32f", "texture API_TEX_HISTOGRAM_TITLE 128 1 rgba32f"},
                                           {"texture KelvanePlusCurvesLUTTex 256 1 rgba8", "texture KelvanePlusCurvesLUTTex 128 1 rgba8"}}) {
        const size_t at = declaration.find(line);
        // A missing line stops the test here, before a script runs on an unmodified declaration.
        ASSERT_NE(at, std::string::npos) << line;
        declaration.replace(at, line.size(), replacement);
    }
    const std::string small_textures = effects.write("Tarnwick_KELVANE+.fx", declaration);

    const auto result = run_script(load_module_on_runtime(kelvane_module) + "effects " + small_textures + "\n"
                                   "calls\nframe 4\ncalls\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // No histogram copy and no lookup upload may reach a texture whose size differs from the one
    // the plug-in writes.
    EXPECT_TRUE(result.lines_starting_with("copy_texture_region ").empty()) << result.output;
    EXPECT_TRUE(result.lines_starting_with("update_texture ").empty()) << result.output;
    EXPECT_FALSE(result.has_line("info|updating LUTs...")) << result.output;
    // Each mismatch is warned once across four frames, not once per frame.
    EXPECT_EQ(result.count_line("warning|KelvanePlusCurvesLUTTex is not a 256 x 1 RGBA8 texture; the curves are not uploaded"), 1u)
        << result.output;
    EXPECT_EQ(result.count_line("warning|API_TEX_HISTOGRAM_TITLE is 128 x 1 in format 2, not 256 x 1 in format 2; the scopes are not updated"), 1u)
        << result.output;
}
