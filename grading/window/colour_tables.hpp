// The two tables of the "Color Correction" section: split toning (a colour
// wheel with Hue and Sat sliders per tonal range) and the hue bands (a
// swatch and three readouts per band). Both carry the table id
// "colorwheels"; each sits in an id scope of its own ("split toning", "hue
// bands"), because the toolkit keys a table's layout by its id and the two
// have different column counts.
#pragma once

#include "window_frame.hpp"

namespace grading {

void draw_split_toning_table(const window_frame &frame);
void draw_hue_band_table(const window_frame &frame);

} // namespace grading
