// A software rasteriser for the toolkit's draw data: textured, vertex-coloured
// triangles with clip rectangles, alpha-blended over an RGBA8 image the way
// the toolkit's GPU back ends draw them (source alpha over, bilinear texture
// sampling clamped at the edges, scissor rectangles in whole pixels).
//
// Coverage follows the usual GPU rule: a pixel is drawn when its centre lies
// inside the triangle, and a centre exactly on an edge belongs to the triangle
// on that edge's top or left side only, so triangles sharing an edge never
// blend a pixel twice.
#pragma once

#include "overlay.hpp"

#include <cstdint>
#include <functional>
#include <span>

struct ImDrawList;
struct ImVec2;

namespace hostsim {

// An RGBA8 image, rows packed.
struct raster_target {
    uint8_t *rgba = nullptr;
    int width = 0, height = 0;
};

// The pixels of a texture id (the font atlas or a host view handle); false
// when the id names no RGBA8 texture.
using texture_resolver = std::function<bool(void *texture_id, texture_pixels &out)>;

// Draws the command lists in order over the target. display_pos is the
// screen position of the target's top-left pixel. Commands whose texture does
// not resolve are left out and reported through missing_texture, once per
// texture id.
void rasterise(std::span<const ImDrawList *const> lists, const ImVec2 &display_pos, const raster_target &target,
               const texture_resolver &textures, const std::function<void(void *texture_id)> &missing_texture = {});

} // namespace hostsim
