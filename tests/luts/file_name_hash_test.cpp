/*
 * Pins file_name_hash to fixed values, including the one that favourites and presets store for
 * Film.png, and checks that the hash depends on every byte and on case.
 */
#include <gtest/gtest.h>

#include "file_name_hash.hpp"

using namespace luts;

TEST(file_name_hash, matches_the_check_values) {
    struct case_ {
        const char *text;
        uint64_t hash;
    } cases[] = {
        {"123456789", 0x163926EB3B472635ull},
        {"", 0xFFFFFFFFFFFFFFFFull},
        // The value presets and favourites store for an image named Film.png.
        {"Film.png", 17859335624992689189ull},
    };
    for (const auto &c : cases)
        EXPECT_EQ(file_name_hash(c.text), c.hash) << '"' << c.text << '"';
}

TEST(file_name_hash, the_preset_halves_of_film_png_are_low_first) {
    const uint64_t hash = file_name_hash("Film.png");
    // Presets split the 64-bit value into two 32-bit halves and store the low half first.
    EXPECT_EQ(uint32_t(hash), 3425373221u);
    EXPECT_EQ(uint32_t(hash >> 32), 4158200608u);
}

TEST(file_name_hash, depends_on_every_byte_and_on_case) {
    EXPECT_NE(file_name_hash("Image.png"), file_name_hash("Image.bmp"));
    EXPECT_NE(file_name_hash("Image.png"), file_name_hash("image.png"));
    // Bytes above 0x7F are hashed as unsigned bytes.
    EXPECT_NE(file_name_hash("\xE9.png"), file_name_hash("\x69.png"));
}
