#include "effect_passes.hpp"

#include <map>

namespace hostsim {
namespace {

// Filled by registrars during static initialisation, read afterwards; a
// function-local static so registrars in any translation unit find it built.
std::map<std::string, effect_pass, std::less<>> &passes() {
    static std::map<std::string, effect_pass, std::less<>> table;
    return table;
}

} // namespace

void register_effect_pass(std::string technique, effect_pass pass) {
    passes()[std::move(technique)] = pass;
}

effect_pass find_effect_pass(std::string_view technique) {
    const auto found = passes().find(technique);
    return found == passes().end() ? nullptr : found->second;
}

} // namespace hostsim
