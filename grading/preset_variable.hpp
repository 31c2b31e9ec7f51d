// The grading plug-in's binding of the mirror: a preset_mapped whose uniform
// is found by name in one effect file, so the owner can pull, push and reset
// every mirrored value (variables and splines alike) through one list.
#pragma once

#include "managed_effect_variable.hpp"
#include "preset_mapped.hpp"

namespace grading {

template <typename T, size_t N, const char *EffectFile>
class preset_variable : public addon::managed_effect_variable<T, N, preset_mapped> {
public:
    using addon::managed_effect_variable<T, N, preset_mapped>::managed_effect_variable;

    void read_from_runtime(rs::effect_runtime *runtime) override { this->pull_by_name(runtime, EffectFile); }
    bool write_to_runtime(rs::effect_runtime *runtime) override { return this->push_by_name(runtime, EffectFile); }
    void reset_to_default() override { this->reset_values(); }
};

// The grading plug-in's companion effect and its variables.
inline constexpr char kelvane_effect_file[] = "Tarnwick_KELVANE+.fx";

template <typename T, size_t N>
using kelvane_variable = preset_variable<T, N, kelvane_effect_file>;

// A hue band of the grading plug-in: three floats mirrored like any other
// variable; only the destructor is its own.
class ColoristaVariable : public kelvane_variable<float, 3> {
public:
    using kelvane_variable<float, 3>::kelvane_variable;
    ~ColoristaVariable() override = default;
};

} // namespace grading
