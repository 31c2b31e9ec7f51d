// PNG output of RGBA8 pictures (frames, texture levels, screenshots) and PFM
// output of float pictures (references compared with tolerances).
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

// Rows packed; false when the file cannot be written.
bool write_png(const std::string &path, const uint8_t *rgba, uint32_t width, uint32_t height);
// Portable float map: RGB floats, rows top to bottom in memory (the file
// stores them bottom to top, little-endian, as the format says).
bool write_pfm(const std::string &path, const float *rgb, uint32_t width, uint32_t height);

} // namespace hostsim
