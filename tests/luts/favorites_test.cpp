/*
 * Tests the favourites text. favorites_text writes each favourite as "hash;row;" in list order,
 * parse_favorites_text reads the pairs back with warnings for bad fields, and resolve_favorites
 * matches hashes to library entries. read_back chains parsing and resolving and requires that no
 * messages are produced.
 */
#include <memory>

#include <gtest/gtest.h>

#include "favorites.hpp"
#include "file_name_hash.hpp"

using namespace luts;

namespace {

// file_name_hash("Film.png"), as file_name_hash_test checks. It lets a pair name Film.png without
// the library.
constexpr uint64_t film_hash = 17859335624992689189ull;

lut_library make_library(std::initializer_list<const char *> names) {
    lut_library library;
    for (const char *name : names) {
        auto entry = std::make_unique<lut_entry>();
        entry->path = std::filesystem::path("LUTs") / name;
        // The hash covers only the bare name, not the "LUTs/" folder.
        entry->hash = file_name_hash(name);
        entry->texture_ready = true;
        // Two rows per atlas, so row 9 in the resolve test lies beyond the atlas.
        entry->metadata.atlas_count = 2;
        library.push_back(std::move(entry));
    }
    return library;
}

favorite_list read_back(const std::string &text, const lut_library &library) {
    lut_messages messages;
    favorite_list favorites = resolve_favorites(parse_favorites_text(text, messages), library);
    EXPECT_TRUE(messages.empty());
    return favorites;
}

} // namespace

TEST(favorites, text_round_trip_through_add_add_twice_and_remove) {
    const lut_library library = make_library({"Other.png", "Film.png"});
    // The library order is Other then Film, so index 1 is Film.
    const lut_entry &film = *library[1];
    const lut_entry &other = *library[0];
    favorite_list favorites;
    EXPECT_EQ(favorites_text(favorites), "");

    favorites.push_back({film, 0});
    favorites.push_back({film, 1});
    // Each pair is the hash, then the row, each followed by a semicolon.
    EXPECT_EQ(favorites_text(favorites), "17859335624992689189;0;17859335624992689189;1;");
    EXPECT_EQ(read_back(favorites_text(favorites), library), favorites);

    // The same row twice gives two favourites and two pairs.
    favorites.push_back({other, 1});
    favorites.push_back({other, 1});
    const std::string other_pair = std::to_string(other.hash) + ";1;";
    EXPECT_EQ(favorites_text(favorites), "17859335624992689189;0;17859335624992689189;1;" + other_pair + other_pair);
    EXPECT_EQ(read_back(favorites_text(favorites), library), favorites);

    // Removing the first favourite drops only its pair; the other pairs keep their order.
    favorites.erase(favorites.begin());
    EXPECT_EQ(favorites_text(favorites), "17859335624992689189;1;" + other_pair + other_pair);
    EXPECT_EQ(read_back(favorites_text(favorites), library), favorites);

    favorites.clear();
    EXPECT_EQ(favorites_text(favorites), "");
    EXPECT_TRUE(read_back("", library).empty());
}

// 4294967296 is 2^32 and does not fit a row, while 4000000000 does. 18446744073709551616 is 2^64
// and does not fit a hash.
TEST(favorites, parses_pairs_until_a_field_is_missing_and_skips_malformed_ones) {
    struct case_ {
        const char *text;
        std::vector<favorite_pair> pairs;
        size_t warnings;
    } cases[] = {
        {"17859335624992689189;0;", {{film_hash, 0}}, 0},
        {"", {}, 0},
        {"5;", {}, 0},                        // a trailing single field ends the text
        {"5;1;6;", {{5, 1}}, 0},
        {"5;1;;2;7;3;", {{5, 1}}, 0},          // an empty field stops reading
        {"5;1;6;2", {{5, 1}, {6, 2}}, 0},      // a last pair without its semicolon still counts
        {" 5;+1;6x;2y;", {{5, 1}, {6, 2}}, 0},
        {"5;4000000000;", {{5, 4000000000u}}, 0},
        // Fields the unsigned conversions reject or that do not fit.
        {"abc;1;6;2;", {{6, 2}}, 1},
        {"18446744073709551616;0;6;2;", {{6, 2}}, 1},
        {"5;4294967296;6;2;", {{6, 2}}, 1},
        {"-1;0;5;-2;6;2;", {{6, 2}}, 2},
    };
    // A bad field drops its whole pair with one warning and reading goes on, while an empty or
    // missing field ends the text. In "-1;0;5;-2;6;2;" the hash -1 and the row -2 each cost a pair
    // and a warning, which leaves only the pair 6;2.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        lut_messages messages;
        EXPECT_EQ(parse_favorites_text(c.text, messages), c.pairs);
        EXPECT_EQ(messages.size(), c.warnings);
        for (const lut_message &m : messages)
            EXPECT_EQ(m.level, lut_message_level::warning);
    }
}

TEST(favorites, resolve_keeps_rows_as_stored_and_unknown_atlases_as_missing_in_their_place) {
    // Film is at index 0. The copy appended at index 2 has the same hash.
    lut_library library = make_library({"Film.png", "Other.png"});
    // A second entry with the same hash (same name in another listing) is never chosen.
    library.push_back(std::make_unique<lut_entry>(*library[0]));
    library.back()->path = "elsewhere/Film.png";

    const favorite_list favorites = resolve_favorites({{film_hash, 0}, {12345, 4}, {film_hash, 9}}, library);
    ASSERT_EQ(favorites.size(), 3u);
    // The first entry with the hash is chosen, not the later copy.
    EXPECT_EQ(favorites[0].entry, *library[0]);
    EXPECT_EQ(favorites[0].index, 0u);
    EXPECT_FALSE(favorites[0].missing);
    // An unknown hash stays in its place as a missing favourite that keeps its stored hash and
    // row, so saving writes it back.
    EXPECT_TRUE(favorites[1].missing);
    EXPECT_EQ(favorites[1].entry.hash, 12345u);
    EXPECT_EQ(favorites[1].index, 4u);
    EXPECT_EQ(favorites[2].entry.path, library[0]->path);
    EXPECT_EQ(favorites[2].index, 9u);   // beyond the atlas's two rows, kept unchanged

    // Saved back unchanged, in the stored order; a removed pair is gone.
    EXPECT_EQ(favorites_text(favorites), std::to_string(film_hash) + ";0;12345;4;" + std::to_string(film_hash) + ";9;");
    favorite_list removed = favorites;
    // Erasing at begin() + 1 removes the 12345 pair.
    removed.erase(removed.begin() + 1);
    EXPECT_EQ(favorites_text(removed), std::to_string(film_hash) + ";0;" + std::to_string(film_hash) + ";9;");
}
