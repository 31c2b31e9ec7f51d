/*
 * Converts favourites to and from their saved text. favorites_text writes hash;row; for each
 * favourite, parse_favorites_text reads the text back into pairs, and resolve_favorites matches
 * pairs to library entries. Parsing and resolving are separate steps, so the library can change
 * between them without losing pairs.
 */
#include "favorites.hpp"

#include <algorithm>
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

std::string favorites_text(const favorite_list &favorites) {
    std::string text;
    for (const favorite_entry &favorite : favorites)
        append_pair(text, favorite.entry.hash, favorite.index);
    return text;
}

std::vector<favorite_pair> parse_favorites_text(std::string_view text, lut_messages &messages) {
    std::vector<favorite_pair> pairs;
    std::istringstream stream{std::string(text)};
    // The closing semicolon leaves the next read with empty fields, which end the loop; text
    // without it still yields its last pair.
    while (stream.good()) {
        std::string hash_field, index_field;
        std::getline(stream, hash_field, ';');
        std::getline(stream, index_field, ';');
        // An empty field anywhere, such as in ";;", stops reading the rest of the text.
        if (hash_field.empty() || index_field.empty())
            break;
        const auto hash = parse_leading_uint64(hash_field);
        const auto index = parse_leading_uint32(index_field);
        // Fields are read from their leading digits, so "12abc" counts as 12; only fields with no
        // leading number, or a number out of range, get the warning.
        if (!hash || !index) {
            messages.push_back({lut_message_level::warning,
                                "Ignoring malformed favorite \"" + hash_field + ";" + index_field + "\"."});
            continue;
        }
        pairs.push_back({*hash, *index});
    }
    return pairs;
}

favorite_list resolve_favorites(const std::vector<favorite_pair> &pairs, const lut_library &library) {
    favorite_list favorites;
    for (const favorite_pair &pair : pairs) {
        // Library slots may be empty and are passed over; a linear search keeps the first entry
        // with the hash.
        const auto found = std::find_if(library.begin(), library.end(),
                                        [&](const auto &entry) { return entry && entry->hash == pair.hash; });
        if (found != library.end()) {
            favorites.push_back({**found, pair.index});
        } else {
            // Only the hash and the row are kept; everything else in the entry keeps its default
            // value.
            favorite_entry missing{{}, pair.index, true};
            missing.entry.hash = pair.hash;
            favorites.push_back(std::move(missing));
        }
    }
    return favorites;
}

} // namespace luts
