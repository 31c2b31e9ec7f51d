#include "favorites.hpp"

#include <sstream>

#include "decimal_text.hpp"

namespace luts {

namespace {

void append_pair(std::string &text, uint64_t hash, uint32_t index) {
    text += std::to_string(hash);
    text += ';';
    text += std::to_string(index);
    text += ';';
}

} // namespace

std::string favorites_text(const favorite_list &favorites, const std::vector<favorite_pair> &kept_pairs) {
    std::string text;
    for (const favorite_entry &favorite : favorites)
        append_pair(text, favorite.entry.hash, favorite.index);
    for (const favorite_pair &pair : kept_pairs)
        append_pair(text, pair.hash, pair.index);
    return text;
}

std::vector<favorite_pair> parse_favorites_text(std::string_view text, lut_messages &messages) {
    std::vector<favorite_pair> pairs;
    std::istringstream stream{std::string(text)};
    while (stream.good()) {
        std::string hash_field, index_field;
        std::getline(stream, hash_field, ';');
        std::getline(stream, index_field, ';');
        if (hash_field.empty() || index_field.empty())
            break;
        const auto hash = parse_leading_uint64(hash_field);
        const auto index = parse_leading_uint32(index_field);
        if (!hash || !index) {
            messages.push_back({lut_message_level::warning,
                                "Ignoring malformed favorite \"" + hash_field + ";" + index_field + "\"."});
            continue;
        }
        pairs.push_back({*hash, *index});
    }
    return pairs;
}

favorite_list resolve_favorites(const std::vector<favorite_pair> &pairs, const lut_library &library,
                                std::vector<favorite_pair> *unmatched) {
    favorite_list favorites;
    for (const favorite_pair &pair : pairs) {
        bool matched = false;
        for (const auto &entry : library) {
            if (entry && entry->hash == pair.hash) {
                favorites.push_back({*entry, pair.index});
                matched = true;
                break;
            }
        }
        if (!matched && unmatched != nullptr)
            unmatched->push_back(pair);
    }
    return favorites;
}

} // namespace luts
