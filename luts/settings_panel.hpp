// The LUT manager's settings panel, drawn by the host inside its add-on list
// each frame the list is visible: warnings about the companion effect, the
// favourites, every LUT of the library, and Shift + wheel stepping through the
// rows of the current atlas.
//
// The panel keeps no state between frames. A click only changes the runtime's
// mirrors and atlas texture; the effect sees it at the next push. Favourite
// changes are saved in the same frame.
#pragma once

#include "host/host_api.hpp"

namespace luts {

void draw_settings_panel(rs::effect_runtime *runtime);

} // namespace luts
