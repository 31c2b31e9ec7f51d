/*
 * Writes pictures to disk as PNG, through the statically linked encoder, or as little-endian PFM,
 * written row by row with stdio.
 */
#include "image_file.hpp"

// Static linkage keeps the encoder private to the host, so another part of
// the program may carry its own copy of it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace hostsim {

bool write_png(const std::string &path, const uint8_t *rgba, uint32_t width, uint32_t height) {
    if (!rgba || width == 0 || height == 0)
        return false;
    // The stride is width x 4 bytes because the RGBA rows are packed.
    return stbi_write_png(path.c_str(), int(width), int(height), 4, rgba, int(width * 4)) != 0;
}

bool write_pfm(const std::string &path, const float *rgb, uint32_t width, uint32_t height) {
    if (!rgb || width == 0 || height == 0)
        return false;
    static_assert(std::endian::native == std::endian::little, "the scale -1 below declares little-endian data");
    const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    const std::string header = "PF\n" + std::to_string(width) + " " + std::to_string(height) + "\n-1.0\n";
    bool ok = std::fwrite(header.data(), 1, header.size(), file.get()) == header.size();
    // Rows go out last to first, because PFM stores the bottom row first. The unsigned row is
    // decremented before use: for height 2 this writes row 1, then row 0, then stops. The first
    // short write ends the loop.
    for (uint32_t row = height; ok && row-- > 0;)
        ok = std::fwrite(rgb + size_t(row) * width * 3, sizeof(float), size_t(width) * 3, file.get()) == size_t(width) * 3;
    return ok;
}

} // namespace hostsim
