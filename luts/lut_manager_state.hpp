// Process-wide state of the LUT manager, shared by every effect runtime: the
// LUT library, its metadata and the favourites, with the one lock over all
// three. Created empty when the plug-in is loaded, destroyed when it is
// unloaded.
//
// Locking: library_lock is only ever taken exclusively, and never twice on
// one thread (it does not recurse). Whoever reads or changes the three lists
// holds it: the reload handler while it rebuilds them, the preset-change
// handler while it looks up the preset's atlas, the settings panel for the
// whole of its drawing (it reads both lists, edits the favourites and saves
// them while it holds the lock).
#pragma once

#include "favorites.hpp"
#include "lut_library.hpp"
#include "lut_metadata.hpp"
#include "platform.hpp"

namespace luts {

struct lut_manager_state {
    platform::rw_lock library_lock;
    lut_library library;
    metadata_table metadata;
    favorite_list favorites;   // in stored order, with those whose image is missing
};

lut_manager_state &lut_manager();

} // namespace luts
