#include "lut_persistence.hpp"

#include <mutex>

#include "host_exports.hpp"
#include "log.hpp"
#include "lut_log.hpp"

namespace luts {

using namespace addon;

void read_preset(runtime_data &data, const lut_library &library) {
    log_info("Reading preset...");
    rs::effect_runtime *runtime = data.runtime;
    data.source_atlas.pull_by_name(runtime, mosaik_effect_file);
    data.atlas_index.pull_by_name(runtime, mosaik_effect_file);
    data.tile_size.pull_by_name(runtime, mosaik_effect_file);
    data.tile_amount.pull_by_name(runtime, mosaik_effect_file);

    const uint64_t hash = data.source_atlas_hash();
    const lut_entry *found = nullptr;
    for (const auto &entry : library) {
        if (entry && entry->hash == hash) {
            found = entry.get();
            break;
        }
    }
    if (found == nullptr || data.atlas == nullptr) {
        log_info("Preset specifies unknown LUT, defaulting to neutral.");
        return;
    }
    // The geometry comes from the library, not from the preset: the image
    // may have been replaced since the preset was saved.
    data.atlas->select_atlas(*found);
    data.tile_size.values[0] = uint32_t(data.atlas->current.metadata.tile_size);
    data.tile_amount.values[0] = uint32_t(data.atlas->current.metadata.tile_amount);
    data.tile_size.dirty = true;
    data.tile_amount.dirty = true;
    log_info("LUT specified in preset found.");
}

void preset_changed(rs::effect_runtime *runtime) {
    runtime_data *data = find_runtime_data(runtime);
    if (data == nullptr)
        return;
    lut_manager_state &state = lut_manager();
    std::lock_guard lock(state.library_lock);
    read_preset(*data, state.library);
    push_uniforms(*data);
}

void read_favorites(lut_manager_state &state) {
    // Read whole, whatever its length: a value cut at the buffer's size would
    // lose favourites at the next save. The first read offers room for a long
    // list, so most reads take one call.
    constexpr size_t favorites_read_buffer_size = 6144;
    const std::optional<std::string> text =
        get_config_string(nullptr, mosaik_config_section, mosaik_config_favorites_key, favorites_read_buffer_size);
    if (!text) {
        log_info("No favorites found.");
        return;
    }
    log_info("Reading favorites...");
    state.favorites.clear();
    if (text->empty())
        return;
    lut_messages messages;
    const std::vector<favorite_pair> pairs = parse_favorites_text(*text, messages);
    log_lut_messages(messages);
    state.favorites = resolve_favorites(pairs, state.library);
}

void save_favorites(lut_manager_state &state) {
    log_info("Saving favorites...");
    set_config_value(nullptr, mosaik_config_section, mosaik_config_favorites_key,
                     favorites_text(state.favorites).c_str());
    log_info("Saved favorites.");
}

} // namespace luts
