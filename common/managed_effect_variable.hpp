// Mirror of one uniform variable of a companion effect: its name, N current
// values, N defaults and the found / dirty flags. Widgets edit the mirror and
// mark it dirty; the owner pushes dirty mirrors into the effect once per
// frame and pulls the effect's values back after effects or a preset load.
//
// One core, three ways to bind it to the uniform:
//   managed_effect_variable<T, N>        plain, bound by name (pull_by_name /
//                                        push_by_name with the effect file)
//   preset_variable<T, N, effect_file>   preset_mapped slots, bound by name
//                                        in one effect file (preset_variable.hpp)
//   source_bound_variable<T, N>          bound through the uniform's "source"
//                                        annotation (source_bound_variable.hpp)
//
// A missing uniform is never an error: the step is skipped and the mirror
// keeps its values and flags.
#pragma once

#include "assertion.hpp"
#include "host/host_api.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace addon {

// The host accessors for each element type.
template <typename T> struct uniform_access;
template <> struct uniform_access<bool> {
    static void get(const rs::effect_runtime *r, rs::effect_uniform_variable v, bool *values, size_t count) { r->get_uniform_value_bool(v, values, count, 0); }
    static void set(rs::effect_runtime *r, rs::effect_uniform_variable v, const bool *values, size_t count) { r->set_uniform_value_bool(v, values, count, 0); }
};
template <> struct uniform_access<float> {
    static void get(const rs::effect_runtime *r, rs::effect_uniform_variable v, float *values, size_t count) { r->get_uniform_value_float(v, values, count, 0); }
    static void set(rs::effect_runtime *r, rs::effect_uniform_variable v, const float *values, size_t count) { r->set_uniform_value_float(v, values, count, 0); }
};
template <> struct uniform_access<int32_t> {
    static void get(const rs::effect_runtime *r, rs::effect_uniform_variable v, int32_t *values, size_t count) { r->get_uniform_value_int(v, values, count, 0); }
    static void set(rs::effect_runtime *r, rs::effect_uniform_variable v, const int32_t *values, size_t count) { r->set_uniform_value_int(v, values, count, 0); }
};
template <> struct uniform_access<uint32_t> {
    static void get(const rs::effect_runtime *r, rs::effect_uniform_variable v, uint32_t *values, size_t count) { r->get_uniform_value_uint(v, values, count, 0); }
    static void set(rs::effect_runtime *r, rs::effect_uniform_variable v, const uint32_t *values, size_t count) { r->set_uniform_value_uint(v, values, count, 0); }
};

// The flags of the plain variable. The other bindings take them from their
// own base (preset_mapped, managed_effect_variable_base).
struct variable_flags {
    bool found = false;   // the uniform was found by the last successful pull
    bool dirty = true;    // values not yet pushed
};

template <typename T, size_t N, typename Base = variable_flags>
class managed_effect_variable : public Base {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                  std::is_same_v<T, float>, "uniform elements are bool, 32-bit integers or float");
    static_assert(N >= 1 && N <= 3, "uniforms have one to three components");

public:
    using value_type = T;

    // Copies the defaults into both values and initial_values; the mirror
    // starts dirty and not found.
    managed_effect_variable(const char *name, std::initializer_list<T> initial_values) : name(name) {
        ADDON_ASSERT(initial_values.size() == N, "one initial value per element");
        size_t i = 0;
        for (const T &value : initial_values) {
            if (i == N)
                break;
            values[i] = value;
            this->initial_values[i] = value;
            ++i;
        }
    }

    T &operator[](size_t i) {
        ADDON_ASSERT(i < N, "element index within the variable");
        return values[i];
    }
    const T &operator[](size_t i) const {
        ADDON_ASSERT(i < N, "element index within the variable");
        return values[i];
    }

    // Pull: read the uniform named `name` in effect_file into values and set
    // found. When the uniform is missing nothing changes. Never touches dirty.
    void pull_by_name(rs::effect_runtime *runtime, const char *effect_file) {
        const rs::effect_uniform_variable uniform = runtime->find_uniform_variable(effect_file, name);
        if (uniform == 0)
            return;
        uniform_access<T>::get(runtime, uniform, values, count);
        this->found = true;
    }

    // Push: when found and dirty, look the uniform up again (handles are not
    // kept across effect reloads), write values and clear dirty. True when
    // something was written; a missing uniform keeps the mirror dirty.
    bool push_by_name(rs::effect_runtime *runtime, const char *effect_file) {
        if (!(this->found && this->dirty))
            return false;
        const rs::effect_uniform_variable uniform = runtime->find_uniform_variable(effect_file, name);
        if (uniform == 0)
            return false;
        push_to(runtime, uniform);
        return true;
    }

    // Writes values into a uniform the caller found and clears dirty.
    void push_to(rs::effect_runtime *runtime, rs::effect_uniform_variable uniform) {
        uniform_access<T>::set(runtime, uniform, values, count);
        this->dirty = false;
    }

    // Restores the defaults; the next push writes them.
    void reset_values() {
        for (size_t i = 0; i < N; ++i)
            values[i] = initial_values[i];
        this->dirty = true;
    }

    T values[N] = {};
    T initial_values[N] = {};
    const char *name;              // a literal, not owned
    size_t count = N;              // element count passed to the host
};

} // namespace addon
