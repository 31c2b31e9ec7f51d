// The polar convention of the grading window's circular pickers (colour
// wheels, hue-band wheel, colour-filter picker), without the toolkit.
//
// Hue is a fraction of a turn: 0 points straight up, and hue grows
// counter-clockwise as the user sees it (0.25 left, 0.5 down, 0.75 right).
// The distance from the centre is the amount. On screen y grows downward;
// in the hue-band wheel's unit disc y grows upward. Each function says which
// of the two it takes.
#pragma once

#include "cubic_spline.hpp"

namespace grading {

struct hue_and_amount {
    float hue;      // fraction of a turn, in (-0.5, 0.5]
    float amount;   // 0 … 1
};

// A picked point given on screen (y down) relative to the centre, in units
// of the radius that means amount 1; amounts past the rim stay 1.
hue_and_amount pick_on_screen(float dx, float dy);
// Where hue and amount lie on screen (y down) relative to the centre, in
// units of the radius that means amount 1.
float2 marker_on_screen(float hue, float amount);

// Hue-band wheel. A band's amount v (-1 … 1) lies at radius sqrt(0.5 v + 0.5)
// of the unit disc: -1 at the centre, 0 on the ring of radius sqrt(0.5), +1 on
// the rim. Values below -1 (from a preset) stay at the centre.
float band_radius(float amount);
// The band's point in the unit disc, y up.
float2 band_position(float hue, float amount);
// The hue of a point of the unit disc (y up).
float band_hue_at(float2 p);
// The amount of a point of the unit disc; past the rim it stays 1.
float band_amount_at(float2 p);

} // namespace grading
