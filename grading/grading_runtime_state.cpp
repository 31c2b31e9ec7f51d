#include "grading_runtime_state.hpp"

#include "assertion.hpp"
#include "config_bool.hpp"
#include "curves_lut_upload.hpp"
#include "log.hpp"

namespace grading {

using namespace addon;

namespace {

constexpr const char *histogram_texture_name = "API_TEX_HISTOGRAM_TITLE";
constexpr uint32_t histogram_bins = 256;

constexpr int master_channel = 3;

} // namespace

grading_runtime_state::grading_runtime_state(rs::effect_runtime *runtime) : runtime(runtime) {
    ADDON_ASSERT(registry.size() == scalar_count, "every scalar joined the registry");
    read_all_from_runtime();

    // 256 texels of four histograms (red, green, blue, luma), one per channel.
    const rs::resource_desc histogram_desc(histogram_bins, 1, 1, 1, rs::format::r32g32b32a32_float, 1,
                                           rs::memory_heap::gpu_to_cpu,
                                           rs::resource_usage::copy_dest | rs::resource_usage::copy_source);
    histogram_readback = std::make_unique<cpu_readback_resource>(runtime->get_device(), histogram_desc,
                                                                 histogram_texture_name);
    log_info("initialization completed");
}

void grading_runtime_state::read_all_from_runtime() {
    log_info("reading effect variables...");
    for (preset_mapped *variable : registry)
        variable->read_from_runtime(runtime);
    for (ColoristaVariable &band : colorista_bands)
        band.read_from_runtime(runtime);
    for (spline_mirror *curve : {&curve_rgb, &curve_r, &curve_g, &curve_b})
        curve->read_from_runtime(runtime);

    // The stored value is kept as it is (it is the user's preset); only its
    // use as an index is bounded.
    const int32_t mode = curves_mode.values[0];
    if (mode < 0 || mode > master_channel)
        log_warning("EXT_CURVES_MODE {} is outside 0 to 3; the master curve is shown", mode);
}

void grading_runtime_state::write_all_to_runtime() {
    // The monochrome switch changes how the lookup texture is baked. It
    // counts only when this pass wrote it: a switch the effect does not hold
    // (never found, or gone since a reload) stays dirty and would otherwise
    // rebuild the texture and request a preset save in every frame.
    const bool bw_pending = bw_enable.dirty;

    // Every mirror is pushed; no short circuit.
    bool changed = false;
    for (preset_mapped *variable : registry)
        changed |= variable->write_to_runtime(runtime);
    const bool bw_changed = bw_pending && !bw_enable.dirty;
    for (ColoristaVariable &band : colorista_bands)
        changed |= band.write_to_runtime(runtime);

    // In monochrome mode only the master curve reaches the effect; the
    // channel curves keep their edits (and dirty flags) until colour mode.
    bool curves_changed = bw_changed;
    curves_changed |= curve_rgb.write_to_runtime(runtime);
    if (!bw_enable.values[0]) {
        curves_changed |= curve_r.write_to_runtime(runtime);
        curves_changed |= curve_g.write_to_runtime(runtime);
        curves_changed |= curve_b.write_to_runtime(runtime);
    }
    if (curves_changed) {
        changed = true;
        refresh_curves_lut();
    }

    bool auto_save = false;
    if (changed && get_config_bool(runtime, "OVERLAY", "AutoSavePreset", auto_save) && auto_save)
        runtime->save_current_preset();
}

void grading_runtime_state::refresh_curves_lut() {
    const tone_curves curves{curve_rgb.spline, curve_r.spline, curve_g.spline, curve_b.spline};
    switch (update_curves_lut(runtime, curves, bw_enable.values[0])) {
    case curves_lut_upload::uploaded:
        // A fixed text needs no formatting, so a curve drag allocates nothing.
        log_message(rs::log_level::info, "updating LUTs...");
        curves_lut_refused_logged = false;
        break;
    case curves_lut_upload::wrong_texture:
        if (!curves_lut_refused_logged)
            log_warning("KelvanePlusCurvesLUTTex is not a 256 x 1 RGBA8 texture; the curves are not uploaded");
        curves_lut_refused_logged = true;
        break;
    case curves_lut_upload::no_texture:
        break;
    }
}

void grading_runtime_state::reset_all_to_default() {
    for (preset_mapped *variable : registry)
        variable->reset_to_default();
    for (ColoristaVariable &band : colorista_bands)
        band.reset_to_default();
    for (spline_mirror *curve : {&curve_rgb, &curve_r, &curve_g, &curve_b})
        curve->reset_to_default();
}

int grading_runtime_state::curves_channel() const {
    const int32_t mode = curves_mode.values[0];
    return mode >= 0 && mode <= master_channel ? mode : master_channel;
}

spline_mirror &grading_runtime_state::selected_curve() {
    switch (curves_channel()) {
    case 0:  return curve_r;
    case 1:  return curve_g;
    case 2:  return curve_b;
    default: return curve_rgb;
    }
}

} // namespace grading
