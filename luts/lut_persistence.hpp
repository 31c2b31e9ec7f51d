// What survives a restart of the host: the selected LUT as the companion
// effect's uniform values in the host's preset, and the favourites as text in
// the host configuration ("MOSAIK" / "Favorites", see favorites.hpp). Both
// name an atlas by its file-name hash.
#pragma once

#include "lut_manager_state.hpp"
#include "runtime_data.hpp"

namespace luts {

// Pulls the four uniforms from the effect (marking the ones it finds) and, if
// the library holds the atlas the preset names, selects it and takes the tile
// geometry from the library entry. The caller holds library_lock.
void read_preset(runtime_data &data, const lut_library &library);

// reshade_set_current_preset_path: the preset read, then the push, for the runtime's record if any.
// Takes library_lock, since a reload on another host thread may be rebuilding
// the library.
void preset_changed(rs::effect_runtime *runtime);

// Rebuilds the favourites from the configuration, matching each pair to the
// library. Without a configured value the list stays as it is. The caller
// holds library_lock.
void read_favorites(lut_manager_state &state);

// Writes the favourites text to the configuration. The caller holds
// library_lock (the panel, which edits the list, holds it while it draws).
void save_favorites(lut_manager_state &state);

} // namespace luts
