// Effects, uniforms and presets of the simulated runtime, end to end.
#include "hostsim_runner.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using hostsim_test::run_script;
using hostsim_test::temp_folder;

namespace {

// Path of the probe plug-in, set by the build through HOSTSIM_PROBE_PATH.
const std::string probe = HOSTSIM_PROBE_PATH;

// A folder with the probe's effect declaration.
struct effect_folder {
    // `folder` must be declared before `effect`, because `effect` is initialised by writing into
    // it.
    temp_folder folder{"hostsim_effects"};
    // write returns the full path of the file it wrote, and the scripts below pass that path to
    // the effects command.
    std::string effect = folder.write("probe.fx", R"(
uniform int PROBE_COUNTER = 10
uniform float3 PROBE_COLOUR = 1, 0.5, 0.25 source="PROBE_COLOUR_SOURCE"
uniform uint2 PROBE_HASH[2] = 1, 2, 3, 4
texture ProbeTexture 4 4 rgba8 semantic=PROBE_SEMANTIC
technique Probe_Technique
)");
    // Builds a path inside the folder without creating the file, for files that a script writes.
    std::string path(const char *file) const { return folder / file; }
};

} // namespace

TEST(hostsim_effects, declared_values_reach_the_plugin_and_its_writes_are_kept) {
    effect_folder f;
    // Each script loads the probe, then creates the device and then the runtime before it loads
    // effects, because runtime needs a device and the uniform commands need a runtime.
    const auto result = run_script("load " + probe + "\ndevice\nruntime\neffects " + f.effect + R"(
log
uniform probe.fx PROBE_COLOUR
uniform probe.fx PROBE_HASH
uniform probe.fx NOT_THERE
uniform other.fx PROBE_COUNTER
frame 3
uniform probe.fx PROBE_COUNTER
set-uniform probe.fx PROBE_COLOUR 0 0.125 1
uniform probe.fx PROBE_COLOUR
binding PROBE_SEMANTIC
try set-uniform probe.fx PROBE_COLOUR 1 2
try set-uniform probe.fx PROBE_COUNTER 1.5
)");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("info|reloaded_effects"));
    // The probe logs the length of the source annotation: PROBE_COLOUR_SOURCE has 19 characters.
    EXPECT_TRUE(result.has_line("info|source annotation PROBE_COLOUR_SOURCE length=19"));
    EXPECT_TRUE(result.has_line("PROBE_COLOUR=1,0.5,0.25"));
    EXPECT_TRUE(result.has_line("PROBE_HASH=1,2,3,4"));
    // A name the effect lacks, and a right name asked of another effect file, both print
    // "missing", so uniforms are looked up per effect.
    EXPECT_TRUE(result.has_line("NOT_THERE missing"));
    EXPECT_TRUE(result.has_line("PROBE_COUNTER missing"));
    // PROBE_COUNTER starts at 10 and each frame adds one, so `frame 3` reads 13.
    EXPECT_TRUE(result.has_line("PROBE_COUNTER=13")) << "three begin-effects events incremented it";
    EXPECT_TRUE(result.has_line("PROBE_COLOUR=0,0.125,1"));
    EXPECT_TRUE(result.has_line("PROBE_SEMANTIC=0"));
    // set-uniform checks the value count against the declaration (float3 needs 3) and parses each
    // value as the declared type; `try` lets the script go on after each refusal.
    EXPECT_TRUE(result.has_line("failed: PROBE_COLOUR needs 3 values of type float but 2 were given"));
    EXPECT_TRUE(result.has_line("failed: \"1.5\" is not a 32-bit signed integer"));
}

TEST(hostsim_effects, calls_lists_every_host_call_of_a_frame_in_order) {
    effect_folder f;
    const auto result = run_script("load " + probe + "\ndevice\nruntime\neffects " + f.effect +
                                   "\ncalls\nframe\ncalls\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    const std::vector<std::string> lines = result.lines();
    // Keeps the calls from the first begin_effects log line on, which drops the calls that loading
    // and effect setup made before the frame.
    const std::vector<std::string> frame(std::find(lines.begin(), lines.end(), "ReShadeLogMessage 3 begin_effects target ok"),
                                         lines.end());
    // The counter update happens inside begin_effects: find, read, then write 11, before
    // finish_effects and the frame tick.
    EXPECT_EQ(frame, (std::vector<std::string>{
                         "ReShadeLogMessage 3 begin_effects target ok",
                         "find_uniform_variable probe.fx PROBE_COUNTER",
                         "get_uniform_value_int PROBE_COUNTER",
                         "set_uniform_value_int PROBE_COUNTER 11",
                         "ReShadeLogMessage 3 finish_effects",
                         "ReShadeLogMessage 3 frame_tick",
                     }));
}

TEST(hostsim_effects, a_declaration_that_does_not_parse_is_refused_and_the_runtime_keeps_its_effects) {
    effect_folder f;
    const std::string broken = f.folder.write("Broken.fx", "uniform float A = 1\nuniform float2 B = 1\n");
    const auto result = run_script("load " + probe + "\ndevice\nruntime\neffects " + f.effect + "\nlog\n" +
                                   "try effects " + broken + "\nlog\nuniform probe.fx PROBE_COUNTER\nframe\nlog\n" +
                                   "effects " + broken + "\necho never\n");
    EXPECT_EQ(result.exit_status, 1);
    // The reason joins path, declaration line and message as "path:2: message", both for `try` and
    // for the error log.
    const std::string reason = broken + ":2: uniform B needs 2 values but has 1";
    EXPECT_TRUE(result.has_line("failed: " + reason)) << result.output;
    EXPECT_TRUE(result.has_line("error|" + reason));
    EXPECT_TRUE(result.has_line("PROBE_COUNTER=10")) << "the earlier effect is still loaded";
    EXPECT_TRUE(result.has_line("info|begin_effects target ok")) << "and frames still run";
    EXPECT_EQ(result.lines().back(), "line 11: " + reason);
    // Only the first effects command raised a reload event; the refused file raised none.
    EXPECT_EQ(result.lines_starting_with("info|reloaded_effects").size(), 1u) << "no reload event for the refused file";
}

TEST(hostsim_presets, save_and_load_round_trip_through_the_file) {
    effect_folder f;
    const std::string preset = f.path("Preset.ini");
    // The preset is chosen after the effects are loaded, so save-preset writes the values that
    // set-uniform set.
    const auto saving = run_script("load " + probe + "\ndevice\nruntime\neffects " + f.effect + "\npreset " + preset +
                                   R"(
set-uniform probe.fx PROBE_COLOUR 0.5 0.25 0.125
set-uniform probe.fx PROBE_HASH 3425373221 4158200608 7 8
technique probe.fx Probe_Technique off
save-preset
log
)");
    ASSERT_EQ(saving.exit_status, 0) << saving.output << saving.errors;
    EXPECT_TRUE(saving.has_line("info|preset " + preset));
    // The disabled technique leaves Techniques= empty, each effect gets its own section, and keys
    // follow declaration order; PROBE_COUNTER keeps its declared 10 because no frame ran.
    EXPECT_EQ(hostsim_test::read_file(preset),
              "Techniques=\n\n[probe.fx]\nPROBE_COUNTER=10\nPROBE_COLOUR=0.5,0.25,0.125\n"
              "PROBE_HASH=3425373221,4158200608,7,8\n");

    // Another host process: the preset applies when it is chosen, and again
    // when the effects are loaded after it.
    const auto loading = run_script("load " + probe + "\ndevice\nruntime\npreset " + preset + "\neffects " + f.effect +
                                    R"(
uniform probe.fx PROBE_COLOUR
uniform probe.fx PROBE_HASH
set-uniform probe.fx PROBE_COLOUR 1 1 1
preset )" + preset + R"(
uniform probe.fx PROBE_COLOUR
frame
uniform probe.fx PROBE_COUNTER
)");
    ASSERT_EQ(loading.exit_status, 0) << loading.output << loading.errors;
    // PROBE_COLOUR is printed twice with the preset values: once after loading and once after
    // choosing the preset again undid set-uniform 1 1 1.
    EXPECT_EQ(loading.lines_starting_with("PROBE_COLOUR=0.5,0.25,0.125").size(), 2u) << loading.output;
    EXPECT_TRUE(loading.has_line("PROBE_HASH=3425373221,4158200608,7,8"));
    // The preset turned the technique off, yet one frame still moves the counter from 10 to 11.
    EXPECT_TRUE(loading.has_line("PROBE_COUNTER=11")) << "begin-effects runs whatever the technique state";
}

TEST(hostsim_presets, saving_keeps_comments_unknown_lines_and_other_effects) {
    effect_folder f;
    // The preset holds a ';' comment, a '#' comment, a line the parser does not know and a section
    // for an effect that is not loaded.
    const std::string preset = f.folder.write("Commented.ini", "; my look\nTechniques=Probe_Technique@probe.fx\n\n"
                                                               "[probe.fx]\n# counter starts at 5\nPROBE_COUNTER=5\n"
                                                               "future syntax line\n\n[other.fx]\nKEEP=1\n");
    // No plug-in is loaded here, so the colour and hash stay at their declared values.
    const auto result = run_script("device\nruntime\neffects " + f.effect + "\npreset " + preset +
                                   "\nset-uniform probe.fx PROBE_COUNTER 6\nsave-preset\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // Only PROBE_COUNTER changes in place; the keys missing from the section are written after it
    // and before the unknown line, and every other line stays as it was.
    EXPECT_EQ(hostsim_test::read_file(preset),
              "; my look\nTechniques=Probe_Technique@probe.fx\n\n"
              "[probe.fx]\n# counter starts at 5\nPROBE_COUNTER=6\nPROBE_COLOUR=1,0.5,0.25\nPROBE_HASH=1,2,3,4\n"
              "future syntax line\n\n[other.fx]\nKEEP=1\n");

    // The host configuration keeps them the same way.
    f.folder.write("ReShade.ini", "; written by hand\n[PROBE]\nValue=1\n");
    // The config command rewrites ReShade.ini in the base path in the same way, keeping the
    // hand-written comment.
    const auto config = run_script("base-path " + f.folder.path().string() + "\nconfig PROBE Value 2\n");
    ASSERT_EQ(config.exit_status, 0) << config.output << config.errors;
    EXPECT_EQ(hostsim_test::read_file(f.path("ReShade.ini")), "; written by hand\n[PROBE]\nValue=2\n");
}

TEST(hostsim_presets, a_preset_with_bad_lines_loads_what_it_can) {
    effect_folder f;
    const std::string preset = f.folder.write("Bad.ini", "[probe.fx]\nPROBE_COUNTER=lots\nno equals sign\n"
                                                         "PROBE_COLOUR=0,0,0\n");
    const auto result = run_script("device\nruntime\neffects " + f.effect + "\npreset " + preset +
                                   "\nlog\nuniform probe.fx PROBE_COUNTER\nuniform probe.fx PROBE_COLOUR\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    // A line with no '=' is warned about with its file and line and then skipped.
    EXPECT_TRUE(result.has_line("warning|" + preset + ":3: not a section header or KEY=VALUE line; skipped"));
    EXPECT_TRUE(result.has_line("warning|preset value probe.fx.PROBE_COUNTER skipped: \"lots\" is not a 32-bit signed integer"));
    // A rejected value leaves the declared 10, while the later valid line still sets the colour.
    EXPECT_TRUE(result.has_line("PROBE_COUNTER=10"));
    EXPECT_TRUE(result.has_line("PROBE_COLOUR=0,0,0"));
}

TEST(hostsim_presets, a_plugin_can_save_the_current_preset) {
    effect_folder f;
    const std::string preset = f.folder.write("Auto.ini", "[Other.fx]\nKEEP=1\n");
    // SaveOnPreset makes the probe save the preset when it is chosen, so there is no save-preset
    // command in this script.
    const auto result = run_script("load " + probe + "\nconfig PROBE SaveOnPreset 1\ndevice\nruntime\neffects " +
                                   f.effect + "\npreset " + preset + "\nlog\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.lines_starting_with("warning|").empty()) << result.output;
    const std::string text = hostsim_test::read_file(preset);
    // The section of an effect that is not loaded survives the save.
    EXPECT_NE(text.find("[Other.fx]\nKEEP=1\n"), std::string::npos) << text;
    // The saved counter is 99, not the declared 10, so the save writes the values current at the
    // moment the plug-in saves.
    EXPECT_NE(text.find("PROBE_COUNTER=99\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Techniques=Probe_Technique@probe.fx\n"), std::string::npos) << text;
}

TEST(hostsim_effects, a_plugin_view_bound_to_a_semantic_replaces_the_effects_own_texture) {
    effect_folder f;
    // Texture 1 makes the probe create a texture and a view and bind the view to PROBE_SEMANTIC.
    const auto result = run_script("load " + probe + "\nconfig PROBE Texture 1\ndevice\nruntime\neffects " + f.effect +
                                   "\nlog\nbinding PROBE_SEMANTIC\ntexture probe.fx ProbeTexture\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("info|binding before own"));
    EXPECT_TRUE(result.has_line("info|binding after probe"));
    const std::vector<std::string> created = result.lines_starting_with("info|probe texture ");
    ASSERT_EQ(created.size(), 1u);
    // The view handle is the last space-separated word of the "info|probe texture <t> view <v>"
    // line.
    const std::string view = created[0].substr(created[0].rfind(' ') + 1);
    // The semantic now resolves to the probe's view, not the effect's own texture.
    EXPECT_TRUE(result.has_line("PROBE_SEMANTIC=" + view));
    EXPECT_EQ(result.lines_starting_with("ProbeTexture resource=").size(), 1u);
}
