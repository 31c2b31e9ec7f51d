// Pixel work of the technique "Tarnwick_Mosaik": the atlas the LUT manager
// bound to the semantic TARN_MOSAIK, cut into rows and tiles by its uniforms,
// applied to the frame as a 3-D colour lookup (lut_apply.hpp).
#include "effect_passes.hpp"
#include "lut_apply.hpp"

#include <cmath>
#include <limits>

namespace hostsim {
namespace {

constexpr const char *atlas_semantic = "TARN_MOSAIK";
constexpr const char *own_atlas_texture = "MosaikAtlasTex";

// The first value of a uniform as an integer of the range [low, high], or
// nothing when the effect does not declare it or the value is out of range.
template <typename T>
bool read_integer(const effect_pass_context &context, const char *name, T &out) {
    const std::vector<double> values = context.uniform(name);
    if (values.empty() || !std::isfinite(values[0]) || values[0] < double(std::numeric_limits<T>::min()) ||
        values[0] > double(std::numeric_limits<T>::max()))
        return false;
    out = T(values[0]);
    return true;
}

bool is_packed_rgba8(const pass_texture &texture) {
    return texture && (texture.format == rs::format::r8g8b8a8_unorm || texture.format == rs::format::r8g8b8a8_unorm_srgb ||
                       texture.format == rs::format::r8g8b8a8_typeless) &&
           texture.row_pitch == texture.width * 4;
}

void apply_mosaik(effect_pass_context &context) {
    lut_selection selection;
    if (!read_integer(context, "MOSAIK_ATLAS_IDX", selection.atlas_index) ||
        !read_integer(context, "MOSAIK_ATLAS_TILE_SIZE", selection.tile_size) ||
        !read_integer(context, "MOSAIK_ATLAS_TILE_AMT", selection.tile_amount))
        return;

    const pass_texture atlas = context.bound_texture(atlas_semantic);
    // Nothing bound: a real effect would sample its own default texture; the
    // declared one here holds no pixels, so the frame is left as it is.
    if (!is_packed_rgba8(atlas) || atlas.data == context.texture(own_atlas_texture).data)
        return;
    pass_texture frame = context.back_buffer();
    if (!is_packed_rgba8(frame))
        return;
    apply_lut({frame.data, int32_t(frame.width), int32_t(frame.height)},
              {atlas.data, int32_t(atlas.width), int32_t(atlas.height)}, selection);
}

const effect_pass_registrar mosaik_pass("Tarnwick_Mosaik", apply_mosaik);

} // namespace
} // namespace hostsim
