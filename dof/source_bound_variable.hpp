// The depth-of-field plug-in's binding of the mirror: process-wide variables
// that reach their uniform through its "source" annotation. Every variable
// joins one list at construction; the plug-in walks that list while it
// enumerates its effect's uniforms at begin-effects and hands each annotated
// uniform to every variable (apply_by_source).
#pragma once

#include "managed_effect_variable.hpp"

#include <cstring>
#include <vector>

namespace dof {

class managed_effect_variable_base {
public:
    virtual ~managed_effect_variable_base();
    // Writes values into the uniform when dirty and `source` names this
    // variable (exact, case-sensitive), then clears dirty.
    virtual void apply_by_source(rs::effect_runtime *runtime, rs::effect_uniform_variable uniform, const char *source) = 0;

    // Every variable alive, in construction order. The list belongs to the
    // thread that raises begin-effects; variables are built by the module's
    // static initialisation before any event.
    static const std::vector<managed_effect_variable_base *> &all();

    bool dirty = true;   // values not yet pushed

protected:
    managed_effect_variable_base();
    managed_effect_variable_base(const managed_effect_variable_base &) = delete;
    managed_effect_variable_base &operator=(const managed_effect_variable_base &) = delete;
};

template <typename T, size_t N>
class source_bound_variable : public addon::managed_effect_variable<T, N, managed_effect_variable_base> {
public:
    using addon::managed_effect_variable<T, N, managed_effect_variable_base>::managed_effect_variable;

    void apply_by_source(rs::effect_runtime *runtime, rs::effect_uniform_variable uniform, const char *source) override {
        if (!this->dirty || source == nullptr || std::strcmp(source, this->name) != 0)
            return;
        this->push_to(runtime, uniform);
    }
};

} // namespace dof
