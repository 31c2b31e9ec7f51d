/*
 * Moves preset values between an ini_file and loaded effects. apply_preset parses each effect's
 * section into the matching uniforms and enables exactly the techniques named in the top-level
 * Techniques list; store_preset rebuilds that list, keeping entries of effects not loaded, and
 * writes every uniform back with set, which leaves other keys in place. split_list splits the
 * comma list for both.
 */
#include "preset_file.hpp"

#include <set>

#include <fmt/format.h>

namespace hostsim {
namespace {

constexpr const char *techniques_key = "Techniques";

// Items are trimmed of spaces and tabs and empty ones dropped: "a@x, ,b@y," gives a@x and b@y, and
// empty text gives no items.
std::vector<std::string> split_list(std::string_view text) {
    std::vector<std::string> items;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = text.find(',', at);
        std::string_view item = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (!item.empty())
            items.emplace_back(item);
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    return items;
}

} // namespace

void apply_preset(const ini_file &preset, std::vector<effect_instance *> effects, const preset_warning_sink &warn) {
    for (effect_instance *effect : effects) {
        const ini_file::section *section = preset.find_section(effect->name);
        if (!section)
            continue;
        for (const ini_file::entry &entry : section->entries) {
            if (entry.verbatim)
                continue;
            uniform_instance *uniform = effect->find_uniform(entry.key);
            if (!uniform)
                continue;   // a value for a uniform this version of the effect lacks
            std::vector<double> values;
            std::string reason;
            // A value that fails to parse leaves the uniform's previous values untouched.
            if (!parse_uniform_values(uniform->declaration, entry.value, values, reason)) {
                warn(fmt::format("preset value {}.{} skipped: {}", effect->name, entry.key, reason));
                continue;
            }
            uniform->values = std::move(values);
        }
    }

    // Without a Techniques key the technique states stay as they were; with one, every technique
    // of these effects that is not listed is disabled.
    const std::optional<std::string> listed = preset.get("", techniques_key);
    if (!listed)
        return;
    std::set<std::string> enabled;
    for (std::string &item : split_list(*listed))
        enabled.insert(std::move(item));
    for (effect_instance *effect : effects)
        for (technique_instance &technique : effect->techniques)
            technique.enabled = enabled.count(technique.name + '@' + effect->name) != 0;
}

void store_preset(ini_file &preset, const std::vector<effect_instance *> &effects) {
    std::set<std::string> loaded;
    for (const effect_instance *effect : effects)
        loaded.insert(effect->name);

    // Entries of effects that are not loaded stay listed as they were.
    std::string list;
    for (const std::string &item : split_list(preset.get("", techniques_key).value_or(""))) {
        // The last '@' splits, so the effect part never contains one; items with no '@' at all are
        // not kept.
        const size_t at = item.rfind('@');
        if (at != std::string::npos && loaded.count(item.substr(at + 1)) == 0)
            list += (list.empty() ? "" : ",") + item;
    }
    for (const effect_instance *effect : effects)
        for (const technique_instance &technique : effect->techniques)
            if (technique.enabled)
                list += (list.empty() ? "" : ",") + technique.name + '@' + effect->name;
    preset.set("", techniques_key, list);

    // set overwrites keys already present; keys in an effect's section that name no current
    // uniform remain as they were.
    for (const effect_instance *effect : effects)
        for (const uniform_instance &uniform : effect->uniforms)
            preset.set(effect->name, uniform.declaration.name, format_uniform_values(uniform));
}

} // namespace hostsim
