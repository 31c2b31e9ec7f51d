#include "test_frame.hpp"

namespace hostsim {

void draw_test_frame(uint8_t *rgba, uint32_t width, uint32_t height) {
    // Layout (fractions of the height): gradients above 0.6, colour patches
    // from 0.6 to 0.8, grey steps from 0.8 to the bottom.
    static const uint8_t patches[][3] = {
        {255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255},
        {255, 128, 0}, {128, 0, 255}};
    constexpr uint32_t patch_count = sizeof(patches) / sizeof(patches[0]);
    constexpr uint32_t grey_steps = 11;
    const uint32_t patches_top = height * 6 / 10, greys_top = height * 8 / 10;

    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t *texel = rgba + (size_t(y) * width + x) * 4;
            if (y < patches_top) {
                // Red rises left to right, green top to bottom, blue against both.
                const uint32_t r = width > 1 ? x * 255 / (width - 1) : 0;
                const uint32_t g = patches_top > 1 ? y * 255 / (patches_top - 1) : 0;
                texel[0] = uint8_t(r);
                texel[1] = uint8_t(g);
                texel[2] = uint8_t(255 - (r + g) / 2);
            } else if (y < greys_top) {
                const uint8_t *c = patches[uint64_t(x) * patch_count / width];
                texel[0] = c[0];
                texel[1] = c[1];
                texel[2] = c[2];
            } else {
                const uint8_t grey = uint8_t(uint64_t(x) * grey_steps / width * 255 / (grey_steps - 1));
                texel[0] = texel[1] = texel[2] = grey;
            }
            texel[3] = 255;
        }
    }
}

} // namespace hostsim
