#include "item_lookup.hpp"

#include "item_recorder.hpp"

#include <charconv>

namespace hostsim {
namespace {

// The "###id" part of a label, or "" when it has none.
std::string_view id_part(const std::string &label) {
    const size_t at = label.find("###");
    return at == std::string::npos ? std::string_view() : std::string_view(label).substr(at);
}

// Indices of the items the name finds, by the first kind of match that finds any.
std::vector<size_t> matches(const std::vector<item_rect> &items, const std::string &name) {
    using matcher = bool (*)(const item_rect &, const std::string &);
    static const matcher kinds[] = {
        [](const item_rect &item, const std::string &n) { return item.path == n; },
        [](const item_rect &item, const std::string &n) { return item.label == n; },
        [](const item_rect &item, const std::string &n) { return n.rfind("###", 0) == 0 && id_part(item.label) == n; },
        [](const item_rect &item, const std::string &n) { return visible_label(item.label) == n; },
    };
    std::vector<size_t> found;
    for (const matcher kind : kinds) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (kind(items[i], name))
                found.push_back(i);
        }
        if (!found.empty())
            break;
    }
    return found;
}

} // namespace

std::optional<size_t> find_item_by_name(const std::vector<item_rect> &items, const std::string &name) {
    if (const std::vector<size_t> found = matches(items, name); !found.empty())
        return found.front();

    // NAME#N: a '#' that is not part of a "##" or "###", followed by a count.
    const size_t hash = name.rfind('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == name.size() || name[hash - 1] == '#')
        return std::nullopt;
    size_t n = 0;
    const char *first = name.data() + hash + 1, *last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || n == 0)
        return std::nullopt;
    const std::vector<size_t> found = matches(items, name.substr(0, hash));
    if (n > found.size())
        return std::nullopt;
    return found[n - 1];
}

} // namespace hostsim
