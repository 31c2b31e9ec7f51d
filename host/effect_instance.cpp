/*
 * Looks up a loaded effect's uniforms, textures and techniques by name, and converts a uniform's
 * values to and from text. Each lookup is a linear scan that returns a pointer to the first match,
 * or null if there is none; the pointer may become invalid when its vector grows. Values are
 * formatted and parsed one by one according to the declared type, through format_value and
 * parse_value.
 */
#include "effect_instance.hpp"

#include <fmt/format.h>

namespace hostsim {

uniform_instance *effect_instance::find_uniform(std::string_view variable_name) {
    for (uniform_instance &u : uniforms)
        if (u.declaration.name == variable_name)
            return &u;
    return nullptr;
}

texture_instance *effect_instance::find_texture(std::string_view variable_name) {
    for (texture_instance &t : textures)
        if (t.declaration.name == variable_name)
            return &t;
    return nullptr;
}

technique_instance *effect_instance::find_technique(std::string_view technique_name) {
    for (technique_instance &t : techniques)
        if (t.name == technique_name)
            return &t;
    return nullptr;
}

// Values are joined by commas with no blanks; a uniform with no values gives an empty string.
std::string format_uniform_values(const uniform_instance &uniform) {
    std::string text;
    for (size_t i = 0; i < uniform.values.size(); ++i) {
        if (i)
            text += ',';
        text += format_value(uniform.declaration.type, uniform.values[i]);
    }
    return text;
}

// values is cleared first and filled as words parse, so after a failure it holds only the values
// read before the error.
bool parse_uniform_values(const uniform_declaration &declaration, std::string_view text, std::vector<double> &values,
                          std::string &reason) {
    // Commas and blanks both separate values; empty fields are skipped.
    values.clear();
    size_t at = 0;
    while (at < text.size()) {
        // Runs of commas and blanks count as one separator, so "1,, 2\t3" yields the three words
        // 1, 2 and 3.
        const size_t start = text.find_first_not_of(", \t", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = text.find_first_of(", \t", start);
        const std::string_view word = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        at = end == std::string_view::npos ? text.size() : end;
        double value = 0;
        if (!parse_value(declaration.type, word, value, reason))
            return false;
        values.push_back(value);
    }
    // The count must match exactly: a float2 array of 3 needs 6 values.
    if (values.size() != declaration.value_count()) {
        reason = fmt::format("{} needs {} values of type {} but {} were given", declaration.name,
                             declaration.value_count(), value_type_name(declaration.type), values.size());
        return false;
    }
    return true;
}

} // namespace hostsim
