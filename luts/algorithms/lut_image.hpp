// Reading LUT images (PNG and BMP only). Collecting the library needs only the
// image header; pixels are decoded only when an atlas is selected.
//
// Both calls check the header themselves before the decoder sees the file, so
// that a hostile header cannot make the process allocate gigabytes: an image
// larger than lut_image_max_side on a side or lut_image_max_pixels in all (a
// top-down BMP's negative height counts by its magnitude), or a BMP shorter
// than the pixel data its header claims, is unreadable. Decoding a PNG also
// refuses pixel data that inflates to more than its header's size, having
// inflated no more than that. Files are read only when they are regular
// files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace luts {

inline constexpr int64_t lut_image_max_side = 16384;
inline constexpr int64_t lut_image_max_pixels = int64_t(1) << 25;

struct lut_image_probe {
    bool readable = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;   // stored in the file, 1 to 4
    std::string failure;    // short reason when not readable
};

struct decoded_pixels_free {
    void operator()(uint8_t *pixels) const;
};
using decoded_pixels = std::unique_ptr<uint8_t[], decoded_pixels_free>;

struct decoded_lut_image {
    int32_t width = 0;
    int32_t height = 0;
    decoded_pixels rgba;    // width * height * 4 bytes, rows top to bottom; null on failure
    std::string failure;    // short reason when rgba is null
};

// Reads the image header only.
lut_image_probe probe_lut_image(const std::filesystem::path &path);
lut_image_probe probe_lut_image(std::span<const uint8_t> bytes);

// Decodes the whole image as 8-bit RGBA, whatever the stored channel count.
decoded_lut_image decode_lut_image(const std::filesystem::path &path);
decoded_lut_image decode_lut_image(std::span<const uint8_t> bytes);

} // namespace luts
