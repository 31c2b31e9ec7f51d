/*
 * Checks the LUT metadata CSV reader. parse_metadata_line splits one line into name, atlas count,
 * tile size, tile amount and labels, and marks it valid or not. fill_metadata_table runs it over
 * every line of a stream, keys records by file_name_hash of the name, keeps the first valid record
 * per name, and logs one error per rejected line. read_lut_metadata does the same from a file path
 * and reports whether the file exists.
 */
#include <cstdint>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "file_name_hash.hpp"
#include "lut_metadata.hpp"
#include "temp_folder.hpp"

using namespace luts;

namespace {

// Logged once per rejected line, at info level; reading goes on after it.
const lut_message metadata_error{lut_message_level::info, "Error while reading LUT metadata."};

struct line_case {
    const char *line;
    bool valid;
    const char *name;
    int32_t atlas_count, tile_size, tile_amount;
    std::vector<std::string> labels;
};

} // namespace

TEST(lut_metadata, parses_lines_by_the_grammar) {
    // Labels are separated by the two characters backslash and zero. The numbers in invalid cases
    // show how far parsing got (e.g. "a.png,2,,32,x" keeps 2, then stops at the empty field), but
    // they are asserted only for valid lines.
    const line_case cases[] = {
        {"Film.png,2,32,32,Warm\\0Cold", true, "Film.png", 2, 32, 32, {"Warm", "Cold"}},
        {"Film.png,1,32,32,", true, "Film.png", 1, 32, 32, {}},
        // The fourth field must be followed by a comma.
        {"Film.png,2,32,32", false, "Film.png", 2, 32, 32, {}},
        {"Film.png", false, "Film.png", 1, 0, 0, {}},
        {"", false, "", 1, 0, 0, {}},
        // Names are taken byte for byte, spaces included.
        {" My LUT.png ,1,64,64,x", true, " My LUT.png ", 1, 64, 64, {"x"}},
        // Numbers: leading white space, sign, reading stops at a non-digit.
        {"a.png, +3,-32,\t32px,x", true, "a.png", 3, -32, 32, {"x"}},
        // Labels: spaces trimmed, blank ones and a trailing separator dropped,
        // other white space kept, an unpaired backslash kept.
        {"a.png,3,8,8,  Warm  \\0   \\0\tCold\t\\0Dim\\1\\0", true, "a.png", 3, 8, 8, {"Warm", "\tCold\t", "Dim\\1"}},
        {"a.png,2,8,8,x\\\\0y", true, "a.png", 2, 8, 8, {"x\\", "y"}},
        // Fields the conversion rejects or that leave the 32-bit range make
        // the line invalid instead of failing the whole read.
        {"name,rows,size,amount,labels", false, "name", 1, 0, 0, {}},
        {"a.png,2,,32,x", false, "a.png", 2, 0, 0, {}},
        {"a.png,2147483648,32,32,x", false, "a.png", 1, 0, 0, {}},
        {"a.png,1,-2147483648,32,x", true, "a.png", 1, INT32_MIN, 32, {"x"}},
        {"a.png,1,32,99999999999999999999,x", false, "a.png", 1, 32, 0, {}},
    };
    for (const line_case &c : cases) {
        SCOPED_TRACE(c.line);
        const lut_metadata m = parse_metadata_line(c.line);
        EXPECT_EQ(m.valid, c.valid);
        EXPECT_EQ(m.name, c.name);
        // The hash follows the name even on invalid lines, including the empty name.
        EXPECT_EQ(m.hash, file_name_hash(c.name));
        // Geometry and labels are compared only when the line is valid.
        if (c.valid) {
            EXPECT_EQ(m.atlas_count, c.atlas_count);
            EXPECT_EQ(m.tile_size, c.tile_size);
            EXPECT_EQ(m.tile_amount, c.tile_amount);
            EXPECT_EQ(m.labels, c.labels);
        }
    }
}

TEST(lut_metadata, table_keeps_the_first_valid_line_per_file_and_reports_each_bad_line) {
    // records counts table entries after the read; errors counts the error messages logged for the
    // text.
    struct text_case {
        const char *text;
        size_t records;
        size_t errors;
    } cases[] = {
        {"", 0, 0},
        {"a.png,1,8,8,x", 1, 0},
        {"a.png,1,8,8,x\n", 1, 0},              // a final line end adds no empty line
        {"a.png,1,8,8,x\r\nb.png,1,8,8,y\r\n", 2, 0},
        {"a.png,1,8,8,x\n\nb.png,1,8,8,y", 2, 1},   // a blank line between records is an error
        {"a.png,1,8,8,x\r\n\r\n", 1, 1},
        {"name,rows,size,amount\na.png,1,8,8,x\nbroken\n", 1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        metadata_table table;
        // A leftover entry under key 1 must be gone after filling, so the table is cleared before
        // reading.
        table.emplace(1, std::make_unique<lut_metadata>());   // refilled, not appended to
        lut_messages messages;
        std::istringstream text(c.text);
        fill_metadata_table(text, table, messages);
        EXPECT_EQ(table.size(), c.records);
        EXPECT_EQ(messages, lut_messages(c.errors, metadata_error));
    }

    metadata_table table;
    lut_messages messages;
    // Two records for Film.png: the first is kept and the duplicate is dropped without a message.
    std::istringstream text("Film.png,2,32,32,Warm\\0Cold\nFilm.png,1,32,32,Other\n");
    fill_metadata_table(text, table, messages);
    ASSERT_EQ(table.count(file_name_hash("Film.png")), 1u);
    const lut_metadata &film = *table.at(file_name_hash("Film.png"));
    EXPECT_EQ(film.atlas_count, 2);
    EXPECT_EQ(film.labels, (std::vector<std::string>{"Warm", "Cold"}));
    EXPECT_TRUE(messages.empty());
}

TEST(lut_metadata, a_line_longer_than_any_record_is_an_error_and_the_lines_after_it_count) {
    // The prefix "Long.png,1,8,8," is 15 bytes, so the padded line is exactly
    // lut_metadata_max_line_bytes long.
    const std::string longest = "Long.png,1,8,8," + std::string(lut_metadata_max_line_bytes - 15, 'x');
    ASSERT_EQ(longest.size(), lut_metadata_max_line_bytes);
    // One byte over the limit.
    const std::string too_long = longest + "x";
    temp_folder folder;
    // Over-long lines in the middle (CR LF), at the end without a line end,
    // and the longest line accepted.
    std::ofstream(folder / "LUTs.csv", std::ios::binary)
        << "a.png,1,8,8,x\n" << too_long << "\r\nb.png,1,8,8,y\n" << longest << "\n" << too_long;

    metadata_table table;
    lut_messages messages;
    // a.png, b.png and Long.png are read. Each of the two over-long lines adds one error without
    // swallowing the line after it.
    EXPECT_TRUE(read_lut_metadata(folder / "LUTs.csv", table, messages));
    EXPECT_EQ(table.size(), 3u);
    EXPECT_TRUE(table.count(file_name_hash("a.png")) && table.count(file_name_hash("b.png")));
    ASSERT_TRUE(table.count(file_name_hash("Long.png")));
    // The 15-byte prefix leaves the label at the limit minus 15 bytes, kept whole.
    EXPECT_EQ(table.at(file_name_hash("Long.png"))->labels.at(0).size(), lut_metadata_max_line_bytes - 15);
    EXPECT_EQ(messages, (lut_messages{{lut_message_level::info, "Reading LUT metadata..."}, metadata_error, metadata_error}));
}

TEST(lut_metadata, reading_the_file_reports_whether_it_exists) {
    temp_folder folder;
    metadata_table table;
    table.emplace(1, std::make_unique<lut_metadata>());
    lut_messages messages;
    // With no file, the read returns false, empties the prefilled table and logs only that it will
    // infer instead.
    EXPECT_FALSE(read_lut_metadata(folder / "LUTs.csv", table, messages));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(messages, (lut_messages{{lut_message_level::info, "No LUT metadata found, inferring from files instead..."}}));

    // Binary mode keeps the CR LF as written. The last line, "broken", has no line end and is
    // still read and rejected.
    std::ofstream(folder / "LUTs.csv", std::ios::binary) << "Film.png,2,32,32,Warm\\0Cold\r\nbroken";
    messages.clear();
    EXPECT_TRUE(read_lut_metadata(folder / "LUTs.csv", table, messages));
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.begin()->second->labels, (std::vector<std::string>{"Warm", "Cold"}));
    EXPECT_EQ(messages, (lut_messages{{lut_message_level::info, "Reading LUT metadata..."}, metadata_error}));
}
