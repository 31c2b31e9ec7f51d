// The simulator's 3-D scene, rendered on the CPU into the back buffer when a
// script says `scene on`: flat textured planes facing the camera at clearly
// different depths, a lattice of small bright points far behind them (the
// sources of bokeh), and a distant background. Scene units are arbitrary;
// the camera-tools stand-in moves the camera in the same units.
//
// Coordinates: x right, y up, z away from the camera. A pinhole camera at
// (cx, cy, 0) looking down +z puts a point (X, Y, Z) at pixel column
// width/2 + f (X - cx) / Z and row height/2 - f (Y - cy) / Z, with f the
// focal length in pixels (focal_length_pixels). Every pixel is sampled once
// at its centre; the result depends only on +, -, *, / and floor, so it is
// the same bits on every system.
#pragma once

#include <cstdint>

namespace hostsim {

struct scene_camera {
    double x = 0, y = 0;          // position in the image plane (scene units)
    double fov_degrees = 60;      // horizontal
    // Shift of the image (pixels): pixel (u, v) looks along the ray that
    // pixel (u + shift_x, v + shift_y) of the unshifted camera looks along.
    // A thin lens seen through one point of its aperture is the pinhole
    // there with its image shifted so the focus plane stays put.
    double shift_x = 0, shift_y = 0;
};

// Where things are, for tests that predict pixels.
namespace scene_layout {
inline constexpr double near_post_depth = 10;
inline constexpr double card_depth = 24;           // the checker card
inline constexpr double card_left = -9, card_right = 3, card_bottom = -7, card_top = 3;
inline constexpr double card_cell = 0.75;           // checker cell size
inline constexpr double wall_depth = 80;
inline constexpr double lights_depth = 160;         // the lattice of bright points
inline constexpr double lights_left = -104, lights_right = -20, lights_bottom = 12, lights_top = 36;
inline constexpr double lights_spacing = 12, lights_radius = 0.5;
inline constexpr double background_depth = 400;
} // namespace scene_layout

// Renders width x height RGBA8 texels (rows packed, alpha 255); when depth is
// given, also the depth of what each pixel shows.
void render_scene(const scene_camera &camera, uint8_t *rgba, uint32_t width, uint32_t height,
                  float *depth = nullptr);

} // namespace hostsim
