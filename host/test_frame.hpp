// The procedural picture the simulator uses as back buffer: a horizontal and
// a vertical gradient with a row of saturated colour patches and a row of
// grey steps, so colour effects have known input everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hostsim {

constexpr uint32_t test_frame_width = 1280;
constexpr uint32_t test_frame_height = 720;

// Fills width x height RGBA8 texels (rows packed, alpha 255).
void draw_test_frame(uint8_t *rgba, uint32_t width, uint32_t height);

} // namespace hostsim
