// The LUT library: one entry per image file in the LUT folder, with its atlas
// geometry taken from the metadata table when it fits the image and inferred
// from the image size otherwise.
//
// Atlas geometry: an image holds atlas_count LUTs, one per horizontal row; a
// row is tile_amount square tiles of tile_size pixels. A consistent image is
// tile_size * tile_amount wide and tile_size * atlas_count high; a plain strip
// of an N*N*N table is one row with tile_size = tile_amount = N.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "lut_messages.hpp"
#include "lut_metadata.hpp"

namespace luts {

struct lut_entry {
    std::filesystem::path path;   // full path of the image file
    uint64_t hash = 0;            // file_name_hash of the file name with extension
    int32_t width = 0;            // from the image header
    int32_t height = 0;
    int32_t channels = 0;         // stored in the file, 1 to 4
    bool texture_ready = false;   // in the library: the header could be read
    lut_metadata metadata;

    bool operator==(const lut_entry &) const = default;
};

// Entries are allocated one by one so their addresses stay put while the
// panel holds on to them for a frame.
using lut_library = std::vector<std::unique_ptr<lut_entry>>;

// Geometry inferred from an image size: tile_size = tile_amount = sqrt(width)
// rounded half away from zero, atlas_count = height / tile_size (truncating).
struct inferred_geometry {
    int32_t tile_size = 0;
    int32_t tile_amount = 0;
    int32_t atlas_count = 0;
};
inferred_geometry infer_geometry(int32_t width, int32_t height);

// Probes the image header and infers the geometry from the image size.
lut_entry make_entry_inferred(const std::filesystem::path &image_path, lut_messages &messages);

// Probes the image header and uses `metadata` when it fits the image; when it
// does not, adds the mismatch warning and falls back to the inferred geometry
// (keeping the metadata's name and labels).
lut_entry make_entry_with_metadata(const std::filesystem::path &image_path, const lut_metadata &metadata,
                                   lut_messages &messages);

// Refills `library` from the ".png" and ".bmp" items of `folder` (not
// recursing), in the case-insensitive name order a Windows listing has, on
// every system. Returns true when the folder existed and could
// be listed; otherwise the library is left unchanged.
bool collect_luts(const std::filesystem::path &folder, lut_library &library, const metadata_table &table,
                  lut_messages &messages);

} // namespace luts
