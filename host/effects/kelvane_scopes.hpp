// The scope pictures of the grading plug-in's companion effect, drawn into
// its RGBA8 scope texture from the frame as the grading left it. Every
// picture starts from an opaque black background; integer arithmetic only,
// so the pictures are the same on every system.
//
//   waveform (luma or R, G, B overlaid)  x: the frame's columns across the
//       texture; y: the level, 255 at the top row, 0 at the bottom row; each
//       texel as bright as the share of its column's pixels at that level
//   RGB parade  the red, green and blue waveforms side by side, each across
//       a third of the texture, in its own colour
//   vectorscope  the left half of the texture: Cb across (-0.5 at the left
//       edge, 0.5 at the right edge of the half), -Cr down (-0.5 at the top,
//       0.5 at the bottom), Rec. 709; with 2x zoom the chroma is doubled
//       first and what falls outside is left out. Each texel takes the
//       average colour of its pixels, as bright as their share of the
//       frame. The top-left texel always keeps the background, which the
//       window uses to paint around the plot.
#pragma once

#include "kelvane_grading.hpp"

namespace hostsim {

enum class kelvane_scope { none, waveform_luma, waveform_rgb, rgb_parade, vectorscope, vectorscope_zoomed };

// The picture the window shows for a scope mode: "EXT_SCOPE_MODE" in colour
// mode, "EXT_SCOPE_MODE_MONOCHROME" in monochrome mode. Histogram modes and
// values outside the lists need none.
kelvane_scope kelvane_scope_for_mode(bool monochrome, double mode);

// Draws the picture of the frame into the scope texture (any size from 2 x 1).
void kelvane_draw_scope(const rgba8_image &frame, kelvane_scope scope, const rgba8_image &target);

// The frame scaled to the clone's size by nearest texel (copied as it is when
// the sizes agree).
void kelvane_clone_frame(const rgba8_image &frame, const rgba8_image &clone);

} // namespace hostsim
