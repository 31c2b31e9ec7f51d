// The LUT manager end to end: hostsim loads the built mosaik module, reads a
// LUT folder written by each test, and the scripts drive the host's events,
// presets, configuration and the settings panel.
#include "hostsim_runner.hpp"
#include "script_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "file_name_hash.hpp"
#include "lut_image.hpp"
#include "sample_luts.hpp"

using namespace luts;

namespace {

using hostsim_test::find_item;
using hostsim_test::item;
using hostsim_test::load_module_on_runtime;
using hostsim_test::mosaik_module;
using hostsim_test::parse_items;
using hostsim_test::run_result;
using hostsim_test::run_script;
namespace looks = sample_luts;

const std::string effect_file = "Tarnwick_MOSAIK.fx";
const uint64_t film_hash = file_name_hash("Film.png");

// A host base path with a "LUTs" folder the test fills.
class lut_base {
public:
    explicit lut_base(const char *name) : base_(name) { std::filesystem::create_directories(luts()); }

    std::filesystem::path luts() const { return base_.path() / "LUTs"; }
    std::string path() const { return base_.path().string(); }
    std::string file(std::string_view name) const { return base_ / name; }

    // An atlas of one row per look, tile_size^3 entries per row.
    void atlas(const std::string &name, int32_t tile_size, std::vector<looks::colour_transform> rows) const {
        const looks::image picture = looks::make_atlas(tile_size, rows, 4);
        ASSERT_TRUE(looks::write_file(luts() / name, looks::encode_png(picture))) << name;
    }
    void bmp_atlas(const std::string &name, int32_t tile_size, std::vector<looks::colour_transform> rows) const {
        const looks::image picture = looks::make_atlas(tile_size, rows, 4);
        ASSERT_TRUE(looks::write_file(luts() / name, looks::encode_bmp(picture))) << name;
    }
    // An image of any size (collection reads only its header).
    void image(const std::string &name, int32_t width, int32_t height) const {
        const looks::image picture{width, height, 4, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 200)};
        ASSERT_TRUE(looks::write_file(luts() / name, looks::encode_png(picture))) << name;
    }
    void text(const std::string &relative, std::string_view content) const {
        std::filesystem::create_directories((base_.path() / relative).parent_path());
        base_.write(relative, content);
    }

    // A preset of the companion effect with the given values.
    std::string preset(const std::string &name, uint64_t hash, int32_t row, uint32_t tile_size, uint32_t tile_amount) const {
        std::ostringstream text;
        text << "[" << effect_file << "]\n"
             << "MOSAIK_SOURCE_ATLAS=" << uint32_t(hash) << "," << uint32_t(hash >> 32) << "\n"
             << "MOSAIK_ATLAS_IDX=" << row << "\n"
             << "MOSAIK_ATLAS_TILE_SIZE=" << tile_size << "\n"
             << "MOSAIK_ATLAS_TILE_AMT=" << tile_amount << "\n";
        return base_.write(name, text.str());
    }

    // Base path, configuration lines, the plug-in, one runtime and the
    // companion effect (event 78). The log of the initialisation comes before
    // the line "reload", the reload's after it.
    std::string start(const std::string &configuration = "",
                      const std::string &effect = "${SOURCE}/host/effects/Tarnwick_MOSAIK.fx") const {
        return "base-path " + path() + "\n" + configuration + load_module_on_runtime(mosaik_module) +
               "log\necho reload\neffects " + effect + "\n";
    }

private:
    hostsim_test::temp_folder base_;
};

std::string uniforms() {
    std::string script;
    for (const char *name : {"MOSAIK_SOURCE_ATLAS", "MOSAIK_ATLAS_IDX", "MOSAIK_ATLAS_TILE_SIZE", "MOSAIK_ATLAS_TILE_AMT"})
        script += "uniform " + effect_file + " " + name + "\n";
    return script;
}

std::string halves(uint64_t hash) {
    return std::to_string(uint32_t(hash)) + "," + std::to_string(uint32_t(hash >> 32));
}

std::vector<std::string> uniform_lines(uint64_t hash, int32_t row, uint32_t tile_size, uint32_t tile_amount) {
    return {"MOSAIK_SOURCE_ATLAS=" + halves(hash), "MOSAIK_ATLAS_IDX=" + std::to_string(row),
            "MOSAIK_ATLAS_TILE_SIZE=" + std::to_string(tile_size), "MOSAIK_ATLAS_TILE_AMT=" + std::to_string(tile_amount)};
}

void expect_ran(const run_result &result) {
    EXPECT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.lines_starting_with("error|").empty()) << result.output;
}

bool is_number(const std::string &text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The numbered rows drawn below a header and above the next one.
std::vector<std::string> rows_below(const std::vector<item> &items, const item &header, float next_header_y) {
    std::vector<std::string> rows;
    for (const item &i : items)
        if (is_number(i.label) && i.y > header.y && i.y < next_header_y)
            rows.push_back(i.label);
    return rows;
}

// The favourites' rows let their remove button overlap them, so the toolkit
// takes a click on such a row only once the pointer rested on it for a
// frame: the first click only hovers. Choosing a favourite twice chooses it
// once.
std::string choose_favorite(const std::string &label) {
    return "click-item " + label + "\nclick-item " + label + "\n";
}

std::string repeat(const std::string &text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

} // namespace

TEST(mosaik_reload, reads_metadata_library_and_favourites_and_logs_each_step) {
    lut_base base("mosaik_reload");
    base.atlas("Film.png", 32, {looks::warm, looks::cold});
    base.image("Strip.png", 256, 16);
    base.image("Short.png", 1024, 16);      // too short for one row: 0 rows
    base.image("Labels.png", 1024, 32);     // the CSV claims two labels for one row
    base.text("LUTs/Broken.png", "only a name");
    base.text("LUTs/notes.txt", "not a LUT");
    base.text("LUTs/LUTs.csv", "Film.png,2,32,32,Warm\\0Cold\n"
                               "\n"
                               "Labels.png,1,32,32,One\\0Two\n"
                               "Film.png,1,32,32,Duplicate\n"
                               "name,rows,size,amount,labels\n");
    const uint64_t strip_hash = file_name_hash("Strip.png");
    const std::string favorites = std::to_string(film_hash) + ";1;12345;0;abc;1;" + std::to_string(strip_hash) + ";0;";

    const auto result = run_script(base.start("config MOSAIK Favorites " + favorites + "\n") +
                                   "log\ngpu-objects\noverlay open\nframe 2\nitems\n");
    expect_ran(result);

    // Initialisation logs two lines and makes no texture.
    EXPECT_EQ(result.between("loaded TARNWICK Mosaik", "reload"), (std::vector<std::string>{"info|Initializing...", "info|Initialized."}));
    EXPECT_TRUE(result.has_line("resources=0 views=0")) << result.output;

    // The reload, in order; the two warnings about single images are
    // counted apart.
    std::vector<std::string> reload = result.between("reload", "resources=0 views=0");
    const std::string unreadable = "warning|Unable to read LUT image " + (base.luts() / "Broken.png").string() + ": not a PNG or BMP image.";
    const std::string mismatch = "warning|Mismatch detected between metadata and LUT file (" + (base.luts() / "Labels.png").string() + ")!";
    EXPECT_EQ(std::count(reload.begin(), reload.end(), unreadable), 1) << result.output;
    EXPECT_EQ(std::count(reload.begin(), reload.end(), mismatch), 1) << result.output;
    std::erase_if(reload, [&](const std::string &line) { return line == unreadable || line == mismatch; });
    EXPECT_EQ(reload, (std::vector<std::string>{
                          "info|Reading LUT metadata...",
                          "info|Error while reading LUT metadata.",   // the blank line
                          "info|Error while reading LUT metadata.",   // the header-like line
                          "info|Collecting LUTs...",
                          "info|5 LUTs found.",
                          "info|Reading preset...",
                          "info|Preset specifies unknown LUT, defaulting to neutral.",
                          "info|Reading favorites...",
                          "warning|Ignoring malformed favorite \"abc;1\".",
                      }));

    // The panel: three favourites (the unknown atlas shown as missing, the
    // malformed pair skipped), a header per readable image, none for the
    // unreadable one.
    const auto items = parse_items(result.lines());
    EXPECT_TRUE(find_item(items, "0") && find_item(items, "1") && find_item(items, "2")) << result.output;
    EXPECT_FALSE(find_item(items, "3")) << result.output;
    for (const char *header : {"Film", "Strip", "Short", "Labels"})
        EXPECT_TRUE(find_item(items, header)) << header << "\n" << result.output;
    EXPECT_FALSE(find_item(items, "Broken")) << result.output;
}

TEST(mosaik_reload, without_metadata_favourites_or_folder_says_so_and_keeps_what_it_has) {
    lut_base base("mosaik_no_csv");
    base.atlas("Film.png", 32, {looks::warm, looks::cold});
    const auto result = run_script(base.start() + "log\n");
    expect_ran(result);
    EXPECT_EQ(result.between("reload"),
              (std::vector<std::string>{"info|No LUT metadata found, inferring from files instead...",
                                        "info|Collecting LUTs...", "info|1 LUTs found.", "info|Reading preset...",
                                        "info|Preset specifies unknown LUT, defaulting to neutral.",
                                        "info|No favorites found."}))
        << result.output;

    // A base path without a LUT folder: the library collected before stays.
    lut_base empty("mosaik_no_folder");
    std::filesystem::remove(empty.luts());
    const auto moved = run_script(base.start() + "base-path " + empty.path() + "\nlog\neffects ${SOURCE}/host/effects/" +
                                  effect_file + "\nlog\noverlay open\nframe 2\nitems\n");
    expect_ran(moved);
    EXPECT_TRUE(moved.has_line("warning|No LUTs found in path: " + empty.luts().string() + ".")) << moved.output;
    EXPECT_TRUE(find_item(parse_items(moved.lines()), "Film")) << moved.output;
}

TEST(mosaik_preset, a_known_atlas_is_selected_with_the_library_geometry_and_an_unknown_one_changes_nothing) {
    lut_base base("mosaik_preset");
    base.atlas("Film.png", 32, {looks::warm, looks::cold});
    const std::string known = base.preset("known.ini", film_hash, 1, 7, 9);
    const std::string unknown = base.preset("unknown.ini", 12345, 0, 5, 5);

    const auto result = run_script(base.start() + "frame\nlog\npreset " + known + "\nlog\nframe\n" + uniforms() +
                                   "binding TARN_MOSAIK\ngpu-objects\necho --\npreset " + unknown + "\nlog\nframe\n" +
                                   uniforms() + "binding TARN_MOSAIK\ngpu-objects\n");
    expect_ran(result);
    const auto bindings = result.lines_starting_with("TARN_MOSAIK=");
    ASSERT_EQ(bindings.size(), 2u) << result.output;
    EXPECT_NE(bindings[0], "TARN_MOSAIK=0");

    std::vector<std::string> known_lines = {"info|Reading preset...", "info|LUT specified in preset found."};
    for (const std::string &line : uniform_lines(film_hash, 1, 32, 32))   // tiles from the library, not 7 and 9
        known_lines.push_back(line);
    known_lines.push_back(bindings[0]);
    known_lines.push_back("resources=1 views=1");
    EXPECT_TRUE(result.has_sequence(known_lines)) << result.output;

    // The unknown hash: the message, the same texture still bound, no new one.
    std::vector<std::string> unknown_lines = {"info|Reading preset...", "info|Preset specifies unknown LUT, defaulting to neutral."};
    for (const std::string &line : uniform_lines(12345, 0, 5, 5))   // the host applied the preset's values
        unknown_lines.push_back(line);
    unknown_lines.push_back(bindings[0]);
    unknown_lines.push_back("resources=1 views=1");
    EXPECT_EQ(result.between("--"), unknown_lines) << result.output;
}

TEST(mosaik_preset, a_selection_made_in_the_panel_survives_saving_and_reloading_the_preset) {
    lut_base base("mosaik_round_trip");
    base.atlas("Film.png", 32, {looks::warm, looks::cold});
    base.atlas("Other.png", 16, {looks::neutral, looks::invert, looks::sepia});
    base.text("LUTs/LUTs.csv", "Other.png,3,16,16,Plain\\0Negative\\0Old\n");
    const uint64_t other_hash = file_name_hash("Other.png");
    const std::string preset = base.file("round_trip.ini");

    // Rows 0-1 or 2-4 depending on the listing order; the favourite added
    // first names the row, whatever its number.
    const auto result = run_script(base.start("config MOSAIK Favorites " + std::to_string(other_hash) + ";2;\n") +
                                   "preset " + preset + "\noverlay open\nframe 2\n" + choose_favorite("0") +
                                   "frame\nsave-preset\nlog\neffects ${SOURCE}/host/effects/" + effect_file + "\nlog\n" +
                                   uniforms() + "gpu-objects\n");
    expect_ran(result);
    const std::string saved = hostsim_test::read_file(preset);
    for (const std::string &line : uniform_lines(other_hash, 2, 16, 16))
        EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << "\n" << saved;

    // The reload applies the saved preset, which finds its atlas again; the
    // re-selection decodes the image anew and queues the previous copy.
    EXPECT_TRUE(result.has_line("info|LUT specified in preset found.")) << result.output;
    EXPECT_TRUE(result.has_sequence(uniform_lines(other_hash, 2, 16, 16))) << result.output;
    EXPECT_TRUE(result.has_line("resources=2 views=2")) << result.output;
}

TEST(mosaik_atlas, replaced_textures_are_released_fifty_ticks_later_fifty_per_tick_and_all_with_the_runtime) {
    lut_base base("mosaik_release");
    base.atlas("Film.png", 32, {looks::warm, looks::cold});
    const std::string preset = base.preset("film.ini", film_hash, 0, 32, 32);
    struct case_ {
        int selections;
        std::vector<std::string> counts;   // after the selections, 50 ticks, 51 ticks, 52 ticks, runtime destroyed
    } cases[] = {
        // The first selection queues the empty holder's null pair; the rest
        // queue the texture before them. All share one frame number.
        {10, {"resources=10 views=10", "resources=10 views=10", "resources=1 views=1", "resources=1 views=1", "resources=0 views=0"}},
        {60, {"resources=60 views=60", "resources=60 views=60", "resources=11 views=11", "resources=1 views=1", "resources=0 views=0"}},
    };
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.selections);
        // The effect's pixel work plays no part here and would only slow the
        // 52 frames down.
        const auto result = run_script(base.start() + "technique " + effect_file + " Tarnwick_Mosaik off\n" +
                                       repeat("preset " + preset + "\n", c.selections) +
                                       "gpu-objects\nframe 50\ngpu-objects\nframe\ngpu-objects\nframe\ngpu-objects\n"
                                       "destroy-runtime\ngpu-objects\ndestroy-device\nlog\n");
        expect_ran(result);
        EXPECT_EQ(result.lines_starting_with("resources="), c.counts) << result.output;
        EXPECT_TRUE(result.lines_starting_with("warning|").empty()) << result.output;
    }
}

TEST(mosaik_panel, rows_are_numbered_across_atlases_and_a_click_chooses_a_lut) {
    lut_base base("mosaik_panel_rows");
    base.atlas("Film.png", 32, {looks::warm, looks::cold, looks::sepia});
    base.atlas("Other.png", 16, {looks::neutral, looks::invert});
    const uint64_t other_hash = file_name_hash("Other.png");

    const std::string open_both = base.start() + "overlay open\nframe 2\nclick-item Film\nclick-item Other\nframe\nitems\n";
    const auto both = run_script(open_both);
    expect_ran(both);
    const auto items = parse_items(both.lines());
    const item *film = find_item(items, "Film");
    const item *other = find_item(items, "Other");
    ASSERT_TRUE(film && other) << both.output;
    const bool film_first = film->y < other->y;
    const item &first = film_first ? *film : *other;
    const item &second = film_first ? *other : *film;
    const std::vector<std::string> first_rows = rows_below(items, first, second.y);
    const std::vector<std::string> second_rows = rows_below(items, second, 1e9f);
    const std::vector<std::string> film_rows = {"0", "1", "2"}, other_rows = {"0", "1"};
    if (film_first) {
        EXPECT_EQ(first_rows, film_rows);
        EXPECT_EQ(second_rows, (std::vector<std::string>{"3", "4"}));
    } else {
        EXPECT_EQ(first_rows, other_rows);
        EXPECT_EQ(second_rows, (std::vector<std::string>{"2", "3", "4"}));
    }

    // The numbers go on past a closed header.
    const std::string first_name = film_first ? "Film" : "Other";
    const auto closed = run_script(open_both + "click-item " + first_name + "\nframe\nitems\n");
    expect_ran(closed);
    std::vector<std::string> numbers;
    for (const item &i : parse_items(closed.lines()))
        if (is_number(i.label))
            numbers.push_back(i.label);
    // Both `items` listings are in the output; the second holds only the rows
    // of the header still open.
    const size_t first_listing = first_rows.size() + second_rows.size();
    ASSERT_GE(numbers.size(), first_listing);
    EXPECT_EQ(std::vector<std::string>(numbers.begin() + std::ptrdiff_t(first_listing), numbers.end()), second_rows);

    // A row of another atlas loads it; a row of the loaded atlas changes only
    // the row (no new texture is made).
    const std::string other_row0 = film_first ? "3" : "0", other_row1 = film_first ? "4" : "1";
    const auto chosen = run_script(open_both + "click-item " + other_row0 + "\nframe\n" + uniforms() + "gpu-objects\n" +
                                   "click-item " + other_row1 + "\nframe\n" + uniforms() + "gpu-objects\n");
    expect_ran(chosen);
    std::vector<std::string> expected = uniform_lines(other_hash, 0, 16, 16);
    expected.push_back("resources=1 views=1");
    for (const std::string &line : uniform_lines(other_hash, 1, 16, 16))
        expected.push_back(line);
    expected.push_back("resources=1 views=1");
    std::vector<std::string> reported;
    for (const std::string &line : chosen.lines())
        if (line.rfind("MOSAIK_", 0) == 0 || line.rfind("resources=", 0) == 0)
            reported.push_back(line);
    EXPECT_EQ(reported, expected) << chosen.output;
}

TEST(mosaik_panel, every_image_has_a_header_of_its_own_showing_its_whole_name) {
    lut_base base("mosaik_headers");
    base.bmp_atlas("Film.bmp", 16, {looks::warm, looks::cold, looks::sepia});
    base.atlas("Film.png", 16, {looks::neutral, looks::invert});
    base.atlas("Cut##Name.png", 16, {looks::neutral});
    base.atlas("Cut.png", 16, {looks::neutral});

    // One click opens one header: Film.bmp (listed first) shows its three
    // rows, and Film.png stays closed.
    const auto result = run_script(base.start() + "overlay open\nframe 2\nclick-item Film\nframe\nitems\nscreenshot " +
                                   base.file("headers.png") + "\n");
    expect_ran(result);
    const auto items = parse_items(result.lines());
    std::vector<std::string> numbers;
    for (const item &i : items)
        if (is_number(i.label))
            numbers.push_back(i.label);
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3", "4"})) << result.output;   // after the rows of the two Cuts

    // A name holding "##" is drawn whole: its header's text reaches further
    // right than that of "Cut". The headers' labels hide their ids after "##".
    std::vector<const item *> headers;
    for (const item &i : items)
        if (i.label.find("##") != std::string::npos && i.h > 10)
            headers.push_back(&i);
    ASSERT_EQ(headers.size(), 4u) << result.output;   // Cut##Name, Cut, Film.bmp, Film.png
    const decoded_lut_image picture = decode_lut_image(std::filesystem::path(base.file("headers.png")));
    ASSERT_TRUE(picture.rgba) << picture.failure;
    const auto rightmost_text = [&](const item &header) {
        int rightmost = 0;
        for (int y = int(header.y); y < int(header.y + header.h); ++y)
            for (int x = int(header.x); x < int(header.x + header.w); ++x) {
                const uint8_t *p = picture.rgba.get() + (size_t(y) * size_t(picture.width) + size_t(x)) * 4;
                if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                    rightmost = std::max(rightmost, x);
            }
        return rightmost;
    };
    EXPECT_GT(rightmost_text(*headers[0]), rightmost_text(*headers[1]) + 20);
}

TEST(mosaik_panel, an_open_atlas_of_many_rows_lays_out_only_the_rows_in_view) {
    lut_base base("mosaik_tall_atlas");
    base.image("Tall.png", 1, 16384);   // tiles of 1 pixel: 16384 rows
    const auto result = run_script(base.start() + "overlay open\nframe 2\nsubmitted-items\nclick-item Tall\nframe 2\n"
                                                  "submitted-items\nitems\n");
    expect_ran(result);
    // The toolkit's items with an id, drawn or clipped, with the header
    // closed and open: the list window shows about sixty rows.
    const std::vector<std::string> counts = result.lines_starting_with("submitted-items=");
    ASSERT_EQ(counts.size(), 2u) << result.output;
    const int closed = std::stoi(counts[0].substr(16)), open = std::stoi(counts[1].substr(16));
    EXPECT_LT(open - closed, 200) << result.output;

    // The rows drawn are the first ones, numbered from 0.
    std::vector<std::string> numbers;
    for (const item &i : parse_items(result.lines()))
        if (is_number(i.label))
            numbers.push_back(i.label);
    ASSERT_GT(numbers.size(), 10u) << result.output;
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], std::to_string(i));
}

TEST(mosaik_panel, shift_wheel_steps_and_wraps_through_the_rows_of_the_loaded_atlas) {
    lut_base base("mosaik_wheel");
    base.atlas("Film.png", 16, {looks::warm, looks::cold, looks::sepia, looks::faded});
    base.image("Short.png", 1024, 16);   // an atlas of 0 rows
    const std::string film = base.preset("film.ini", film_hash, 0, 16, 16);
    const std::string shorter = base.preset("short.ini", file_name_hash("Short.png"), 2, 32, 32);

    // The host's add-on window fills the right edge of the 1280 x 720 frame.
    const std::string over_panel = "mouse 1070 400\n", outside = "mouse 200 200\n";
    auto step = [](int delta) { return "wheel " + std::to_string(delta) + "\nframe 2\nuniform " + effect_file + " MOSAIK_ATLAS_IDX\n"; };
    const auto result = run_script(base.start() + "preset " + film + "\noverlay open\nframe 2\nkey shift down\n" + over_panel +
                                   step(1) + step(-1) + step(-1) + step(1) + step(5) +
                                   "key shift up\n" + step(1) +          // no Shift
                                   "key shift down\n" + outside + step(1) +   // not over the panel
                                   "preset " + shorter + "\n" + over_panel + step(1) + step(-3) + "log\n");
    expect_ran(result);
    const std::vector<std::string> rows = result.lines_starting_with("MOSAIK_ATLAS_IDX=");
    EXPECT_EQ(rows, (std::vector<std::string>{"MOSAIK_ATLAS_IDX=3", "MOSAIK_ATLAS_IDX=0", "MOSAIK_ATLAS_IDX=1",
                                              "MOSAIK_ATLAS_IDX=0", "MOSAIK_ATLAS_IDX=3", "MOSAIK_ATLAS_IDX=3",
                                              "MOSAIK_ATLAS_IDX=3", "MOSAIK_ATLAS_IDX=2", "MOSAIK_ATLAS_IDX=2"}))
        << result.output;
}

TEST(mosaik_panel, favourites_text_after_adding_adding_again_and_removing) {
    lut_base base("mosaik_favorites");
    base.atlas("Film.png", 32, {looks::warm, looks::cold});
    const std::string pair = std::to_string(film_hash) + ";1;";
    const std::string show = "config MOSAIK Favorites\n";
    // Row 1 of the LUT list is Film's second row while at most one
    // favourite (numbered 0) is listed above it.
    const std::string add = "click-item 1 right\nframe\nclick-item \"Add to favorites\"\n";
    const auto result = run_script(base.start() + "overlay open\nframe 2\nclick-item Film\nlog\n" + add + show + add + show +
                                   "click-item X\n" + show + "click-item X\n" + show + "log\n" + add + "effects ${SOURCE}/host/effects/" +
                                   effect_file + "\nlog\nframe 2\nitems\n");
    expect_ran(result);
    EXPECT_EQ(result.lines_starting_with("MOSAIK.Favorites"),
              (std::vector<std::string>{"MOSAIK.Favorites=" + pair, "MOSAIK.Favorites=" + pair + pair,
                                        "MOSAIK.Favorites=" + pair, "MOSAIK.Favorites="}))
        << result.output;
    EXPECT_EQ(result.lines_starting_with("info|Saving favorites...").size(), 5u) << result.output;
    EXPECT_EQ(result.lines_starting_with("info|Saved favorites.").size(), 5u) << result.output;
    // Written to the configuration file, and read back by the next reload.
    EXPECT_NE(hostsim_test::read_file(base.file("ReShade.ini")).find("Favorites=" + pair), std::string::npos);
    EXPECT_TRUE(result.has_line("info|Reading favorites...")) << result.output;
    const auto items = parse_items(result.between("info|Reading favorites..."));
    EXPECT_TRUE(find_item(items, "0")) << result.output;
    EXPECT_TRUE(find_item(items, "X")) << result.output;
}

TEST(mosaik_panel, favourites_of_missing_images_keep_their_place_and_can_be_removed) {
    lut_base base("mosaik_missing_favorites");
    base.atlas("Film.png", 32, {looks::warm, looks::cold});
    const std::string film = std::to_string(film_hash);
    const std::string show = "config MOSAIK Favorites\n";
    // Favourites 0 and 2 name images that are not in the folder; each of the
    // three rows has its remove button.
    const auto result = run_script(base.start("config MOSAIK Favorites 12345;0;" + film + ";1;67890;2;\n") +
                                   "overlay open\nframe 2\necho first\nitems\n" + show +
                                   "click-item X\nframe\n" + show + "echo second\nitems\n");
    expect_ran(result);
    const auto items = parse_items(result.between("first", "second"));
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const item &i) { return i.label == "X"; }), 3) << result.output;
    // Removing the first (missing) favourite writes the others back in their
    // stored order.
    EXPECT_EQ(result.lines_starting_with("MOSAIK.Favorites"),
              (std::vector<std::string>{"MOSAIK.Favorites=12345;0;" + film + ";1;67890;2;",
                                        "MOSAIK.Favorites=" + film + ";1;67890;2;"}))
        << result.output;
    const auto after = parse_items(result.between("second"));
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const item &i) { return i.label == "X"; }), 2) << result.output;
}

TEST(mosaik_panel, favourites_of_missing_images_are_saved_in_their_stored_order) {
    lut_base base("mosaik_missing_order");
    base.atlas("Film.png", 32, {looks::warm, looks::cold, looks::sepia});
    const std::string film = std::to_string(film_hash);
    // Two favourites are numbered 0 and 1, so the LUT list's row 2 is the
    // only item labelled 2: Film's third row. Adding it appends its pair
    // after the stored ones, the missing image's first.
    const auto result = run_script(base.start("config MOSAIK Favorites 12345;0;" + film + ";0;\n") +
                                   "overlay open\nframe 2\nclick-item Film\nframe\nclick-item 2 right\nframe\n"
                                   "click-item \"Add to favorites\"\nconfig MOSAIK Favorites\n");
    expect_ran(result);
    EXPECT_TRUE(result.has_line("MOSAIK.Favorites=12345;0;" + film + ";0;" + film + ";2;")) << result.output;
}

TEST(mosaik_panel, favourites_longer_than_the_first_read_are_kept_whole) {
    lut_base base("mosaik_long_favorites");
    base.atlas("Film.png", 32, {looks::warm, looks::cold});
    // 300 pairs: far more text than one 6144-byte read takes.
    const std::string pair = std::to_string(film_hash) + ";0;";
    // Against both kinds of host: one that answers a short buffer with false
    // and the size needed, and a lax one that cuts the text to the buffer and
    // answers true with the buffer's size.
    for (const std::string host_kind : {"", "cut-long-text on\n"}) {
        SCOPED_TRACE(host_kind);
        const auto result = run_script(host_kind + base.start("config MOSAIK Favorites " + repeat(pair, 300) + "\n") +
                                       "overlay open\nframe 2\nclick-item X\nconfig MOSAIK Favorites\n");
        expect_ran(result);
        EXPECT_TRUE(result.has_line("MOSAIK.Favorites=" + repeat(pair, 299))) << result.output.substr(0, 2000);
    }
}

TEST(mosaik_panel, warns_when_the_companion_effect_is_missing_or_disabled) {
    lut_base base("mosaik_warnings");
    base.atlas("Film.png", 32, {looks::warm});
    base.text("modified/Tarnwick_MOSAIK.fx", "uniform int MOSAIK_ATLAS_IDX = 0\n");
    struct case_ {
        const char *name;
        std::string effect;
        std::string extra;
        int extra_lines;      // text lines above the lists besides the copyright
        bool yellow;          // the enable hint
    } cases[] = {
        {"enabled", "${SOURCE}/host/effects/" + effect_file, "", 0, false},
        {"disabled", "${SOURCE}/host/effects/" + effect_file, "technique " + effect_file + " Tarnwick_Mosaik off\n", 1, true},
        {"missing", base.file("modified/Tarnwick_MOSAIK.fx"), "", 2, true},
    };
    std::map<std::string, float> offsets;
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shot = base.file(std::string(c.name) + ".png");
        const auto result = run_script(base.start("", c.effect) + c.extra + "overlay open\nframe 2\nitems\nscreenshot " + shot + "\n");
        expect_ran(result);
        const auto items = parse_items(result.lines());
        const item *panel = find_item(items, "TARNWICK Mosaik");
        const item *film = find_item(items, "Film");
        ASSERT_TRUE(panel && film) << result.output;
        offsets[c.name] = film->y - panel->y;

        // Yellow text between the panel's header and the list.
        const decoded_lut_image picture = decode_lut_image(std::filesystem::path(shot));
        ASSERT_TRUE(picture.rgba) << picture.failure;
        int yellow = 0;
        for (int y = int(panel->y + panel->h); y < int(film->y); ++y)
            for (int x = int(panel->x); x < int(panel->x + panel->w); ++x) {
                const uint8_t *p = picture.rgba.get() + (size_t(y) * size_t(picture.width) + size_t(x)) * 4;
                yellow += p[0] > 200 && p[1] > 200 && p[2] < 80 ? 1 : 0;
            }
        EXPECT_EQ(yellow > 20, c.yellow) << yellow;
    }
    const float line = offsets["disabled"] - offsets["enabled"];
    EXPECT_GT(line, 10.0f);
    EXPECT_FLOAT_EQ(offsets["missing"] - offsets["disabled"], line);
}

TEST(mosaik_effect, applies_the_selected_row_and_a_neutral_lut_leaves_the_frame) {
    lut_base base("mosaik_effect");
    base.atlas("Neutral.png", 32, {looks::neutral});
    base.atlas("Film.png", 32, {looks::warm, looks::invert});
    const std::string neutral = base.preset("neutral.ini", file_name_hash("Neutral.png"), 0, 32, 32);
    const std::string inverted = base.preset("inverted.ini", film_hash, 1, 32, 32);
    const std::string before = base.file("before.png"), after_neutral = base.file("neutral.png"), after_invert = base.file("inverted.png");
    const auto result = run_script(base.start() + "frame\nsave-frame " + before + "\npreset " + neutral + "\nframe\nsave-frame " +
                                   after_neutral + "\npreset " + inverted + "\nframe\nsave-frame " + after_invert + "\n");
    expect_ran(result);

    const decoded_lut_image original = decode_lut_image(std::filesystem::path(before));
    const decoded_lut_image unchanged = decode_lut_image(std::filesystem::path(after_neutral));
    const decoded_lut_image negative = decode_lut_image(std::filesystem::path(after_invert));
    ASSERT_TRUE(original.rgba && unchanged.rgba && negative.rgba);
    const size_t bytes = size_t(original.width) * size_t(original.height) * 4;
    int largest_neutral = 0, largest_invert = 0, changed = 0;
    for (size_t i = 0; i < bytes; ++i) {
        if (i % 4 == 3)
            continue;
        const int in = original.rgba[i];
        largest_neutral = std::max(largest_neutral, std::abs(unchanged.rgba[i] - in));
        largest_invert = std::max(largest_invert, std::abs(negative.rgba[i] - (255 - in)));
        changed += std::abs(negative.rgba[i] - in) > 32 ? 1 : 0;
    }
    EXPECT_LE(largest_neutral, 1);
    EXPECT_LE(largest_invert, 1);   // row 1 (invert), not row 0 (warm)
    EXPECT_GT(changed, int(bytes / 2));
}

TEST(mosaik_demo, picks_sepia_from_the_favourites_and_writes_the_three_pictures) {
    hostsim_test::temp_folder out("mosaik_demo");
    const auto result = run_script("load ${ADDONS}/mosaik.addon64\nrun ${SOURCE}/host/demo/mosaik.hostsim\n",
                                   {{"OUT", out.path().string()}});
    expect_ran(result);
    EXPECT_TRUE(result.has_sequence({"MOSAIK_SOURCE_ATLAS=" + halves(film_hash), "MOSAIK_ATLAS_IDX=2"})) << result.output;
    const decoded_lut_image before = decode_lut_image(out.path() / "mosaik_before.png");
    const decoded_lut_image after = decode_lut_image(out.path() / "mosaik_after.png");
    const decoded_lut_image panel = decode_lut_image(out.path() / "mosaik_panel.png");
    ASSERT_TRUE(before.rgba && after.rgba && panel.rgba);
    const size_t bytes = size_t(before.width) * size_t(before.height) * 4;
    EXPECT_NE(std::memcmp(before.rgba.get(), after.rgba.get(), bytes), 0);
    EXPECT_NE(std::memcmp(after.rgba.get(), panel.rgba.get(), bytes), 0);
}
