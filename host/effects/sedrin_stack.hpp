// The frame stacking of the depth-of-field companion effect, on plain
// buffers. The camera was moved across the lens aperture for each frame;
// shifting each frame back by the parallax its camera step gives at the
// focus plane and averaging the frames leaves the focus plane sharp and
// spreads everything else over the pattern of steps, as a lens does. No
// blur by depth is ever applied: all depth of field comes from the moves.
//
// The stack holds, per pixel, four 16-bit numbers in stack units: the
// weighted running average of the (highlight-expanded) colours, a sample that
// did not reach the pixel counting as black, and the share of the weight that
// reached the pixel. A running average cannot overflow however long the
// session, and at 8 bytes a pixel the per-frame sweep over the stack costs
// about as much memory traffic as two copies of the frame.
//
// Lens effects, each acting on the frames as they are stacked:
//   bokeh          LDR frames have lost the energy of their highlights, so a
//                  bright point spread over many frames would fade. Colours
//                  are expanded before stacking, c + k m^p (ci c + (1-ci) m)
//                  with m the brightest channel, k = 8 x intensity, p =
//                  1 / gamma, ci the colour intensity, and compressed back by
//                  the exact inverse when shown: unblurred pixels come back
//                  unchanged, spread highlights stay bright (and whiter at a
//                  low colour intensity, as clipped film is).
//   chromatic      longitudinal aberration: each colour channel focuses at
//   aberration     its own distance, so its focus shift differs (type: single
//                  lens, red and blue apart; doublet, green apart from both;
//                  triplet, a small residual). Out-of-focus edges get
//                  coloured fringes.
//   astigmatism    off-axis, radial and tangential rays focus apart: the
//                  radial part of the shift grows and the tangential part
//                  shrinks with the square of the distance from the centre,
//                  stretching off-axis bokeh.
//   optical        off-axis, the lens barrel clips the aperture: a sample
//   vignetting     counts for a pixel only inside a circle (radius scale)
//                  moved outward with the pixel's distance past the onset,
//                  by up to the strength at the corners (aperture radii). Bokeh turns into cat's eyes toward the
//                  corners, which also darken unless no-darkening is set
//                  (each pixel then divides by its own weight).
//   spherical      the rim of the aperture focuses nearer than its centre:
//   aberration     a sample's focus shift grows with strength x radius^curve
//                  of its aperture position, giving a soft halo in focus and
//                  bright-rimmed bokeh on one side of it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hostsim {

struct lens_settings {
    float blur_radius = 1, anamorph_ratio = 1, focus_delta_ratio = 0;
    float fov_radians = 0;   // horizontal; 0 (no camera) makes no shift
    float bokeh_intensity = 0, bokeh_gamma = 1, bokeh_color_intensity = 1;
    bool ca_enabled = false;
    int ca_type = 0;          // 0 single lens, 1 doublet, 2 triplet
    float ca_strength = 0;
    bool astigmatism_enabled = false;
    float astigmatism_strength = 0;
    bool cateye_enabled = false;
    float cateye_radius = 1, cateye_start = 0.3f, cateye_strength = 0.7f;
    bool cateye_no_vignetting = false;
    bool sphabb_enabled = false;
    float sphabb_curve = 1, sphabb_strength = 0;
};

struct stack_sample {
    float offset_x = 0, offset_y = 0;   // aperture position, unscaled, in [-1, 1]
    float weight = 1;
};

struct frame_view {
    uint8_t *rgba;   // rows packed
    uint32_t width, height;
};

// The camera step of a sample in scene units, as the plug-in moves it:
// radius x offset, squeezed horizontally below aspect 1 and vertically above.
void camera_step(const lens_settings &lens, const stack_sample &sample, float &x, float &y);

// 1.0 in the stack: 28 steps per byte level, and room for the expansion of
// the brightest highlight (up to 9 times).
constexpr uint16_t stack_unit = 7140;

// The share of the new average a sample of this weight takes when
// total_before was stacked before it (1 for the first sample).
float stack_share(float weight, float total_before);

// stack: width x height x 4 uint16.
void clear_stack(uint16_t *stack, size_t pixels);
void add_to_stack(uint16_t *stack, const frame_view &frame, const lens_settings &lens, const stack_sample &sample,
                  float share);
// Writes the normalised stack into the frame.
void show_stack(const uint16_t *stack, const frame_view &frame, const lens_settings &lens);
// add_to_stack then show_stack, in one sweep over the memory when no lens
// effect works per pixel: the per-frame work while a session renders.
void stack_and_show(uint16_t *stack, const frame_view &frame, const lens_settings &lens, const stack_sample &sample,
                    float share);

} // namespace hostsim
