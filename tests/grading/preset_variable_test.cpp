// The grading plug-in's binding of the mirror: name-bound pull / push /
// reset through the preset_mapped slots, in its own effect file only.
#include "preset_variable.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>

#include "fake_host.hpp"

using namespace grading;

namespace {

// One scenario on a float mirror named "E_EXPOSURE" with default 1, driven
// through the preset_mapped slots. Steps: "load:V" declares the uniform with
// value V (or brings it back with its old value when V is omitted), "unload"
// takes it out of the effect, "pull", "push", "edit:V", "reset".
struct mirror_case {
    const char *name;
    const char *steps;
    float mirror;
    bool found;
    bool dirty;
    std::optional<float> effect;        // the uniform's value, nullopt when it is not in the effect
    std::optional<bool> last_push;      // result of the last push, if any
    size_t writes;                      // set_uniform calls in the whole scenario
    size_t finds;                       // find_uniform_variable calls in the whole scenario

    friend void PrintTo(const mirror_case &c, std::ostream *out) { *out << c.name; }
};

const mirror_case mirror_cases[] = {
    {"not_pushed_before_a_pull_finds_it",        "push load:5 push",                          1, false, true,  5,            false, 0, 0},
    {"pull_without_the_uniform_changes_nothing", "pull",                                      1, false, true,  std::nullopt, std::nullopt, 0, 1},
    {"pull_takes_values_but_keeps_dirty",        "load:5 pull",                               5, true,  true,  5,            std::nullopt, 0, 1},
    {"first_push_writes_pulled_values_back",     "load:5 pull push",                          5, true,  false, 5,            true,  1, 2},
    {"clean_mirror_push_makes_no_host_call",     "load:5 pull push push",                     5, true,  false, 5,            false, 1, 2},
    {"edit_while_uniform_gone_stays_dirty",      "load:5 pull push unload edit:9 push pull",  9, true,  true,  std::nullopt, false, 1, 4},
    {"edit_lands_when_uniform_reappears",        "load:5 pull push unload edit:9 push load push", 9, true, false, 9,        true,  2, 4},
    {"reset_of_never_found_only_changes_mirror", "edit:9 reset",                              1, false, true,  std::nullopt, std::nullopt, 0, 0},
    {"reset_then_push_writes_defaults",          "load:5 pull push reset push",               1, true,  false, 1,            true,  2, 3},
};

class name_bound_mirror : public testing::TestWithParam<mirror_case> {};

TEST_P(name_bound_mirror, follows_the_effect) {
    const mirror_case &c = GetParam();
    fakes::device device;
    fakes::effect_runtime runtime(device, kelvane_effect_file);
    runtime.recording = true;
    kelvane_variable<float, 1> variable("E_EXPOSURE", {1.0f});
    preset_mapped &mapped = variable;   // the owner only ever sees the slots

    std::optional<bool> last_push;
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
        const std::string verb = step.substr(0, step.find(':'));
        const bool has_value = step.find(':') != std::string::npos;
        const float value = has_value ? std::stof(step.substr(step.find(':') + 1)) : 0.0f;
        if (verb == "load" && runtime.find("E_EXPOSURE") == nullptr)
            runtime.declare_uniform("E_EXPOSURE", {value});
        else if (verb == "load")
            runtime.restore_uniform("E_EXPOSURE");
        else if (verb == "unload")
            runtime.remove_uniform("E_EXPOSURE");
        else if (verb == "pull")
            mapped.read_from_runtime(&runtime);
        else if (verb == "push")
            last_push = mapped.write_to_runtime(&runtime);
        else if (verb == "edit")
            variable[0] = value, variable.dirty = true;
        else if (verb == "reset")
            mapped.reset_to_default();
        else
            FAIL() << "unknown step " << step;
    }

    EXPECT_EQ(variable[0], c.mirror);
    EXPECT_EQ(variable.initial_values[0], 1.0f);
    EXPECT_EQ(mapped.found, c.found);
    EXPECT_EQ(mapped.dirty, c.dirty);
    const auto *uniform = runtime.find("E_EXPOSURE");
    if (c.effect) {
        ASSERT_TRUE(uniform != nullptr && uniform->present);
        EXPECT_EQ(float(runtime.find("E_EXPOSURE")->values[0]), *c.effect);
    } else {
        EXPECT_TRUE(uniform == nullptr || !uniform->present);
    }
    EXPECT_EQ(last_push, c.last_push);
    EXPECT_EQ(runtime.count_calls("set_float"), c.writes);
    EXPECT_EQ(runtime.count_calls("find"), c.finds);
}

INSTANTIATE_TEST_SUITE_P(cases, name_bound_mirror, testing::ValuesIn(mirror_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(name_bound_mirror, looks_only_in_its_own_effect_file) {
    fakes::device device;
    fakes::effect_runtime other(device, "Tarnwick_MOSAIK.fx");
    other.recording = true;
    other.declare_uniform("E_EXPOSURE", {5.0f});
    kelvane_variable<float, 1> variable("E_EXPOSURE", {1.0f});
    variable.read_from_runtime(&other);
    EXPECT_FALSE(variable.found);
    EXPECT_EQ(variable[0], 1.0f);
}

TEST(name_bound_mirror, colorista_band_mirrors_three_floats) {
    fakes::device device;
    fakes::effect_runtime runtime(device, kelvane_effect_file);
    runtime.recording = true;
    runtime.declare_uniform("E_RED", {0.1f, 0.2f,
                              0.3f});
    std::unique_ptr<preset_mapped> band = std::make_unique<ColoristaVariable>("E_RED", std::initializer_list<float>{0, 0, 0});
    band->read_from_runtime(&runtime);
    auto &values = static_cast<ColoristaVariable &>(*band);
    EXPECT_EQ(values[0], 0.1f);
    EXPECT_EQ(values[2], 0.3f);
    values[1] = 0.9f;
    EXPECT_TRUE(band->write_to_runtime(&runtime));
    EXPECT_EQ(float(runtime.find("E_RED")->values[1]), 0.9f);
    EXPECT_EQ(runtime.calls.back().count, 3u);
}

} // namespace
