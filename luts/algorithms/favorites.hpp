// Favourites: chosen rows of library atlases, kept in the host configuration
// as text. For every favourite in list order the text holds the atlas hash in
// decimal, a semicolon, the row in decimal and a semicolon; an empty list is
// the empty text. Example: 17859335624992689189;0;17859335624992689189;1;
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lut_library.hpp"
#include "lut_messages.hpp"

namespace luts {

struct favorite_entry {
    lut_entry entry;      // copy of the library entry when the favourite was added or read
    uint32_t index = 0;   // row of that atlas
    // The atlas was not in the library when the favourites were read: only
    // entry.hash is set. Such a favourite keeps its place in the list (and in
    // the saved text) until the user removes it, so an image or folder that
    // is missing for a while loses no favourite.
    bool missing = false;

    bool operator==(const favorite_entry &) const = default;
};

using favorite_list = std::vector<favorite_entry>;

// One (hash, row) pair of the text, before it is matched to the library.
struct favorite_pair {
    uint64_t hash = 0;
    uint32_t index = 0;

    bool operator==(const favorite_pair &) const = default;
};

std::string favorites_text(const favorite_list &favorites);

// Reads pairs until a field is missing. A pair whose fields are not decimal
// numbers of their type is skipped with a warning; the pairs after it are
// still read.
std::vector<favorite_pair> parse_favorites_text(std::string_view text, lut_messages &messages);

// Matches each pair to the first library entry with its hash, in text order;
// a pair whose atlas is not in the library becomes a missing favourite.
favorite_list resolve_favorites(const std::vector<favorite_pair> &pairs, const lut_library &library);

} // namespace luts
