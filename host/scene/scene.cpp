/*
 * Renders a layered test picture by sending a ray through each pixel centre and testing flat
 * layers at fixed depths, nearest first. The first layer hit gives the texel's colour and the
 * depth written out. The background is a fallback that always returns a colour, so every pixel is
 * filled.
 */
#include "scene.hpp"

#include "portable_math.hpp"

#include <cmath>

namespace hostsim {
namespace {

using namespace scene_layout;

struct rgb {
    uint8_t r, g, b;
};

// Floors before taking parity so negative values alternate too: -0.5 floors to -1, which counts as
// odd.
bool odd(double value) {
    return (int64_t(std::floor(value)) & 1) != 0;
}

// Half-open on both axes, so neighbouring boxes never both claim a point on their shared edge.
bool inside(double x, double y, double left, double right, double bottom, double top) {
    return x >= left && x < right && y >= bottom && y < top;
}

// Each layer answers whether the ray through (x, y) at its depth hits it,
// and with which colour. Nearest first.
bool near_post(double x, double y, rgb &out) {
    if (!inside(x, y, 3.2, 5.2, -10, 10))
        return false;
    out = odd(y * 2) ? rgb{200, 60, 40} : rgb{120, 34, 24};
    return true;
}

bool card(double x, double y, rgb &out) {
    if (!inside(x, y, card_left, card_right, card_bottom, card_top))
        return false;
    out = odd(x / card_cell) != odd(y / card_cell) ? rgb{230, 228, 214} : rgb{38, 44, 62};
    return true;
}

bool wall(double x, double y, rgb &out) {
    if (!inside(x, y, -2, 70, -30, 30))
        return false;
    // Bricks 4 x 2 units, every other row offset by half a brick, mortar 0.3.
    const double row = std::floor(y / 2);
    const double along = x / 4 + (odd(row) ? 0.5 : 0.0);
    // Mortar is the bottom 0.3 units of each row, or the first 0.3 units of each brick along x;
    // for example, x = 8.1 on an even row gives along = 2.025, and 0.025 * 4 = 0.1 is mortar.
    const bool mortar = y - row * 2 < 0.3 || (along - std::floor(along)) * 4 < 0.3;
    out = mortar ? rgb{196, 192, 180} : (odd(along) ? rgb{150, 86, 58} : rgb{132, 74, 52});
    return true;
}

bool lights(double x, double y, rgb &out) {
    if (!inside(x, y, lights_left - lights_radius, lights_right + lights_radius, lights_bottom - lights_radius,
                lights_top + lights_radius))
        return false;
    // Rounds to the nearest lattice centre, so a point inside the bounding box still misses when
    // it lies between discs.
    const double column = std::floor((x - lights_left) / lights_spacing + 0.5);
    const double row = std::floor((y - lights_bottom) / lights_spacing + 0.5);
    const double dx = x - (lights_left + column * lights_spacing), dy = y - (lights_bottom + row * lights_spacing);
    if (dx * dx + dy * dy > lights_radius * lights_radius)
        return false;
    out = odd(column + row) ? rgb{255, 224, 150} : rgb{255, 255, 255};
    return true;
}

rgb background(double x, double y) {
    // Dark sky above the horizon, earth below, in coarse squares so that the
    // background's own parallax shows too.
    const bool square = odd(x / 40) != odd(y / 40);
    if (y >= 0) {
        // Clamped so the blue falls from 70 at the horizon to 30 at y = 240 and stays there.
        const double height = y > 240 ? 1.0 : y / 240;
        return {uint8_t(24 + (square ? 6 : 0)), uint8_t(30 + (square ? 6 : 0)), uint8_t(70 - height * 40)};
    }
    return square ? rgb{64, 72, 40} : rgb{56, 62, 36};
}

} // namespace

void render_scene(const scene_camera &camera, uint8_t *rgba, uint32_t width, uint32_t height, float *depth) {
    // The same focal length scales both axes, so pixels are square whatever the height.
    const double f = focal_length_pixels(camera.fov_degrees, width);
    const double half_width = double(width) / 2, half_height = double(height) / 2;
    for (uint32_t v = 0; v < height; ++v) {
        // Ray direction (dx, dy, 1) of the pixel centre.
        const double dy = -(double(v) + 0.5 + camera.shift_y - half_height) / f;
        uint8_t *texel = rgba + size_t(v) * width * 4;
        for (uint32_t u = 0; u < width; ++u, texel += 4) {
            const double dx = (double(u) + 0.5 + camera.shift_x - half_width) / f;
            const auto at = [&](double z, double &x, double &y) {
                x = camera.x + z * dx;
                y = camera.y + z * dy;
            };
            // z ends at the depth of whichever layer was hit, and that value goes to the depth
            // buffer.
            double x = 0, y = 0, z = near_post_depth;
            rgb colour{};
            at(z, x, y);
            if (!near_post(x, y, colour)) {
                at(z = card_depth, x, y);
                if (!card(x, y, colour)) {
                    at(z = wall_depth, x, y);
                    if (!wall(x, y, colour)) {
                        at(z = lights_depth, x, y);
                        if (!lights(x, y, colour)) {
                            at(z = background_depth, x, y);
                            colour = background(x, y);
                        }
                    }
                }
            }
            texel[0] = colour.r;
            texel[1] = colour.g;
            texel[2] = colour.b;
            texel[3] = 255;
            // The depth buffer is optional; when it is null only colour is written.
            if (depth)
                depth[size_t(v) * width + u] = float(z);
        }
    }
}

} // namespace hostsim
