// The grading companion effect's two techniques in the simulator:
//
//   Tarnwick_KelvanePlus           keeps a copy of the unprocessed frame in
//                                  KelvanePlusBackbufferClone, then applies the
//                                  tone curves through KelvanePlusCurvesLUTTex
//                                  (monochrome by its red byte when
//                                  EXT_BW_ENABLE is set; skipped while
//                                  E_BYPASS_CURVES is set)
//   Tarnwick_KelvanePlusHistogram  writes the histogram of the frame as it is
//                                  at that point into API_TEX_HISTOGRAM_TITLE
//
// The other grading stages (white balance, exposure, split toning, ...) are
// not simulated: their uniforms are stored but change no pixel.
#include "effect_passes.hpp"
#include "kelvane_grading.hpp"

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

void copy_frame(const pass_texture &frame, const pass_texture &clone) {
    if (!is_rgba8(clone) || clone.width != frame.width || clone.height != frame.height)
        return;
    for (uint32_t y = 0; y < frame.height; ++y)
        std::memcpy(clone.data + size_t(y) * clone.row_pitch, frame.data + size_t(y) * frame.row_pitch,
                    size_t(frame.width) * 4);
}

void apply_grading(effect_pass_context &context) {
    const pass_texture frame = context.back_buffer();
    if (!is_rgba8(frame))
        return;
    copy_frame(frame, context.texture("KelvanePlusBackbufferClone"));

    if (uniform_set(context, "E_BYPASS_CURVES"))
        return;
    const pass_texture lookup = context.texture("KelvanePlusCurvesLUTTex");
    if (!is_rgba8(lookup) || lookup.width != 256)
        return;
    kelvane_apply_curves(as_rgba8(frame), lookup.data, uniform_set(context, "EXT_BW_ENABLE"));
}

void compute_histogram(effect_pass_context &context) {
    const pass_texture frame = context.back_buffer();
    const pass_texture histogram = context.texture("API_TEX_HISTOGRAM_TITLE");
    if (!is_rgba8(frame) || !histogram || histogram.format != rs::format::r32g32b32a32_float ||
        histogram.width != kelvane_histogram_bins)
        return;
    float bins[kelvane_histogram_floats];
    kelvane_histogram(as_rgba8(frame), bins);
    std::memcpy(histogram.data, bins, sizeof(bins));
}

const effect_pass_registrar grading_pass("Tarnwick_KelvanePlus", apply_grading);
const effect_pass_registrar histogram_pass("Tarnwick_KelvanePlusHistogram", compute_histogram);

} // namespace
} // namespace hostsim
