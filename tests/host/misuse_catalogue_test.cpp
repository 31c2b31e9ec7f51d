// The catalogue of breaches: every module under misuse/ breaks the host
// contract in one way (see misuse_addon.cpp). Run through the same scenario,
// each must produce exactly its own misuse line, and the run must fail.
#include "hostsim_runner.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using hostsim_test::run_hostsim;
using hostsim_test::run_script;

namespace {

// The misuse line of each breach after "misuse|Misuse <case>|"; # stands for
// a handle number.
const std::map<std::string, std::string> expected_lines = {
    {"unregister_another_event_callback", "ReShadeUnregisterEvent 75 for a callback it did not register"},
    {"unregister_another_overlay_callback", "ReShadeUnregisterOverlay null for a callback it did not register"},
    {"leave_a_registration_at_unregister", "ReShadeUnregisterAddon with registrations left: event 75"},
    {"leave_registrations_at_unload", "left registrations behind at unload: event 75"},
    {"fail_with_registrations_left",
     "its entry point failed and left registrations behind: event 9, event 78, event 76, event 75, event 81, overlay null"},
    {"register_a_callback_twice", "ReShadeRegisterEvent 75: this callback is registered already"},
    {"register_an_unknown_event", "ReShadeRegisterEvent 999: no such event; ignored"},
    {"register_without_being_an_addon", "ReShadeRegisterEvent 75 before ReShadeRegisterAddon; ignored, it receives no events"},
    {"register_as_an_addon_twice", "ReShadeRegisterAddon called again while registered"},
    {"throw_from_an_event_callback", "an exception escaped its callback of event 75: frame tick failed"},
    {"throw_from_a_settings_panel", "an exception escaped its settings panel: panel failed"},
    {"stale_resource", "get_resource_desc: unknown resource #"},
    {"never_issued_view", "destroy_resource_view: unknown view 424242"},
    {"stale_uniform", "set_uniform_value_int: unknown uniform variable #"},
    {"stale_annotation", "get_annotation_string_from_uniform_variable: unknown uniform variable #"},
    {"stale_texture_variable", "get_texture_binding: unknown texture variable #"},
    {"stale_technique", "get_technique_state: unknown technique #"},
    {"technique_not_found", "get_technique_state: unknown technique 0"},
    {"binding_to_a_never_issued_view", "update_texture_bindings: MISUSE_SEMANTIC is bound to unknown view 777777"},
    {"upload_without_copy_dest", "update_texture_region: resource # was made without copy_dest usage (shader_resource)"},
    {"upload_in_shader_resource_state", "update_texture_region: resource # is in state shader_resource, not copy_dest"},
    {"render_target_view_of_a_texture_without_it",
     "create_resource_view: render_target view of resource #, which was made for shader_resource only"},
    {"barrier_outside_the_usage",
     "barrier: resource # moved into state render_target, outside its usages shader_resource|copy_dest"},
    {"barrier_from_the_wrong_state", "barrier: resource # is in state shader_resource, not copy_dest"},
    {"destroy_while_mapped", "destroy_resource: subresource 0 of resource # is still mapped"},
    {"map_twice", "map_texture_region: subresource 0 of resource # is already mapped"},
    {"unmap_what_is_not_mapped", "unmap_texture_region: subresource 0 of resource # is not mapped"},
    {"read_what_the_cpu_cannot_read",
     "map_texture_region: resource # lives in heap gpu_only, which the CPU cannot map for this access"},
    {"copy_between_sizes", "copy_texture_region: whole-subresource copy between sizes 4x4 and 2x2"},
    {"copy_between_formats", "copy_texture_region: whole-subresource copy between formats rgba8 and r32f"},
    {"copy_without_copy_source_usage", "copy_texture_region: source # was made without copy_source usage"},
    {"destroy_a_host_texture", "destroy_resource: resource # belongs to the host; not destroyed"},
    {"texture_upload_of_the_wrong_size", "update_texture: MisuseTexture is 4x4; got 2x2"},
    {"uniform_of_the_wrong_type", "set_uniform_value_float: MISUSE_COUNTER holds int values"},
    {"uniform_with_too_many_values", "set_uniform_value_int: 2 values of MISUSE_COUNTER from element 0, which has 1"},
    {"leave_private_data_on_the_runtime", "runtime 66048 destroyed with its private data still set (a record that leaks)"},
    {"leave_a_window_open", "its callback of event 81 left the toolkit unbalanced: window 'Misuse window' not ended"},
    {"leave_an_id_pushed", "its settings panel left the toolkit unbalanced: 1 PushID without its end"},
};

// Splits the comma-separated MISUSE_BUILT_CASES into one parameter per built module. Every name it
// yields needs an entry in expected_lines.
std::vector<std::string> built_cases() {
    std::vector<std::string> cases;
    std::istringstream list(MISUSE_BUILT_CASES);
    for (std::string name; std::getline(list, name, ',');)
        cases.push_back(name);
    return cases;
}

std::string module_of(const std::string &name) {
    // The module file is named after its case, so each case name must match the built file name.
    return std::string(MISUSE_MODULE_DIR) + "/" + name + ".addon64";
}

// '#' in the pattern matches one or more digits; everything else itself.
bool matches(std::string_view text, std::string_view pattern) {
    // Walks the pattern and the text together. A literal character must match exactly once, and
    // each '#' consumes a whole run of digits that must not be empty. The match succeeds only when
    // the text is used up as well. For example, "resource #" matches "resource 17" but not
    // "resource x" or "resource 17x".
    size_t t = 0;
    for (size_t p = 0; p < pattern.size(); ++p) {
        if (pattern[p] != '#') {
            if (t >= text.size() || text[t++] != pattern[p])
                return false;
            continue;
        }
        const size_t digits_start = t;
        while (t < text.size() && text[t] >= '0' && text[t] <= '9')
            ++t;
        if (t == digits_start)
            return false;
    }
    return t == text.size();
}

// Every place a module can breach: load, a runtime, two effect loads, one
// frame with the overlay open, the device's end, and the unload at shutdown.
hostsim_test::run_result run_scenario(const std::string &module, const std::string &first_line = {}) {
    hostsim_test::temp_folder folder("hostsim_misuse");
    const std::string effect = folder.write("misuse.fx", R"(
uniform int MISUSE_COUNTER = 0 source="MISUSE_SOURCE"
texture MisuseTexture 4 4 rgba8 semantic=MISUSE_SEMANTIC
technique Misuse_Technique
)");
    return run_script(first_line + "\ntry load " + module + "\ndevice\nruntime\neffects " + effect +
                      "\noverlay open\nframe\noverlay close\neffects " + effect + "\ndestroy-device\n");
}

} // namespace

class misuse_catalogue_case : public testing::TestWithParam<std::string> {};

TEST_P(misuse_catalogue_case, has_exactly_its_misuse_line_and_fails_the_run) {
    // Each parameter is a built case name, and a case with no expected line fails at once rather
    // than passing unchecked.
    const std::string &name = GetParam();
    const auto expected = expected_lines.find(name);
    ASSERT_NE(expected, expected_lines.end()) << "no expected line for " << name;
    const auto result = run_scenario(module_of(name));
    // Exit status 3 is what a run with misuse lines returns in this catalogue.
    EXPECT_EQ(result.exit_status, 3) << result.output << result.errors;
    const std::vector<std::string> misuse = result.lines_starting_with("misuse|");
    // Exactly one misuse line is required, which also proves that the rest of the module's
    // lifecycle stayed within the contract.
    ASSERT_EQ(misuse.size(), 1u) << result.output << result.errors;
    EXPECT_TRUE(matches(misuse[0], "misuse|Misuse " + name + "|" + expected->second)) << misuse[0];
    EXPECT_EQ(result.lines().back(), "1 misuse line: a plug-in breached the host contract") << result.output;
}

INSTANTIATE_TEST_SUITE_P(breaches, misuse_catalogue_case, testing::ValuesIn(built_cases()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

TEST(misuse_catalogue, a_script_that_expects_the_breach_succeeds_only_with_that_count) {
    const std::string module = module_of("stale_resource");
    // expect-misuse turns a run into a success only when the count matches exactly: 1 breach
    // against an expectation of 1 exits with 0, while the same run expecting 2 exits with 3 and
    // says why.
    EXPECT_EQ(run_scenario(module, "expect-misuse 1").exit_status, 0);
    const auto too_many = run_scenario(module, "expect-misuse 2");
    EXPECT_EQ(too_many.exit_status, 3);
    EXPECT_TRUE(too_many.has_line("expected 2 misuse lines, got 1")) << too_many.output;
}

TEST(misuse_catalogue, a_module_that_did_not_register_as_an_addon_receives_no_events) {
    // The one breach is expected, so the run succeeds. The calls listing must show the frame tick
    // registration attempt and no ReShadeLogMessage calls.
    const auto result = run_script("try load " + module_of("register_without_being_an_addon") +
                                   "\ndevice\nruntime\nframe\ncalls\nexpect-misuse 1\n");
    EXPECT_EQ(result.exit_status, 0) << result.output;
    EXPECT_TRUE(result.has_line("ReShadeRegisterEvent 75")) << result.output;
    EXPECT_TRUE(result.lines_starting_with("ReShadeLogMessage").empty()) << result.output;
}

TEST(misuse_catalogue, trace_prints_the_misuse_after_the_calls_and_fails) {
    // trace runs the module by itself, and its unload still reports the frame tick left
    // registered.
    const auto result = run_hostsim({"trace", module_of("leave_registrations_at_unload")});
    EXPECT_EQ(result.exit_status, 3) << result.output;
    EXPECT_TRUE(result.has_line("misuse|Misuse leave_registrations_at_unload|left registrations behind at unload: event 75"))
        << result.output;
    EXPECT_EQ(result.lines().back(), "1 misuse line: a plug-in breached the host contract");
}

TEST(misuse_catalogue, a_well_behaved_plugin_runs_the_scenario_without_misuse) {
    // The probe plug-in goes through the same scenario. A clean run here shows that the misuse
    // lines above come from the breaches and not from the scenario itself.
    const auto result = run_scenario(HOSTSIM_PROBE_PATH);
    EXPECT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.lines_starting_with("misuse|").empty()) << result.output;
}
