// Pixel work of the LUT manager's companion effect: one row of an atlas image
// applied to the frame as a 3-D colour lookup table.
//
// Layout of a row: tile_amount square tiles of tile_size pixels side by side,
// starting tile_size * atlas_index pixels from the top of the atlas. Inside a
// row, x = red + blue * tile_size and y = green: red and green run along a
// tile (tile_size steps each), blue selects the tile (tile_amount steps). A
// plain N*N*N strip is the row 0 of an N*N*N atlas with tile_size =
// tile_amount = N.
#pragma once

#include <cstdint>

namespace hostsim {

struct rgba8_pixels {
    uint8_t *pixels = nullptr;   // width * height * 4 bytes, rows packed
    int32_t width = 0;
    int32_t height = 0;
};

struct rgba8_atlas {
    const uint8_t *pixels = nullptr;   // width * height * 4 bytes, rows packed
    int32_t width = 0;
    int32_t height = 0;
};

struct lut_selection {
    int32_t atlas_index = 0;
    uint32_t tile_size = 0;
    uint32_t tile_amount = 0;
};

// Maps the colour of every frame pixel through the selected row with
// trilinear interpolation, rounding to nearest; alpha is kept. Returns false
// and leaves the frame as it was when there is no atlas, a tile size or tile
// amount below 2, or a row that does not lie inside the atlas.
bool apply_lut(rgba8_pixels frame, rgba8_atlas atlas, lut_selection selection);

} // namespace hostsim
