// An effect as loaded into one runtime: the declaration's uniforms with their
// current values, its textures (each a host-owned texture with a view), and
// its techniques with their enabled state. Every variable and technique gets
// a handle that is unique in the process, so a stale handle never finds
// another effect's variable.
#pragma once

#include "effect_declaration.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

struct uniform_instance {
    uniform_declaration declaration;
    uint64_t handle = 0;
    std::vector<double> values;   // declaration.value_count() stored values
};

struct texture_instance {
    texture_declaration declaration;
    uint64_t handle = 0;
    uint64_t resource = 0;        // the host's texture behind the variable
    uint64_t view = 0;            // its shader-resource view
};

struct technique_instance {
    std::string name;
    uint64_t handle = 0;
    bool enabled = true;
};

struct effect_instance {
    std::string name;
    std::vector<uniform_instance> uniforms;
    std::vector<texture_instance> textures;
    std::vector<technique_instance> techniques;

    uniform_instance *find_uniform(std::string_view variable_name);
    texture_instance *find_texture(std::string_view variable_name);
    technique_instance *find_technique(std::string_view technique_name);
};

// "v1,v2,..." of a uniform's current values.
std::string format_uniform_values(const uniform_instance &uniform);

// Parses "v1,v2,..." (or blank-separated values) for this uniform: exactly
// value_count() values of its type. False with a reason otherwise.
bool parse_uniform_values(const uniform_declaration &declaration, std::string_view text, std::vector<double> &values,
                          std::string &reason);

} // namespace hostsim
