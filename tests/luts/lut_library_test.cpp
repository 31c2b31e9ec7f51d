/*
 * Checks how LUT images in a folder become library entries. infer_geometry turns an image size
 * into tile size, tile amount and atlas count. read_lut_metadata fills a table from the folder's
 * CSV. collect_luts lists the folder, reads each image header and attaches either the table's
 * metadata or inferred geometry, logging progress and per-file warnings into a message list.
 * make_entry_with_metadata is also checked alone with metadata that does not fit its image, and
 * the tests pin which names are listed, their order, and that unreadable names or a missing folder
 * never abort or empty the library.
 */
#include <algorithm>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "file_name_hash.hpp"
#include "lut_image.hpp"
#include "lut_library.hpp"
#include "sample_luts.hpp"
#include "temp_folder.hpp"
#include "test_os.hpp"

using namespace luts;

namespace {

// A PNG of the given size (content irrelevant: collection reads headers only).
void write_png(const std::filesystem::path &path, int32_t width, int32_t height, int32_t channels = 4) {
    // The pixel buffer is sized with size_t products so width * height * channels cannot overflow
    // int32_t; every byte is 128.
    sample_luts::image picture{width, height, channels,
                               std::vector<uint8_t>(size_t(width) * size_t(height) * size_t(channels), 128)};
    // A failed ASSERT here returns from this helper only; the calling test keeps running.
    ASSERT_TRUE(sample_luts::write_file(path, sample_luts::encode_png(picture))) << path;
}

// Indexes the library by file name for lookup, and std::map also sorts the names byte by byte,
// which the extension test relies on. The pointers borrow from the library's owned entries and
// stay valid only while the library is neither changed nor destroyed.
std::map<std::string, const lut_entry *> by_file_name(const lut_library &library) {
    std::map<std::string, const lut_entry *> entries;
    for (const auto &entry : library)
        entries[entry->path.filename().string()] = entry.get();
    return entries;
}

// Uses EXPECT rather than ASSERT, so a line that fails to parse is reported while the test still
// runs with the invalid metadata.
lut_metadata metadata_line(const char *line) {
    lut_metadata metadata = parse_metadata_line(line);
    EXPECT_TRUE(metadata.valid) << line;
    return metadata;
}

// The first message of a collection once the folder exists; a missing folder logs only its own
// warning, without this one.
const lut_message collecting{lut_message_level::info, "Collecting LUTs..."};

} // namespace

TEST(lut_library, infers_geometry_from_the_image_size) {
    // The expected values fit tile size as the square root of the width rounded to nearest (512 →
    // 22.6 → 23), tile amount equal to it, and atlas count as height divided by tile size rounded
    // down (512 / 23 → 22, 16 / 32 → 0).
    struct case_ {
        int32_t width, height;
        inferred_geometry expected;
    } cases[] = {
        {1024, 32, {32, 32, 1}}, {4096, 64, {64, 64, 1}}, {1024, 96, {32, 32, 3}},
        {512, 512, {23, 23, 22}}, {1024, 16, {32, 32, 0}}, {1, 5, {1, 1, 5}},
        {0, 32, {0, 0, 0}},   // no width: nothing to divide by
    };
    for (const auto &c : cases) {
        // Labels each failure with its size, e.g. "512x512", since all cases run inside one test.
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const inferred_geometry g = infer_geometry(c.width, c.height);
        EXPECT_EQ(g.tile_size, c.expected.tile_size);
        EXPECT_EQ(g.tile_amount, c.expected.tile_amount);
        EXPECT_EQ(g.atlas_count, c.expected.atlas_count);
    }
}

TEST(lut_library, collects_the_sample_library) {
    temp_folder base;
    std::string error;
    ASSERT_TRUE(sample_luts::write_sample_library(base / "LUTs", error)) << error;

    // The sample CSV yields three records: Film, Neutral_32 and Faded_RGB_32, the entries marked
    // from_csv below.
    metadata_table table;
    lut_messages messages;
    ASSERT_TRUE(read_lut_metadata(base / "LUTs" / "LUTs.csv", table, messages));
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(messages, (lut_messages{{lut_message_level::info, "Reading LUT metadata..."}}));

    lut_library library;
    messages.clear();
    ASSERT_TRUE(collect_luts(base / "LUTs", library, table, messages));
    ASSERT_EQ(library.size(), 7u);   // the unreadable file is listed and counted
    // Exactly three messages means the three CSV records fit their images, since a mismatch would
    // add another warning.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages.front(), collecting);
    EXPECT_EQ(messages[1].level, lut_message_level::warning);
    EXPECT_NE(messages[1].text.find("Unreadable.png"), std::string::npos) << messages[1].text;
    EXPECT_EQ(messages.back(), (lut_message{lut_message_level::info, "7 LUTs found."}));

    struct expected_entry {
        const char *file;
        int32_t width, height, channels, atlas_count, tile_size, tile_amount;
        size_t labels;
        // True where the table had a record. Inferred metadata stays invalid with hash 0, but
        // still takes the file name as its name.
        bool from_csv;
    } expected[] = {
        {"Film.png", 1024, 128, 4, 4, 32, 32, 4, true},
        {"Neutral_32.png", 1024, 32, 4, 1, 32, 32, 1, true},
        {"Faded_RGB_32.png", 1024, 32, 3, 1, 32, 32, 1, true},
        {"Vivid_64.png", 4096, 64, 4, 1, 64, 64, 0, false},
        {"Mono_32.png", 1024, 32, 1, 1, 32, 32, 0, false},
        {"Teal_Orange.bmp", 1024, 32, 3, 1, 32, 32, 0, false},
    };
    const auto entries = by_file_name(library);
    for (const auto &e : expected) {
        SCOPED_TRACE(e.file);
        ASSERT_TRUE(entries.count(e.file));
        const lut_entry &entry = *entries.at(e.file);
        EXPECT_TRUE(entry.texture_ready);
        EXPECT_EQ(entry.path, base / "LUTs" / e.file);
        // The entry's hash is of the bare file name, not the full path, which is also how the
        // metadata table is keyed.
        EXPECT_EQ(entry.hash, file_name_hash(e.file));
        EXPECT_EQ(entry.width, e.width);
        EXPECT_EQ(entry.height, e.height);
        EXPECT_EQ(entry.channels, e.channels);
        EXPECT_EQ(entry.metadata.atlas_count, e.atlas_count);
        EXPECT_EQ(entry.metadata.tile_size, e.tile_size);
        EXPECT_EQ(entry.metadata.tile_amount, e.tile_amount);
        EXPECT_EQ(entry.metadata.labels.size(), e.labels);
        EXPECT_EQ(entry.metadata.valid, e.from_csv);
        EXPECT_EQ(entry.metadata.name, e.file);   // from the CSV, or the file name when inferred
        EXPECT_EQ(entry.metadata.hash, e.from_csv ? file_name_hash(e.file) : 0u);
    }

    // An unreadable image keeps zero sizes and the metadata defaults.
    const lut_entry &unreadable = *entries.at("Unreadable.png");
    // Only texture_ready and the zero sizes set it apart; its hash is still computed from the file
    // name.
    EXPECT_FALSE(unreadable.texture_ready);
    EXPECT_EQ(unreadable.hash, file_name_hash("Unreadable.png"));
    EXPECT_EQ(unreadable.width, 0);
    EXPECT_EQ(unreadable.metadata, lut_metadata{});
}

TEST(lut_library, takes_only_exact_png_and_bmp_extensions) {
    // Only names ending in lower-case ".png" or ".bmp" directly in the folder are taken, whatever
    // they hold. Image.PNG and Image.bmp.txt are skipped and the nested folder is not searched,
    // while the folder folder.png and the text-filled Image.bmp are listed but not texture_ready.
    temp_folder folder;
    write_png(folder / "Image.png", 16, 4);
    write_png(folder / "Image.PNG", 16, 4);
    write_png(folder / "Image.bmp.txt", 16, 4);
    std::ofstream(folder / "notes.txt") << "not a LUT";
    std::ofstream(folder / "Image.bmp") << "not a bitmap either";
    std::filesystem::create_directory(folder / "folder.png");
    std::filesystem::create_directories(folder / "nested" / "Deep.png");

    lut_library library;
    lut_messages messages;
    // An empty table, so every readable entry gets inferred metadata.
    ASSERT_TRUE(collect_luts(folder.path(), library, {}, messages));
    const auto entries = by_file_name(library);
    std::vector<std::string> names;
    for (const auto &[name, entry] : entries)
        names.push_back(name);
    // Byte order of the map puts capital "I" before lower-case "f".
    EXPECT_EQ(names, (std::vector<std::string>{"Image.bmp", "Image.png", "folder.png"}));
    EXPECT_TRUE(entries.at("Image.png")->texture_ready);
    EXPECT_FALSE(entries.at("Image.bmp")->texture_ready);
    EXPECT_FALSE(entries.at("folder.png")->texture_ready);
    // The extension is part of the hashed name, so the two images named Image get different
    // hashes.
    EXPECT_NE(entries.at("Image.png")->hash, entries.at("Image.bmp")->hash);
    EXPECT_EQ(messages.back(), (lut_message{lut_message_level::info, "3 LUTs found."}));
}

TEST(lut_library, metadata_that_does_not_fit_the_image_falls_back_to_inference) {
    temp_folder folder;
    write_png(folder / "Film.png", 1024, 64);
    // A record fits when tile size × tile amount equals the width, atlas count × tile size equals
    // the height, and there is one label per row. For 1024 × 64, "2,32,32" gives 1024 and 64 and
    // fits, while "1,32,32" gives height 32 and does not. A mismatch replaces the geometry with
    // the inferred 32, 32, 2.
    struct case_ {
        const char *line;
        bool mismatch;
    } cases[] = {
        {"Film.png,2,32,32,Warm\\0Cold", false},
        {"Film.png,2,32,32,Warm", true},                 // fewer labels than rows
        {"Film.png,2,32,32,Warm\\0Cold\\0Extra", true},   // more labels than rows
        {"Film.png,1,64,16,Warm", false},                // tiles need not match the row count
        {"Film.png,1,32,32,Warm", true},                 // width fits, height does not
        {"Film.png,2,16,64,Warm\\0Cold", true},           // 16 * 64 = 1024 wide, but 32 high
        // 32 * 134217760 wraps to 1024 in 32 bits: must still be a mismatch.
        {"Film.png,2,32,134217760,Warm\\0Cold", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const lut_metadata metadata = metadata_line(c.line);
        lut_messages messages;
        const lut_entry entry = make_entry_with_metadata(folder / "Film.png", metadata, messages);
        EXPECT_TRUE(entry.texture_ready);
        // Labels are kept from the record even when its geometry is replaced.
        EXPECT_EQ(entry.metadata.labels, metadata.labels);
        EXPECT_EQ(entry.metadata.name, "Film.png");
        if (c.mismatch) {
            const std::string warning =
                "Mismatch detected between metadata and LUT file (" + (folder / "Film.png").string() + ")!";
            EXPECT_EQ(messages, (lut_messages{{lut_message_level::warning, warning}}));
            EXPECT_EQ(entry.metadata.tile_size, 32);
            EXPECT_EQ(entry.metadata.tile_amount, 32);
            EXPECT_EQ(entry.metadata.atlas_count, 2);
        } else {
            EXPECT_TRUE(messages.empty());
            // Whole-struct equality: valid, hash, name, geometry and labels all pass through
            // unchanged.
            EXPECT_EQ(entry.metadata, metadata);
        }
    }
}

TEST(lut_library, metadata_for_an_unreadable_image_stays_as_written) {
    temp_folder folder;
    // The file has a .png name but no image header, so decoding fails before any size is known and
    // nothing can be compared.
    std::ofstream(folder / "Film.png") << "truncated";
    const lut_metadata metadata = metadata_line("Film.png,3,7,5,a");
    lut_messages messages;
    const lut_entry entry = make_entry_with_metadata(folder / "Film.png", metadata, messages);
    EXPECT_FALSE(entry.texture_ready);
    EXPECT_EQ(entry.metadata, metadata);
    ASSERT_EQ(messages.size(), 1u);   // only the unreadable-image warning, no mismatch
    // rfind from position 0 tests for a prefix; the rest of the text holds the path and the
    // decoder's failure.
    EXPECT_EQ(messages[0].text.rfind("Unable to read LUT image ", 0), 0u) << messages[0].text;
}

TEST(lut_library, lists_images_in_case_insensitive_name_order_as_windows_does) {
    // Letters compare as capitals, as the Windows file system orders a folder,
    // so "_" (after "Z") comes after every letter.
    const std::vector<std::string> expected = {"10.png", "9.png", "A.png", "aa.png", "a_b.png",
                                               "b.png", "C.bmp", "y.png", "Z.png", "_x.png"};
    temp_folder folder;
    // Files are created in reverse, so the listed order cannot come from creation order. Digits
    // compare as characters, so "10.png" precedes "9.png".
    for (auto name = expected.rbegin(); name != expected.rend(); ++name)
        write_png(folder / *name, 1, 1);
    lut_library library;
    lut_messages messages;
    ASSERT_TRUE(collect_luts(folder.path(), library, {}, messages));
    std::vector<std::string> listed;
    for (const auto &entry : library)
        listed.push_back(entry->path.filename().string());
    EXPECT_EQ(listed, expected);
}

TEST(lut_library, listed_names_that_are_not_regular_files_are_unreadable_and_never_block) {
    temp_folder folder;
    write_png(folder / "Film.png", 1024, 32);
    std::filesystem::create_directory(folder / "Folder.png");
    // Opening a named pipe for reading waits for a writer: the test would hang.
    const bool with_pipes = make_named_pipe(folder / "Pipe.png") && make_named_pipe(folder / "LUTs.csv");

    lut_library library;
    lut_messages messages;
    ASSERT_TRUE(collect_luts(folder.path(), library, {}, messages));
    const auto entries = by_file_name(library);
    // The entries are Film.png, Folder.png and, if it could be made, Pipe.png. LUTs.csv has no
    // image extension and is not listed. Where named pipes cannot be made, with_pipes is false and
    // only the folder is checked.
    ASSERT_EQ(entries.size(), with_pipes ? 3u : 2u);
    EXPECT_TRUE(entries.at("Film.png")->texture_ready);
    std::vector<std::string> refused = {"Folder.png"};
    if (with_pipes)
        refused.push_back("Pipe.png");
    for (const std::string &name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(entries.at(name)->texture_ready);
        const std::string warning = "Unable to read LUT image " + (folder / name).string() + ": not a regular file.";
        // Each refused name is warned about exactly once, with the path and a closing full stop
        // around the decoder's failure text.
        EXPECT_EQ(std::count(messages.begin(), messages.end(), lut_message{lut_message_level::warning, warning}), 1);
        // decode_lut_image gives the bare reason, which collection wraps in the warning above.
        EXPECT_EQ(decode_lut_image(folder / name).failure, "not a regular file");
    }

    if (with_pipes) {
        metadata_table table;
        messages.clear();
        // A pipe named LUTs.csv counts as present, so the read returns true with an empty table
        // and a warning, whereas a missing file returns false.
        EXPECT_TRUE(read_lut_metadata(folder / "LUTs.csv", table, messages));
        EXPECT_TRUE(table.empty());
        EXPECT_EQ(messages.back(), (lut_message{lut_message_level::warning,
                                                "Unable to open LUT metadata file: " + (folder / "LUTs.csv").string() + "."}));
    }
}

TEST(lut_library, a_missing_or_unlistable_folder_leaves_the_library_unchanged) {
    temp_folder folder;
    lut_library library;
    // A sentinel entry with hash 42 shows whether a failed collection clears or replaces the
    // library.
    library.push_back(std::make_unique<lut_entry>());
    library.front()->hash = 42;

    lut_messages messages;
    // A missing folder returns false with a single warning and no "Collecting LUTs..." message.
    EXPECT_FALSE(collect_luts(folder / "LUTs", library, {}, messages));
    EXPECT_EQ(messages, (lut_messages{{lut_message_level::warning,
                                       "No LUTs found in path: " + (folder / "LUTs").string() + "."}}));

    // A file where the folder should be cannot be listed.
    std::ofstream(folder / "LUTs") << "not a folder";
    messages.clear();
    // A path that exists but is a file gets past the existence check, so the collecting message
    // comes before the listing failure.
    EXPECT_FALSE(collect_luts(folder / "LUTs", library, {}, messages));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], collecting);
    EXPECT_EQ(messages[1].text.rfind("Unable to list LUTs in path: ", 0), 0u) << messages[1].text;

    // Neither failure touched the library: the sentinel entry is still the only one.
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library.front()->hash, 42u);
}
