/*
 * Keeps one runtime_data per effect runtime as that runtime's private data. init_runtime creates
 * and attaches it, the event handlers look it up under the same identifier, and destroy_runtime
 * detaches and frees it. push_uniforms is the only step that writes the mirrors and the texture
 * binding to the effect; choose_lut only changes mirrors and marks them dirty.
 */
#include "runtime_data.hpp"

#include "log.hpp"
#include "private_data.hpp"

namespace luts {

using namespace addon;

// The runtime record hangs off its effect runtime under this identifier.
constexpr rs::private_data_id lut_private_data_id = private_data_id_from("{6666C296-F7EE-11ED-B67E-0242AC120002}");

runtime_data *find_runtime_data(const rs::effect_runtime *runtime) {
    return runtime != nullptr ? get_private_record<runtime_data>(runtime, lut_private_data_id) : nullptr;
}

void init_runtime(rs::effect_runtime *runtime) {
    auto data = std::make_unique<runtime_data>();
    // Attached while the unique_ptr still owns it and released only afterwards; from here on the
    // record belongs to the private data and is freed by destroy_runtime.
    set_private_record(runtime, lut_private_data_id, data.get());
    runtime_data *record = data.release();
    record->runtime = runtime;
    log_info("Initializing...");
    // Textures are made only when a LUT is selected.
    record->atlas = std::make_unique<lut_atlas_texture>(runtime->get_device(), mosaik_texture_semantic);
    log_info("Initialized.");
}

void destroy_runtime(rs::effect_runtime *runtime) {
    runtime_data *data = find_runtime_data(runtime);
    if (data == nullptr)
        return;
    // Detached before the delete, so no later lookup can return the freed record.
    clear_private_record(runtime, lut_private_data_id);
    delete data;
}

void push_uniforms(runtime_data &data) {
    rs::effect_runtime *runtime = data.runtime;
    data.source_atlas.push_by_name(runtime, mosaik_effect_file);
    data.atlas_index.push_by_name(runtime, mosaik_effect_file);
    data.tile_size.push_by_name(runtime, mosaik_effect_file);
    data.tile_amount.push_by_name(runtime, mosaik_effect_file);

    lut_atlas_texture *atlas = data.atlas.get();
    if (atlas != nullptr && atlas->bindings_dirty) {
        // The same view is passed for both views the call takes.
        runtime->update_texture_bindings(atlas->semantic.c_str(), atlas->view, atlas->view);
        // Cleared only after the call, so the null view of an empty holder is also bound once.
        atlas->bindings_dirty = false;
    }
}

void frame_tick(rs::effect_runtime *runtime) {
    runtime_data *data = find_runtime_data(runtime);
    if (data != nullptr && data->atlas != nullptr)
        data->atlas->release_tick();
}

void begin_effects(rs::effect_runtime *runtime) {
    if (runtime_data *data = find_runtime_data(runtime))
        push_uniforms(*data);
}

void choose_lut(runtime_data &data, const lut_entry &entry, uint32_t row) {
    lut_atlas_texture &atlas = *data.atlas;
    // Choosing another row of the loaded atlas skips the selection, which would queue and upload
    // the texture again, and only moves atlas_index.
    if (atlas.current.hash != entry.hash) {
        atlas.select_atlas(entry);
        data.set_source_atlas_hash(entry.hash);
        // Taken from the selected entry's metadata, so a line such as Film.png,2,32,32 gives
        // tile_size 32 and tile_amount 32.
        data.tile_size.values[0] = uint32_t(atlas.current.metadata.tile_size);
        data.tile_amount.values[0] = uint32_t(atlas.current.metadata.tile_amount);
        data.source_atlas.dirty = true;
        data.tile_size.dirty = true;
        data.tile_amount.dirty = true;
    }
    // Rows are stored unsigned in favourites; the effect reads a signed row.
    data.atlas_index.values[0] = int32_t(row);
    data.atlas_index.dirty = true;
}

} // namespace luts
