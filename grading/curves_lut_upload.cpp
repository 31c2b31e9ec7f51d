#include "curves_lut_upload.hpp"

#include "host/host_api.hpp"
#include "preset_variable.hpp"

namespace grading {

using namespace addon;
namespace {

constexpr const char *lut_texture_name = "KelvanePlusCurvesLUTTex";

// One staging row for every runtime; handlers run on the render thread, and
// each upload rewrites it completely before handing it to the host.
alignas(16) uint8_t staging_buffer[curves_lut_bytes];

} // namespace

bool update_curves_lut(rs::effect_runtime *runtime, const tone_curves &curves, bool monochrome) {
    bake_curves_lut(curves, monochrome, staging_buffer);
    const rs::effect_texture_variable texture = runtime->find_texture_variable(kelvane_effect_file, lut_texture_name);
    if (!texture)
        return false;
    runtime->update_texture(texture, curves_lut_width, 1, staging_buffer);
    return true;
}

} // namespace grading
