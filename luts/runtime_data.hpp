// The LUT manager's record of one effect runtime: the four uniform mirrors
// that tell the effect which LUT to apply, and the holder of the selected
// atlas texture. Attached to the runtime as private data from its init event
// to its destroy event.
//
// Meaning of the mirrors: source_atlas names the atlas image by its file-name
// hash (two unsigned halves, low first, as the effect declares it),
// atlas_index is the row of that atlas holding the selected LUT, tile_size
// and tile_amount say how a row is cut into tiles.
#pragma once

#include <cstdint>
#include <memory>

#include "host/host_api.hpp"
#include "lut_atlas_texture.hpp"
#include "managed_effect_variable.hpp"
#include "mosaik_names.hpp"

namespace luts {

struct runtime_data {
    rs::effect_runtime *runtime = nullptr;   // not owned

    // A mirror is written to the effect only once the preset read found its
    // uniform, and only while dirty.
    addon::managed_effect_variable<int32_t, 1> atlas_index{mosaik_uniform_atlas_index, {0}};
    addon::managed_effect_variable<uint32_t, 1> tile_size{mosaik_uniform_tile_size, {0}};
    addon::managed_effect_variable<uint32_t, 1> tile_amount{mosaik_uniform_tile_amount, {0}};
    addon::managed_effect_variable<uint32_t, 2> source_atlas{mosaik_uniform_source_atlas, {0, 0}};

    std::unique_ptr<lut_atlas_texture> atlas;

    uint64_t source_atlas_hash() const {
        return uint64_t(source_atlas.values[0]) | uint64_t(source_atlas.values[1]) << 32;
    }
    void set_source_atlas_hash(uint64_t hash) {
        source_atlas.values[0] = uint32_t(hash);
        source_atlas.values[1] = uint32_t(hash >> 32);
    }
};

// The record attached to `runtime`, or null.
runtime_data *find_runtime_data(const rs::effect_runtime *runtime);

// init_effect_runtime: creates the record with unfound, dirty mirrors and an empty texture
// holder on the runtime's device, and attaches it. Reads nothing from disk.
void init_runtime(rs::effect_runtime *runtime);

// destroy_effect_runtime: detaches the record and frees it with its holder, whose textures
// and views go back to the device.
void destroy_runtime(rs::effect_runtime *runtime);

// Writes the found, dirty mirrors (source_atlas, atlas_index, tile_size,
// tile_amount in this order) and a pending texture binding to the effect.
void push_uniforms(runtime_data &data);

// The per-frame work of frame_tick and reshade_begin_effects for the
// runtime's record, if any:
// release the textures that are old enough, then push what is dirty.
void frame_tick(rs::effect_runtime *runtime);
void begin_effects(rs::effect_runtime *runtime);

// The choice of a LUT (atlas entry, row) by the panel: a different atlas is
// selected and its hash and tile geometry go into the mirrors; the row always
// does. Every changed mirror is marked dirty.
void choose_lut(runtime_data &data, const lut_entry &entry, uint32_t row);

} // namespace luts
