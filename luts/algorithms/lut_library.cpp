#include "lut_library.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <system_error>

#include "file_name_hash.hpp"
#include "lut_image.hpp"
#include "path_text.hpp"

namespace luts {

namespace {

// Fills the size fields from the image header. An unreadable image keeps its
// sizes at 0 and gets one warning with the reason.
void probe_into(lut_entry &entry, lut_messages &messages) {
    const lut_image_probe probe = probe_lut_image(entry.path);
    if (!probe.readable) {
        messages.push_back({lut_message_level::warning,
                            "Unable to read LUT image " + narrow_path_text(entry.path) + ": " + probe.failure + "."});
        return;
    }
    entry.width = probe.width;
    entry.height = probe.height;
    entry.channels = probe.channels;
    entry.texture_ready = true;
}

void apply_inferred_geometry(lut_entry &entry) {
    const inferred_geometry geometry = infer_geometry(entry.width, entry.height);
    entry.metadata.tile_size = geometry.tile_size;
    entry.metadata.tile_amount = geometry.tile_amount;
    entry.metadata.atlas_count = geometry.atlas_count;
}

// Products in 64 bits: a metadata line with huge numbers must not wrap around
// into an apparent match.
bool metadata_fits(const lut_entry &entry) {
    const lut_metadata &m = entry.metadata;
    return int64_t(m.tile_size) * m.tile_amount == entry.width &&
           int64_t(m.tile_size) * m.atlas_count == entry.height &&
           int64_t(m.labels.size()) == m.atlas_count;
}

bool is_lut_image_name(const std::filesystem::path &path) {
    const auto extension = path.extension().native();
    return extension == std::filesystem::path(".png").native() || extension == std::filesystem::path(".bmp").native();
}

// The order in which Windows lists a folder: names compared code unit by code
// unit with the letters a to z as capitals, as its file system keeps them.
// Names equal in that order (only where case matters: Film.png, film.png)
// follow their exact text, so the order never depends on the listing.
bool listed_before(const std::filesystem::path &a, const std::filesystem::path &b) {
    using unit = std::make_unsigned_t<std::filesystem::path::value_type>;
    const auto capital = [](std::filesystem::path::value_type c) {
        const unit u = unit(c);
        return u >= unit('a') && u <= unit('z') ? unit(u - unit('a') + unit('A')) : u;
    };
    const auto &x = a.native(), &y = b.native();
    const auto differing = std::mismatch(x.begin(), x.end(), y.begin(), y.end(),
                                         [&](auto l, auto r) { return capital(l) == capital(r); });
    if (differing.first != x.end() && differing.second != y.end())
        return capital(*differing.first) < capital(*differing.second);
    if (x.size() != y.size())
        return x.size() < y.size();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](auto l, auto r) { return unit(l) < unit(r); });
}

} // namespace

inferred_geometry infer_geometry(int32_t width, int32_t height) {
    inferred_geometry geometry;
    if (width <= 0 || height < 0)
        return geometry;
    const int32_t tile = int32_t(std::lround(std::sqrt(double(width))));
    geometry.tile_size = tile;
    geometry.tile_amount = tile;
    geometry.atlas_count = int32_t(uint32_t(height) / uint32_t(tile));
    return geometry;
}

lut_entry make_entry_inferred(const std::filesystem::path &image_path, lut_messages &messages) {
    lut_entry entry;
    entry.path = image_path;
    entry.hash = file_name_hash(narrow_path_text(image_path.filename()));
    probe_into(entry, messages);
    if (entry.texture_ready) {
        entry.metadata.name = narrow_path_text(image_path.filename());
        apply_inferred_geometry(entry);
    }
    return entry;
}

lut_entry make_entry_with_metadata(const std::filesystem::path &image_path, const lut_metadata &metadata,
                                   lut_messages &messages) {
    lut_entry entry;
    entry.metadata = metadata;
    entry.path = image_path;
    entry.hash = file_name_hash(narrow_path_text(image_path.filename()));
    probe_into(entry, messages);
    if (entry.texture_ready && !metadata_fits(entry)) {
        messages.push_back({lut_message_level::warning, "Mismatch detected between metadata and LUT file (" +
                                                            narrow_path_text(image_path) + ")!"});
        apply_inferred_geometry(entry);
    }
    return entry;
}

bool collect_luts(const std::filesystem::path &folder, lut_library &library, const metadata_table &table,
                  lut_messages &messages) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        messages.push_back({lut_message_level::warning, "No LUTs found in path: " + narrow_path_text(folder) + "."});
        return false;
    }
    messages.push_back({lut_message_level::info, "Collecting LUTs..."});

    // Listed whole first, so a folder that cannot be listed leaves the
    // previous library in place, and put in one order on every system.
    std::vector<std::filesystem::path> names;
    std::filesystem::directory_iterator item(folder, error);
    const std::filesystem::directory_iterator end;
    for (; !error && item != end; item.increment(error)) {
        if (is_lut_image_name(item->path()))
            names.push_back(item->path().filename());
    }
    if (error) {
        messages.push_back({lut_message_level::warning, "Unable to list LUTs in path: " + narrow_path_text(folder) +
                                                            " (" + error.message() + ")."});
        return false;
    }
    std::sort(names.begin(), names.end(), listed_before);

    lut_library collected;
    for (const std::filesystem::path &name : names) {
        const std::filesystem::path path = folder / name;
        const uint64_t hash = file_name_hash(narrow_path_text(name));
        const auto found = table.find(hash);
        const bool use_metadata = found != table.end() && found->second && found->second->valid;
        collected.push_back(std::make_unique<lut_entry>(use_metadata ? make_entry_with_metadata(path, *found->second, messages)
                                                                     : make_entry_inferred(path, messages)));
    }
    library = std::move(collected);
    messages.push_back({lut_message_level::info, std::to_string(library.size()) + " LUTs found."});
    return true;
}

} // namespace luts
