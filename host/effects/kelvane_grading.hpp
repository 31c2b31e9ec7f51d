// Pixel work of the grading plug-in's companion effect: the tone curves
// applied through the plug-in's 256 x 1 lookup row, and the four-channel
// histogram the scopes read back. Plain buffers in, plain buffers out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hostsim {

constexpr size_t kelvane_histogram_bins = 256;
constexpr size_t kelvane_histogram_floats = kelvane_histogram_bins * 4;

// RGBA8 pixels, rows of row_pitch bytes.
struct rgba8_image {
    uint8_t *pixels = nullptr;
    uint32_t width = 0, height = 0, row_pitch = 0;
};

// Rec. 709 luma of an 8-bit colour in whole levels: weights 54, 183 and 19
// out of 256, rounded.
uint8_t kelvane_luma(uint8_t r, uint8_t g, uint8_t b);

// Applies the lookup row (256 texels of R, G, B, A bytes) to every pixel.
// Colour mode: each channel through its own byte of the texel of its level.
// Monochrome mode: the pixel's luma through the red byte, into all three
// channels. Alpha is kept.
void kelvane_apply_curves(const rgba8_image &image, const uint8_t *lookup_row, bool monochrome);

// bins[4 i + c] = the fraction of pixels whose channel c is at level i, with
// c = 0 red, 1 green, 2 blue, 3 luma. An empty image gives all zeros.
void kelvane_histogram(const rgba8_image &image, float *bins);

} // namespace hostsim
