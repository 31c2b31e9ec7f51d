// Sample LUT images: neutral and graded lookup-table strips and atlases,
// written as PNG or BMP. Used by make_sample_luts, the tests and the
// benchmarks to build LUT folders.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sample_luts {

using rgb = std::array<float, 3>;        // linear 0..1 values as stored in the LUT
using colour_transform = rgb (*)(rgb);

// A few looks; each maps an input colour to an output colour.
rgb neutral(rgb c);
rgb warm(rgb c);
rgb cold(rgb c);
rgb sepia(rgb c);
rgb bleach_bypass(rgb c);
rgb vivid(rgb c);
rgb faded(rgb c);
rgb teal_orange(rgb c);
rgb invert(rgb c);

// An atlas of one row per transform, each row tile_size^3 entries laid out as
// tile_size tiles of tile_size x tile_size pixels: x = red + blue * tile_size,
// y = green. The image is tile_size^2 wide and tile_size * rows.size() high,
// with `channels` bytes per pixel (1: the Rec. 709 luma of the row's colour,
// 3: RGB, 4: RGB and opaque alpha).
struct image {
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;
    std::vector<uint8_t> pixels;
};
image make_atlas(int32_t tile_size, std::span<const colour_transform> rows, int32_t channels);

// Encoders into a byte block and into a file. False when encoding or writing fails.
std::vector<uint8_t> encode_png(const image &picture);
std::vector<uint8_t> encode_bmp(const image &picture);   // 1 to 3 channels: 24-bit; 4: 32-bit
bool write_file(const std::filesystem::path &path, std::span<const uint8_t> bytes);

// Writes the sample library into `folder` (created when missing):
//   Neutral_32.png    neutral 32^3 strip, RGBA            (described in LUTs.csv)
//   Vivid_64.png      64^3 strip, RGBA                    (inferred)
//   Film.png          atlas of four 32^3 rows, RGBA        (LUTs.csv: Warm, Cold, Sepia, Bleach Bypass)
//   Mono_32.png       32^3 strip, 1 channel (greyscale)   (inferred)
//   Faded_RGB_32.png  32^3 strip, 3 channels              (LUTs.csv: Faded)
//   Teal_Orange.bmp   32^3 strip, 24-bit BMP              (inferred)
//   Unreadable.png    not an image
//   LUTs.csv
// On failure returns false with a reason in `error`.
bool write_sample_library(const std::filesystem::path &folder, std::string &error);

} // namespace sample_luts
