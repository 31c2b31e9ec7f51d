// The depth-of-field plug-in's binding of the mirror: variables that reach
// their uniform through its "source" annotation.
#include "source_bound_variable.hpp"

#include <gtest/gtest.h>

#include "fake_host.hpp"

using namespace dof;

namespace {

// One case: the dirty flag before the call, the source name passed to apply_by_source, and whether
// a single set_float call is expected.
struct source_case {
    const char *name;
    bool dirty;
    const char *source;
    bool written;

    // Lets gtest print a case by its name in failure messages.
    friend void PrintTo(const source_case &c, std::ostream *out) { *out << c.name; }
};

// The variable is bound to QZIGCS_BLUR_RADIUS; only the full, case-sensitive name with the flag
// set should cause a write.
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
    fakes::device device;
    fakes::effect_runtime runtime(device, "Tarnwick_SEDRIN_DOF.fx");
    runtime.recording = true;
    // The first declared uniform is the one the test addresses as handle 1.
    runtime.declare_uniform("blur");
    source_bound_variable<float, 1> radius("QZIGCS_BLUR_RADIUS", {2.5f});
    radius.dirty = c.dirty;

    // The call goes through a base-class reference, as callers that walk all() reach the variable.
    managed_effect_variable_base &base = radius;
    base.apply_by_source(&runtime, {1}, c.source);

    EXPECT_EQ(runtime.count_calls("set_float"), c.written ? 1u : 0u);
    // A write clears dirty; with no write, the flag stays as it was set.
    EXPECT_EQ(radius.dirty, c.dirty && !c.written);
    if (c.written) {
        EXPECT_EQ(float(runtime.find("blur")->values[0]), 2.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, source_bound_mirror, testing::ValuesIn(source_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The first write clears dirty, so the later pass for the second uniform writes nothing and its
// value stays 0.
TEST(source_bound_mirror, of_two_uniforms_with_one_source_only_the_first_enumerated_is_written) {
    fakes::device device;
    fakes::effect_runtime runtime(device, "Tarnwick_SEDRIN_DOF.fx");
    runtime.recording = true;
    runtime.declare_uniform("first");
    runtime.declare_uniform("second");
    source_bound_variable<uint32_t, 1> state("QZIGCS_STATE", {3u});

    // Every registered variable sees each uniform; only the variable whose source matches may
    // write.
    for (rs::effect_uniform_variable uniform : {rs::effect_uniform_variable{1}, rs::effect_uniform_variable{2}})
        for (managed_effect_variable_base *variable : managed_effect_variable_base::all())
            variable->apply_by_source(&runtime, uniform, "QZIGCS_STATE");

    EXPECT_EQ(runtime.find("first")->values_as<uint32_t>()[0], 3u);
    EXPECT_EQ(runtime.find("second")->values_as<uint32_t>()[0], 0u);
}

TEST(source_bound_mirror, variables_join_the_list_in_construction_order_and_leave_it_when_destroyed) {
    const size_t before = managed_effect_variable_base::all().size();
    {
        source_bound_variable<float, 2> offset("QZIGCS_SAMPLE_OFFSET", {0.0f, 0.0f});
        source_bound_variable<bool, 1> blend("QZIGCS_BLEND_THIS", {false});
        const auto &all = managed_effect_variable_base::all();
        // The two variables must be appended, in order, after any already registered, and removed
        // again when their scope ends.
        ASSERT_EQ(all.size(), before + 2);
        EXPECT_EQ(all[before], &offset);
        EXPECT_EQ(all[before + 1], &blend);
    }
    EXPECT_EQ(managed_effect_variable_base::all().size(), before);
}

} // namespace
