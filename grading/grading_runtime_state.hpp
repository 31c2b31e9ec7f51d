// Per-runtime record of the grading plug-in: every value it mirrors into the
// companion effect (30 scalars, 8 hue bands, 4 tone curves), the histogram
// read-back, and the passes that move those values between the mirrors and
// the effect. Created at init_effect_runtime, attached to the runtime as
// private data, destroyed at destroy_effect_runtime.
//
// Frame flow (render thread):
//   begin-effects   write_all_to_runtime: push dirty mirrors, rebuild the
//                   curves lookup texture when a curve or the monochrome
//                   switch changed, auto-save the preset if the host wants it
//   finish-effects  histogram_readback->update
//   reload / preset read_all_from_runtime (+ refresh_curves_lut)
//
// The window edits the mirrors and marks them dirty; it never pushes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cpu_readback_resource.hpp"
#include "spline_mirror.hpp"
#include "preset_variable.hpp"

namespace grading {

// A scalar variable that appends itself to the record's registry when it is
// constructed, so member order is registry order (and so the order of every
// read and push pass).
template <typename T>
class registered_variable final : public kelvane_variable<T, 1> {
public:
    registered_variable(std::vector<preset_mapped *> &registry, const char *name, T initial)
        : kelvane_variable<T, 1>(name, {initial}) {
        registry.push_back(this);
    }
};

struct grading_runtime_state {
    static constexpr size_t scalar_count = 30;
    static constexpr size_t band_count = 8;

    // Builds the mirrors with their defaults, pulls whatever the effect
    // already holds, and creates the histogram read-back on the runtime's
    // device. Throws only when out of memory.
    explicit grading_runtime_state(rs::effect_runtime *runtime);
    grading_runtime_state(const grading_runtime_state &) = delete;
    grading_runtime_state &operator=(const grading_runtime_state &) = delete;

    // Pulls every mirror from the effect: registry, bands, then the curves
    // RGB, R, G, B. Never clears a dirty flag; re-read curves are dirty.
    void read_all_from_runtime();
    // The begin-effects pass; see the definition.
    void write_all_to_runtime();
    // Bakes the four curves into the lookup texture and uploads it.
    void refresh_curves_lut();
    // Every registry entry, band and curve back to its default, all dirty.
    void reset_all_to_default();

    // EXT_CURVES_MODE as a channel index: 0 red, 1 green, 2 blue, 3 master.
    // A preset may hold any integer; values outside 0 … 3 select the master.
    int curves_channel() const;
    // The curve edited and shown for curves_channel().
    spline_mirror &selected_curve();

    rs::effect_runtime *runtime;   // not owned
    bool curves_lut_refused_logged = false;   // said once until an upload succeeds
    std::unique_ptr<cpu_readback_resource> histogram_readback;
    std::vector<preset_mapped *> registry;   // the 30 scalars, not owned

    spline_mirror curve_rgb{"RGB", 0.0f, 0.0f, 1.0f, 1.0f, false};
    spline_mirror curve_r{"R", 0.0f, 0.0f, 1.0f, 1.0f, false};
    spline_mirror curve_g{"G", 0.0f, 0.0f, 1.0f, 1.0f, false};
    spline_mirror curve_b{"B", 0.0f, 0.0f, 1.0f, 1.0f, false};

    // Read by the plug-in itself: the lookup-texture mode, which curves are
    // pushed, which scope list applies.
    registered_variable<bool> bw_enable{registry, "EXT_BW_ENABLE", false};
    registered_variable<int32_t> scope_mode{registry, "EXT_SCOPE_MODE", 1};
    registered_variable<int32_t> scope_mode_monochrome{registry, "EXT_SCOPE_MODE_MONOCHROME", 0};
    registered_variable<int32_t> curves_mode{registry, "EXT_CURVES_MODE", 3};
    registered_variable<bool> bypass_whitebalance{registry, "E_BYPASS_WHITEBALANCE", false};
    registered_variable<bool> bypass_exposure{registry, "E_BYPASS_EXPOSURE", false};
    registered_variable<bool> bypass_hdr{registry, "E_BYPASS_HDR", false};
    registered_variable<bool> bypass_curves{registry, "E_BYPASS_CURVES", false};
    registered_variable<bool> bypass_splittone{registry, "E_BYPASS_SPLITTONE", false};
    registered_variable<bool> bypass_colorista{registry, "E_BYPASS_COLORISTA", false};
    registered_variable<float> temperature{registry, "E_TEMP", 6500.0f};   // kelvin
    registered_variable<float> tint{registry, "E_TINT", 0.0f};
    registered_variable<float> exposure{registry, "E_EXPOSURE", 0.0f};
    registered_variable<float> contrast{registry, "E_CONTRAST", 0.0f};
    registered_variable<float> gamma{registry, "E_GAMMA", 0.0f};
    registered_variable<float> filmic_gamma{registry, "E_FILMICGAMMA", 0.0f};
    registered_variable<float> saturation{registry, "E_SATURATION", 0.0f};
    registered_variable<float> vibrance{registry, "E_VIBRANCE", 0.0f};
    registered_variable<float> shadows{registry, "E_SHADOWS", 0.0f};
    registered_variable<float> darks{registry, "E_DARKS", 0.0f};
    registered_variable<float> lights{registry, "E_LIGHTS", 0.0f};
    registered_variable<float> highlights{registry, "E_HIGHLIGHTS", 0.0f};
    // Split toning: hue as a fraction of a turn, saturation 0 … 1.
    registered_variable<float> shadows_hue{registry, "E_SHADOWS_HUE", 0.0f};
    registered_variable<float> midtones_hue{registry, "E_MIDTONES_HUE", 0.0f};
    registered_variable<float> highlights_hue{registry, "E_HIGHLIGHTS_HUE", 0.0f};
    registered_variable<float> shadows_sat{registry, "E_SHADOWS_SAT", 0.0f};
    registered_variable<float> midtones_sat{registry, "E_MIDTONES_SAT", 0.0f};
    registered_variable<float> highlights_sat{registry, "E_HIGHLIGHTS_SAT", 0.0f};

    // Hue bands (hue, saturation shift, lightness shift); not in the registry.
    std::array<ColoristaVariable, band_count> colorista_bands{{
        {"E_COLORISTA_HSL_RED_V2", {0.0f, 0.0f, 0.0f}},
        {"E_COLORISTA_HSL_ORANGE_V2", {1.0f / 12.0f, 0.0f, 0.0f}},
        {"E_COLORISTA_HSL_YELLOW_V2", {1.0f / 6.0f, 0.0f, 0.0f}},
        {"E_COLORISTA_HSL_GREEN_V2", {1.0f / 3.0f, 0.0f, 0.0f}},
        {"E_COLORISTA_HSL_CYAN_V2", {1.0f / 2.0f, 0.0f, 0.0f}},
        {"E_COLORISTA_HSL_BLUE_V2", {2.0f / 3.0f, 0.0f, 0.0f}},
        {"E_COLORISTA_HSL_PURPLE_V2", {3.0f / 4.0f, 0.0f, 0.0f}},
        {"E_COLORISTA_HSL_MAGENTA_V2", {5.0f / 6.0f, 0.0f, 0.0f}},
    }};

    // Monochrome colour prefilter.
    registered_variable<float> bw_pre_hue{registry, "E_BW_PRE_HUE", 0.0f};
    registered_variable<float> bw_pre_sat{registry, "E_BW_PRE_SAT", 0.0f};
};

} // namespace grading
