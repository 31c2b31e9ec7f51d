// Declarations of the effects a simulated runtime loads. The host has no
// shader compiler: each effect is described by a small text file that lists
// what the plug-ins can see of it. The effect's name is the file's name (for
// example Tarnwick_MOSAIK.fx), so a file can stand in for an effect of the
// same name. One declaration per line; # starts a comment:
//
//   uniform <type> <NAME>[<elements>] = <v>, <v>, ... <key>="<text>" ...
//   texture <NAME> <width> <height> <format> [semantic=<SEMANTIC>]
//   technique <NAME> [on|off]
//
// <type> is bool, int, uint or float followed by an optional component count
// 1-4 (float3, uint2). "[<elements>]" makes an array (1-1024 elements). The
// values are optional (zeros otherwise); when given there must be exactly
// components x elements of them. Annotations are string annotations such as
// source="QZIGCS_FOV". <format> is rgba8, rgba16 (16-bit unorm) or rgba32f; sizes are 1-16384.
// Techniques are enabled unless "off" follows the name. Names are unique per
// kind within one effect.
#pragma once

#include "host/host_api.hpp"
#include "uniform_value.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostsim {

struct uniform_declaration {
    std::string name;
    value_type type = value_type::float32;
    uint32_t components = 1;       // 1 to 4
    uint32_t array_size = 0;       // 0: not an array
    std::vector<double> initial;   // components x max(array_size, 1) stored values
    std::vector<std::pair<std::string, std::string>> annotations;

    uint32_t element_count() const { return array_size == 0 ? 1 : array_size; }
    uint32_t value_count() const { return components * element_count(); }
};

struct texture_declaration {
    std::string name;
    std::string semantic;          // empty: no semantic
    uint32_t width = 0, height = 0;
    rs::format format = rs::format::r8g8b8a8_unorm;
};

struct technique_declaration {
    std::string name;
    bool enabled = true;
};

struct effect_declaration {
    std::string name;
    std::vector<uniform_declaration> uniforms;
    std::vector<texture_declaration> textures;
    std::vector<technique_declaration> techniques;
};

struct declaration_result {
    std::optional<effect_declaration> effect;
    int error_line = 0;            // 0 with an error: the file itself could not be read
    std::string error;             // the reason, empty on success
};

// Parses declaration text for the effect `effect_name`.
declaration_result parse_effect_declaration(std::string_view text, std::string effect_name);

// Reads and parses a declaration file; the effect is named after the file.
declaration_result load_effect_declaration(const std::string &path);

// "FILE:LINE: reason" (or "FILE: reason" when no line applies).
std::string format_declaration_error(const std::string &path, const declaration_result &result);

const char *format_name(rs::format format);

} // namespace hostsim
