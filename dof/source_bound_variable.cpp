#include "source_bound_variable.hpp"

#include <algorithm>

namespace dof {

using namespace addon;

namespace {

// Built on first use, so it exists before the first global variable that
// joins it and is destroyed after the last one.
std::vector<managed_effect_variable_base *> &variable_list() {
    static std::vector<managed_effect_variable_base *> variables;
    return variables;
}

} // namespace

managed_effect_variable_base::managed_effect_variable_base() {
    variable_list().push_back(this);
}

managed_effect_variable_base::~managed_effect_variable_base() {
    // A variable that goes away leaves the list, so the list never points at
    // a destroyed object (module exit destroys globals in reverse order).
    auto &variables = variable_list();
    variables.erase(std::remove(variables.begin(), variables.end(), this), variables.end());
}

const std::vector<managed_effect_variable_base *> &managed_effect_variable_base::all() {
    return variable_list();
}

} // namespace dof
