// PNG output of RGBA8 pictures (frames, texture levels, screenshots).
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

// Rows packed; false when the file cannot be written.
bool write_png(const std::string &path, const uint8_t *rgba, uint32_t width, uint32_t height);

} // namespace hostsim
