#include "image_file.hpp"

// Static linkage keeps the encoder private to the host, so another part of
// the program may carry its own copy of it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace hostsim {

bool write_png(const std::string &path, const uint8_t *rgba, uint32_t width, uint32_t height) {
    if (!rgba || width == 0 || height == 0)
        return false;
    return stbi_write_png(path.c_str(), int(width), int(height), 4, rgba, int(width * 4)) != 0;
}

} // namespace hostsim
