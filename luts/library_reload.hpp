// Rebuilding the LUT library when the host reports that effects were
// (re)loaded: the metadata file, the LUT folder, then this runtime's preset
// and the favourites, all under library_lock.
#pragma once

#include "host/host_api.hpp"

namespace luts {

// reshade_reloaded_effects: reads the folder "LUTs" and its "LUTs.csv" under the host's base
// path; does nothing when the host reports no base path.
void reload_library(rs::effect_runtime *runtime);

} // namespace luts
