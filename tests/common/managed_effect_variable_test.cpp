// The plain uniform mirror: the host accessor each element type uses, and
// the debug checks.
#include "fake_host.hpp"
#include "managed_effect_variable.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace addon;

namespace {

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
    fakes::device device;
    fakes::effect_runtime runtime(device, "Tarnwick_MOSAIK.fx");
    runtime.recording = true;
    runtime.declare_uniform("MOSAIK_VALUE", {1, 0, 1});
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
        EXPECT_EQ(runtime.find("MOSAIK_VALUE")->values_as<uint32_t>(), (std::array<uint32_t, 4>{1, 1, 1, 0}));
    }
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
                 "initial_values\\.size\\(\\) == N \\(one initial value per element\\), file .*managed_effect_variable\\.hpp, " LINE_NUMBER);
}

TEST(mirror_checks_death_test, index_past_the_components_is_reported) {
    managed_effect_variable<int32_t, 2> variable("E_X", {1, 2});
    EXPECT_DEATH(variable[2] = 0, "i < N \\(element index within the variable\\), file .*managed_effect_variable\\.hpp, " LINE_NUMBER);
}
#endif

} // namespace
