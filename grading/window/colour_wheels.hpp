// The circular pickers of the grading window. All share one convention
// (polar_pickers.hpp): hue 0 straight up, growing counter-clockwise, the
// distance from the centre the amount.
//
//   colour wheel          split toning: one hue and saturation per tonal range
//   hue-band wheel        eight draggable bands: hue shift plus saturation or
//                         luma shift, the mode chosen by its thumbnail
//   colour-filter picker  monochrome: hue and strength of the colour filter,
//                         picked on a circular window onto the unprocessed frame
#pragma once

#include "grading_runtime_state.hpp"
#include "window_frame.hpp"

#include <span>

namespace grading {

// A wheel of side `side` at the cursor over the picture `view` (none when
// null). True when it changed hue or saturation; the caller marks both dirty.
bool draw_colour_wheel(const char *id, float side, float &hue, float &saturation, rs::resource_view view);

// The hue-band wheel of side `side` over one half of the picture `view`.
// Marks the bands it edits dirty itself; true when the user acted on it.
// Shift (held) keeps a dragged band's hue, Control its amount.
bool draw_hue_band_wheel(rs::effect_runtime *runtime, const char *id, float side,
                         std::span<ColoristaVariable, grading_runtime_state::band_count> bands, rs::resource_view view);

// The colour-filter picker, centred in a section `section_width` wide.
void draw_colour_filter_picker(const window_frame &frame, float section_width);

} // namespace grading
