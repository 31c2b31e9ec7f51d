/*
 * Lays out the colour-mode sections; each collapsible body is drawn only when begin_section
 * reports it open. Each sub-heading carries its stage's bypass toggle above the rows that the
 * stage's uniforms feed. The tone-curve heading and the hue-band heading take their text from the
 * same state that picks what the box below them edits.
 */
#include "sections.hpp"

#include "colour_tables.hpp"
#include "hue_band_state.hpp"
#include "parameter_rows.hpp"
#include "colour_wheels.hpp"
#include "section_heading.hpp"
#include "tone_curve_box.hpp"

#include <algorithm>
#include <array>

namespace grading {
namespace {

constexpr float hue_band_wheel_share = 0.8f;   // of the section's width
constexpr float hue_band_wheel_largest_in_font_sizes = 40.0f;

// Indexed by curve channel: 0 red, 1 green, 2 blue, 3 master, matching the colours the curve
// editor draws.
constexpr std::array<const char *, 4> curve_headings{
    "Tone Curve: Red", "Tone Curve: Green", "Tone Curve: Blue", "Tone Curve: RGB"};

void draw_tweaks(const window_frame &frame) {
    grading_runtime_state &state = frame.state;
    // Measured once and shared, so every sub-heading of the section uses the same extent.
    const section_extent extent = measure_section();
    draw_sub_heading(frame, extent, "White Balance", state.bypass_whitebalance, "White Balance Bypass");
    draw_parameter_rows(frame, white_balance_rows);
    draw_sub_heading(frame, extent, "Exposure", state.bypass_exposure, "Exposure Bypass");
    draw_parameter_rows(frame, colour_exposure_rows);
    draw_sub_heading(frame, extent, "High Dynamic Range", state.bypass_hdr, "HDR Bypass");
    draw_parameter_rows(frame, dynamic_range_rows);
    ImGui::Spacing();
}

void draw_tone_curve(const window_frame &frame) {
    // A preset may hold any curve mode; the bounded channel picks the master
    // curve for values outside 0 … 3.
    const int channel = frame.state.curves_channel();
    const section_extent extent = measure_section();
    draw_sub_heading(frame, extent, curve_headings[size_t(channel)], frame.state.bypass_curves, "Curves Bypass");
    draw_tone_curve_box(frame, extent, {"Curves RGB", channel, true, frame.state.selected_curve()});
}

void draw_colour_correction(const window_frame &frame) {
    grading_runtime_state &state = frame.state;
    const section_extent extent = measure_section();
    draw_sub_heading(frame, extent, "Split Toning", state.bypass_splittone, "Split Toning Bypass");
    draw_split_toning_table(frame);

    ImGui::NewLine();
    // The heading follows the wheel's current mode, which is kept outside the runtime record.
    const char *band_heading = hue_band_wheel_state().saturation_mode ? "Hue vs. Saturation" : "Hue vs. Luma";
    draw_sub_heading(frame, extent, band_heading, state.bypass_colorista, "Colorista Bypass");
    // The wheel's side is the smaller of 80 % of the section and 40 font sizes, and never
    // negative. A 300-pixel section at font size 13 gives min(240, 520) = 240, and the next line
    // then centres the wheel 30 pixels in.
    const float wheel_side = std::max(0.0f, std::min(hue_band_wheel_share * extent.width,
                                                     hue_band_wheel_largest_in_font_sizes * frame.font_size));
    ImGui::SetCursorPosX(extent.left + (extent.width - wheel_side) * 0.5f);
    draw_hue_band_wheel(frame.runtime, "colorista", wheel_side, state.colorista_bands, frame.hue_wheels_view);
    draw_hue_band_table(frame);
    ImGui::Spacing();
}

} // namespace

void draw_colour_sections(const window_frame &frame) {
    if (begin_section("Tweaks"))
        draw_tweaks(frame);
    if (begin_section("Tone Curve"))
        draw_tone_curve(frame);
    if (begin_section("Color Correction"))
        draw_colour_correction(frame);
}

} // namespace grading
