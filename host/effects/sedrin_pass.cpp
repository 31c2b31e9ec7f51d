// Pixel work of the technique "Tarnwick_SedrinDOF" (Tarnwick_SEDRIN_DOF.fx):
// the frame stacker of the depth-of-field plug-in (sedrin_stack.hpp).
//
// Per frame, by the session state the plug-in mirrors into the effect:
//   idle, setup        the frame passes unchanged; the stack is emptied, so
//                      every session starts on an empty stack
//   rendering, paused  a frame whose blend flag is set is shifted by the
//                      parallax of its sample's camera step at the focus plane
//                      and added with its blend weight; then, like
//   finished           the normalised stack replaces the frame
// A rendering state that follows idle or finished without a setup frame in
// between (a state set by hand) starts on an empty stack too.
//
// The effect reads its uniforms under its own names; the plug-in finds them
// by their "source" annotations.
#include "effect_passes.hpp"
#include "sedrin_stack.hpp"

#include <cstring>

namespace hostsim {
namespace {

enum session_state : int { idle = 0, setup = 1, rendering = 2, paused = 3, finished = 4 };

// The 1 x 1 float texture that carries state from frame to frame: the
// previous session state, the total weight stacked, whether the stack holds
// anything.
struct carried_state {
    float previous_state, total_weight, stack_used, unused;
};

float value(const effect_pass_context &context, const char *name, float fallback, size_t index = 0) {
    const std::vector<double> values = context.uniform(name);
    return values.size() > index ? float(values[index]) : fallback;
}

bool flag(const effect_pass_context &context, const char *name) {
    return value(context, name, 0) != 0;
}

lens_settings read_lens(const effect_pass_context &context) {
    lens_settings lens;
    lens.blur_radius = value(context, "SedrinBlurRadius", 1);
    lens.anamorph_ratio = value(context, "SedrinAspectRatio", 1);
    lens.focus_delta_ratio = value(context, "SedrinFocusDelta", 0);
    lens.fov_radians = value(context, "SedrinFieldOfView", 0);
    lens.bokeh_intensity = value(context, "SedrinBokehIntensity", 0);
    lens.bokeh_gamma = value(context, "SedrinBokehGamma", 1);
    lens.bokeh_color_intensity = value(context, "SedrinBokehColor", 1);
    lens.ca_enabled = flag(context, "SedrinChromaticOn");
    lens.ca_type = int(value(context, "SedrinChromaticType", 0));
    lens.ca_strength = value(context, "SedrinChromaticStrength", 0);
    lens.astigmatism_enabled = flag(context, "SedrinAstigmatismOn");
    lens.astigmatism_strength = value(context, "SedrinAstigmatismStrength", 0);
    lens.cateye_enabled = flag(context, "SedrinCatEyeOn");
    lens.cateye_radius = value(context, "SedrinCatEyeRadius", 1);
    lens.cateye_start = value(context, "SedrinCatEyeOnset", 0.3f);
    lens.cateye_strength = value(context, "SedrinCatEyeStrength", 0.7f);
    lens.cateye_no_vignetting = flag(context, "SedrinCatEyeNoDarkening");
    lens.sphabb_enabled = flag(context, "SedrinSphericalOn");
    lens.sphabb_curve = value(context, "SedrinSphericalCurve", 1);
    lens.sphabb_strength = value(context, "SedrinSphericalStrength", 0);
    return lens;
}

bool is_rgba8(const pass_texture &texture) {
    return texture && texture.row_pitch == texture.width * 4 &&
           (texture.format == rs::format::r8g8b8a8_unorm || texture.format == rs::format::r8g8b8a8_unorm_srgb ||
            texture.format == rs::format::r8g8b8a8_typeless);
}

bool has_format(const pass_texture &texture, rs::format format, uint32_t width, uint32_t height) {
    return texture && texture.format == format && texture.width == width && texture.height == height &&
           texture.row_pitch == width * rs::format_texel_size(format);
}

void apply_sedrin(effect_pass_context &context) {
    const pass_texture frame = context.back_buffer();
    const pass_texture stack_texture = context.texture("SedrinStackTex");
    const pass_texture carried_texture = context.texture("SedrinCarriedTex");
    // Without its textures (or with a frame of another size) the effect does
    // nothing, as a shader whose resources failed would.
    if (!is_rgba8(frame) || !has_format(stack_texture, rs::format::r16g16b16a16_unorm, frame.width, frame.height) ||
        !has_format(carried_texture, rs::format::r32g32b32a32_float, 1, 1))
        return;
    uint16_t *stack = reinterpret_cast<uint16_t *>(stack_texture.data);
    carried_state carried;
    std::memcpy(&carried, carried_texture.data, sizeof(carried));

    const int state = int(value(context, "SedrinState", idle));
    const int previous = int(carried.previous_state);
    const bool stacking = state == rendering || state == paused;
    const bool starts_afresh = state == setup || state == idle ||
                               (stacking && previous != rendering && previous != paused);
    if (starts_afresh && carried.stack_used != 0) {
        clear_stack(stack, size_t(frame.width) * frame.height);
        carried.total_weight = 0;
        carried.stack_used = 0;
    }

    const frame_view view{frame.data, frame.width, frame.height};
    const lens_settings lens = read_lens(context);
    const stack_sample sample{value(context, "SedrinSampleOffset", 0, 0), value(context, "SedrinSampleOffset", 0, 1),
                              value(context, "SedrinBlendWeight", 0)};
    const float share = stack_share(sample.weight, carried.total_weight);
    if (stacking && flag(context, "SedrinBlendThis") && share > 0) {
        stack_and_show(stack, view, lens, sample, share);
        carried.total_weight += sample.weight;
        carried.stack_used = 1;
    } else if ((stacking || state == finished) && carried.total_weight > 0) {
        // Until a frame is stacked there is nothing to show: the frame passes.
        show_stack(stack, view, lens);
    }

    carried.previous_state = float(state);
    std::memcpy(carried_texture.data, &carried, sizeof(carried));
}

const effect_pass_registrar sedrin_pass("Tarnwick_SedrinDOF", apply_sedrin);

} // namespace
} // namespace hostsim
