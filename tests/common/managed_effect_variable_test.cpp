// The uniform mirrors: name-bound pull / push / reset (grading and LUT
// styles), the source-bound push (depth-of-field style), the host accessor
// each element type uses, and the debug checks.
#include "fake_uniform_runtime.hpp"
#include "managed_effect_variable.hpp"
#include "preset_variable.hpp"
#include "source_bound_variable.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>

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
    fake_uniform_runtime runtime(kelvane_effect_file);
    kelvane_variable<float, 1> variable("E_EXPOSURE", {1.0f});
    preset_mapped &mapped = variable;   // the owner only ever sees the slots

    std::optional<bool> last_push;
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
        const std::string verb = step.substr(0, step.find(':'));
        const bool has_value = step.find(':') != std::string::npos;
        const float value = has_value ? std::stof(step.substr(step.find(':') + 1)) : 0.0f;
        if (verb == "load" && runtime.lookup("E_EXPOSURE") == nullptr)
            runtime.declare("E_EXPOSURE", {fake_uniform_runtime::word_of(value)});
        else if (verb == "load")
            runtime.restore("E_EXPOSURE");
        else if (verb == "unload")
            runtime.remove("E_EXPOSURE");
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
    const auto *uniform = runtime.lookup("E_EXPOSURE");
    if (c.effect) {
        ASSERT_TRUE(uniform != nullptr && uniform->present);
        EXPECT_EQ(runtime.float_at("E_EXPOSURE", 0), *c.effect);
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
    fake_uniform_runtime other("Tarnwick_MOSAIK.fx");
    other.declare("E_EXPOSURE", {fake_uniform_runtime::word_of(5.0f)});
    kelvane_variable<float, 1> variable("E_EXPOSURE", {1.0f});
    variable.read_from_runtime(&other);
    EXPECT_FALSE(variable.found);
    EXPECT_EQ(variable[0], 1.0f);
}

TEST(name_bound_mirror, colorista_band_mirrors_three_floats) {
    fake_uniform_runtime runtime(kelvane_effect_file);
    runtime.declare("E_RED", {fake_uniform_runtime::word_of(0.1f), fake_uniform_runtime::word_of(0.2f),
                              fake_uniform_runtime::word_of(0.3f)});
    std::unique_ptr<preset_mapped> band = std::make_unique<ColoristaVariable>("E_RED", std::initializer_list<float>{0, 0, 0});
    band->read_from_runtime(&runtime);
    auto &values = static_cast<ColoristaVariable &>(*band);
    EXPECT_EQ(values[0], 0.1f);
    EXPECT_EQ(values[2], 0.3f);
    values[1] = 0.9f;
    EXPECT_TRUE(band->write_to_runtime(&runtime));
    EXPECT_EQ(runtime.float_at("E_RED", 1), 0.9f);
    EXPECT_EQ(runtime.calls.back().count, 3u);
}

// Each element type goes through its own host accessor, with the element
// count N and array index 0, in the plain (LUT) style.
template <typename T> struct accessor_name;
template <> struct accessor_name<bool>     { static constexpr const char *suffix = "bool"; };
template <> struct accessor_name<int32_t>  { static constexpr const char *suffix = "int"; };
template <> struct accessor_name<uint32_t> { static constexpr const char *suffix = "uint"; };
template <> struct accessor_name<float>    { static constexpr const char *suffix = "float"; };

template <typename T>
class mirror_accessors : public testing::Test {};
using element_types = testing::Types<bool, int32_t, uint32_t, float>;
TYPED_TEST_SUITE(mirror_accessors, element_types);

TYPED_TEST(mirror_accessors, pull_and_push_use_the_accessor_of_the_type) {
    fake_uniform_runtime runtime("Tarnwick_MOSAIK.fx");
    runtime.declare("MOSAIK_VALUE", {1, 0, 1});
    managed_effect_variable<TypeParam, 3> variable("MOSAIK_VALUE", {TypeParam(0), TypeParam(0), TypeParam(0)});

    variable.pull_by_name(&runtime, "Tarnwick_MOSAIK.fx");
    variable[1] = TypeParam(1);
    ASSERT_TRUE(variable.push_by_name(&runtime, "Tarnwick_MOSAIK.fx"));

    const std::string suffix = accessor_name<TypeParam>::suffix;
    ASSERT_EQ(runtime.calls.size(), 4u);   // find, get, find, set
    EXPECT_EQ(runtime.calls[1].kind, "get_" + suffix);
    EXPECT_EQ(runtime.calls[3].kind, "set_" + suffix);
    for (size_t i : {1, 3}) {
        EXPECT_EQ(runtime.calls[i].count, 3u);
        EXPECT_EQ(runtime.calls[i].array_index, 0u);
    }
    if constexpr (!std::is_same_v<TypeParam, float>) {
        EXPECT_EQ(runtime.lookup("MOSAIK_VALUE")->words, (std::array<uint32_t, 4>{1, 1, 1, 0}));
    }
}

// Source-bound variables (depth of field).
struct source_case {
    const char *name;
    bool dirty;
    const char *source;
    bool written;

    friend void PrintTo(const source_case &c, std::ostream *out) { *out << c.name; }
};

const source_case source_cases[] = {
    {"dirty_and_matching_is_written",   true,  "QZIGCS_BLUR_RADIUS", true},
    {"clean_is_not_written",            false, "QZIGCS_BLUR_RADIUS", false},
    {"other_source_is_left_alone",      true,  "QZIGCS_ANAMORPH_RATIO", false},
    {"comparison_is_case_sensitive",    true,  "qzigcs_blur_radius", false},
    {"prefix_is_not_a_match",           true,  "QZIGCS_BLUR", false},
};

class source_bound_mirror : public testing::TestWithParam<source_case> {};

TEST_P(source_bound_mirror, writes_only_a_dirty_exact_match) {
    const source_case &c = GetParam();
    fake_uniform_runtime runtime("Tarnwick_SEDRIN_DOF.fx");
    runtime.declare("blur");
    source_bound_variable<float, 1> radius("QZIGCS_BLUR_RADIUS", {2.5f});
    radius.dirty = c.dirty;

    managed_effect_variable_base &base = radius;
    base.apply_by_source(&runtime, {1}, c.source);

    EXPECT_EQ(runtime.count_calls("set_float"), c.written ? 1u : 0u);
    EXPECT_EQ(radius.dirty, c.dirty && !c.written);
    if (c.written) {
        EXPECT_EQ(runtime.float_at("blur", 0), 2.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, source_bound_mirror, testing::ValuesIn(source_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(source_bound_mirror, of_two_uniforms_with_one_source_only_the_first_enumerated_is_written) {
    fake_uniform_runtime runtime("Tarnwick_SEDRIN_DOF.fx");
    runtime.declare("first");
    runtime.declare("second");
    source_bound_variable<uint32_t, 1> state("QZIGCS_STATE", {3u});

    for (rs::effect_uniform_variable uniform : {rs::effect_uniform_variable{1}, rs::effect_uniform_variable{2}})
        for (managed_effect_variable_base *variable : managed_effect_variable_base::all())
            variable->apply_by_source(&runtime, uniform, "QZIGCS_STATE");

    EXPECT_EQ(runtime.lookup("first")->words[0], 3u);
    EXPECT_EQ(runtime.lookup("second")->words[0], 0u);
}

TEST(source_bound_mirror, variables_join_the_list_in_construction_order_and_leave_it_when_destroyed) {
    const size_t before = managed_effect_variable_base::all().size();
    {
        source_bound_variable<float, 2> offset("QZIGCS_SAMPLE_OFFSET", {0.0f, 0.0f});
        source_bound_variable<bool, 1> blend("QZIGCS_BLEND_THIS", {false});
        const auto &all = managed_effect_variable_base::all();
        ASSERT_EQ(all.size(), before + 2);
        EXPECT_EQ(all[before], &offset);
        EXPECT_EQ(all[before + 1], &blend);
    }
    EXPECT_EQ(managed_effect_variable_base::all().size(), before);
}

// The debug checks name the expression, the file and the line.
#if !defined(NDEBUG)
// GoogleTest's own expression syntax on Windows knows \d but no brackets.
#if GTEST_USES_SIMPLE_RE
#define LINE_NUMBER "line \\d+"
#else
#define LINE_NUMBER "line [0-9]+"
#endif

TEST(mirror_checks_death_test, wrong_number_of_defaults_is_reported) {
    EXPECT_DEATH((managed_effect_variable<float, 3>("E_X", {1.0f, 2.0f})),
                 "initial_values\\.size\\(\\) == N, file .*managed_effect_variable\\.hpp, " LINE_NUMBER);
}

TEST(mirror_checks_death_test, index_past_the_components_is_reported) {
    managed_effect_variable<int32_t, 2> variable("E_X", {1, 2});
    EXPECT_DEATH(variable[2] = 0, "i < N, file .*managed_effect_variable\\.hpp, " LINE_NUMBER);
}
#endif

} // namespace
