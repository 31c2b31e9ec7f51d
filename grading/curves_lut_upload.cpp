#include "curves_lut_upload.hpp"

#include "host/host_api.hpp"
#include "preset_variable.hpp"

namespace grading {

namespace {

constexpr const char *lut_texture_name = "KelvanePlusCurvesLUTTex";

// One staging row for every runtime; handlers run on the render thread, and
// each upload rewrites it completely before handing it to the host.
alignas(16) uint8_t staging_buffer[curves_lut_bytes];

// The texture behind the variable has the lookup row's size and format, as
// far as the host tells (a texture without a binding cannot be checked).
bool fits_curves_lut(rs::effect_runtime *runtime, rs::effect_texture_variable texture) {
    rs::resource_view view{}, view_srgb{};
    runtime->get_texture_binding(texture, &view, &view_srgb);
    rs::device *device = runtime->get_device();
    if (!view || device == nullptr)
        return true;
    const rs::resource resource = device->get_resource_from_view(view);
    if (!resource)
        return true;
    const rs::resource_desc desc = device->get_resource_desc(resource);
    const rs::format format = desc.texture.format;
    return desc.texture.width == curves_lut_width && desc.texture.height == 1 &&
           (format == rs::format::r8g8b8a8_unorm || format == rs::format::r8g8b8a8_unorm_srgb ||
            format == rs::format::r8g8b8a8_typeless);
}

} // namespace

curves_lut_upload update_curves_lut(rs::effect_runtime *runtime, const tone_curves &curves, bool monochrome) {
    bake_curves_lut(curves, monochrome, staging_buffer);
    const rs::effect_texture_variable texture = runtime->find_texture_variable(kelvane_effect_file, lut_texture_name);
    if (!texture)
        return curves_lut_upload::no_texture;
    if (!fits_curves_lut(runtime, texture))
        return curves_lut_upload::wrong_texture;
    runtime->update_texture(texture, curves_lut_width, 1, staging_buffer);
    return curves_lut_upload::uploaded;
}

} // namespace grading
