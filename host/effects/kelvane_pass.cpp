// The grading companion effect's two techniques in the simulator:
//
//   Tarnwick_KelvanePlus           keeps a copy of the unprocessed frame in
//                                  KelvanePlusBackbufferClone (scaled to its
//                                  size), then applies the tone curves through
//                                  KelvanePlusCurvesLUTTex (monochrome by its
//                                  red byte when EXT_BW_ENABLE is set; skipped
//                                  while E_BYPASS_CURVES is set)
//   Tarnwick_KelvanePlusHistogram  from the frame as it is at that point:
//                                  the histogram into API_TEX_HISTOGRAM_TITLE,
//                                  and the scope picture the window's scope
//                                  mode asks for (EXT_SCOPE_MODE, or
//                                  EXT_SCOPE_MODE_MONOCHROME in monochrome
//                                  mode) into API_TEX_SCOPE_TITLE
//
// The other grading stages (white balance, exposure, split toning, ...) are
// not simulated: their uniforms are stored but change no pixel.
#include "effect_passes.hpp"
#include "kelvane_grading.hpp"
#include "kelvane_scopes.hpp"

#include <cstring>

namespace hostsim {
namespace {

bool uniform_set(const effect_pass_context &context, std::string_view name) {
    const std::vector<double> values = context.uniform(name);
    return !values.empty() && values[0] != 0.0;
}

rgba8_image as_rgba8(const pass_texture &texture) {
    return {texture.data, texture.width, texture.height, texture.row_pitch};
}

bool is_rgba8(const pass_texture &texture) {
    return texture && (texture.format == rs::format::r8g8b8a8_unorm || texture.format == rs::format::r8g8b8a8_unorm_srgb ||
                       texture.format == rs::format::r8g8b8a8_typeless);
}

void apply_grading(effect_pass_context &context) {
    const pass_texture frame = context.back_buffer();
    if (!is_rgba8(frame))
        return;
    if (const pass_texture clone = context.texture("KelvanePlusBackbufferClone"); is_rgba8(clone))
        kelvane_clone_frame(as_rgba8(frame), as_rgba8(clone));

    if (uniform_set(context, "E_BYPASS_CURVES"))
        return;
    const pass_texture lookup = context.texture("KelvanePlusCurvesLUTTex");
    if (!is_rgba8(lookup) || lookup.width != 256)
        return;
    kelvane_apply_curves(as_rgba8(frame), lookup.data, uniform_set(context, "EXT_BW_ENABLE"));
}

void write_histogram(effect_pass_context &context, const pass_texture &frame) {
    const pass_texture histogram = context.texture("API_TEX_HISTOGRAM_TITLE");
    if (!histogram || histogram.format != rs::format::r32g32b32a32_float || histogram.width != kelvane_histogram_bins)
        return;
    float bins[kelvane_histogram_floats];
    kelvane_histogram(as_rgba8(frame), bins);
    std::memcpy(histogram.data, bins, sizeof(bins));
}

void draw_scope(effect_pass_context &context, const pass_texture &frame) {
    const pass_texture scope = context.texture("API_TEX_SCOPE_TITLE");
    if (!is_rgba8(scope))
        return;
    const bool monochrome = uniform_set(context, "EXT_BW_ENABLE");
    const std::vector<double> mode = context.uniform(monochrome ? "EXT_SCOPE_MODE_MONOCHROME" : "EXT_SCOPE_MODE");
    const kelvane_scope picture = mode.empty() ? kelvane_scope::none : kelvane_scope_for_mode(monochrome, mode[0]);
    kelvane_draw_scope(as_rgba8(frame), picture, as_rgba8(scope));
}

void compute_scopes(effect_pass_context &context) {
    const pass_texture frame = context.back_buffer();
    if (!is_rgba8(frame))
        return;
    write_histogram(context, frame);
    draw_scope(context, frame);
}

const effect_pass_registrar grading_pass("Tarnwick_KelvanePlus", apply_grading);
const effect_pass_registrar scopes_pass("Tarnwick_KelvanePlusHistogram", compute_scopes);

} // namespace
} // namespace hostsim
