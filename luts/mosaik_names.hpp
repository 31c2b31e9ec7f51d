// Names shared with the companion effect: its file, technique, uniforms and
// the semantic its atlas texture is bound to.
#pragma once

namespace luts {

inline constexpr const char *mosaik_effect_file = "Tarnwick_MOSAIK.fx";
inline constexpr const char *mosaik_technique = "Tarnwick_Mosaik";
inline constexpr const char *mosaik_texture_semantic = "TARN_MOSAIK";

inline constexpr const char *mosaik_uniform_atlas_index = "MOSAIK_ATLAS_IDX";
inline constexpr const char *mosaik_uniform_tile_size = "MOSAIK_ATLAS_TILE_SIZE";
inline constexpr const char *mosaik_uniform_tile_amount = "MOSAIK_ATLAS_TILE_AMT";
inline constexpr const char *mosaik_uniform_source_atlas = "MOSAIK_SOURCE_ATLAS";

// Host configuration of the favourites.
inline constexpr const char *mosaik_config_section = "MOSAIK";
inline constexpr const char *mosaik_config_favorites_key = "Favorites";

} // namespace luts
