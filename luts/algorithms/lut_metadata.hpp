// The optional metadata file "LUTs.csv" beside the LUT images: one record per
// line describing how an image is cut into LUT rows and tiles, plus a label
// per row.
//
// Line grammar (no header line, no quoting):
//   <file name with extension>,<atlas_count>,<tile_size>,<tile_amount>,<labels>
// The three numbers are decimal integers (leading white space skipped,
// optional sign, reading stops at the first non-digit). The fourth field must
// be followed by a comma. The labels are the rest of the line, row 0 first,
// separated by the two characters backslash and zero ("\0").
// Example: Film.png,2,32,32,Warm\0Cold
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lut_messages.hpp"

namespace luts {

struct lut_metadata {
    std::string name;                  // first field, exactly as written
    uint64_t hash = 0;                 // file_name_hash of name
    int32_t atlas_count = 1;           // LUT rows in the image
    int32_t tile_size = 0;             // tile edge in pixels
    int32_t tile_amount = 0;           // tiles per row
    std::vector<std::string> labels;   // one display label per row
    bool valid = false;                // the line was read completely

    bool operator==(const lut_metadata &) const = default;
};

// The longest line read as a record, in bytes without the line end: room for
// a name, three numbers and a label of 60 characters for each of the 16384
// rows an image can have. A longer line is an error and skipped, so that one
// endless line cannot take the host's memory.
inline constexpr size_t lut_metadata_max_line_bytes = size_t(1) << 20;

// Valid records by file-name hash; for a hash listed twice the first line wins.
using metadata_table = std::unordered_map<uint64_t, std::unique_ptr<lut_metadata>>;

// Parses one line (without its line end). A line whose numeric fields cannot
// be read as 32-bit integers is returned with valid == false.
lut_metadata parse_metadata_line(std::string_view line);

// Empties `table` and fills it from the lines of `text` (LF or CR LF ends a
// line; a last line without a line end counts). Invalid lines, and lines
// longer than lut_metadata_max_line_bytes, add the message "Error while
// reading LUT metadata." and are dropped.
void fill_metadata_table(std::istream &text, metadata_table &table, lut_messages &messages);

// Reads the metadata file into `table`. Returns true when the file existed.
// A missing file empties the table; a file that exists but cannot be opened,
// or is not a regular file (a named pipe would block the read), yields an
// empty table.
bool read_lut_metadata(const std::filesystem::path &csv_path, metadata_table &table,
                       lut_messages &messages);

} // namespace luts
