/*
 * Draws the three collapsible sections shown in monochrome mode: the colour prefilter picker, the
 * exposure and HDR tweaks, and the greyscale tone curve. The tweaks and the tone curve each stand
 * under a sub-heading with its own bypass toggle. A section's body is drawn only when
 * begin_section returns true for it.
 */
#include "sections.hpp"

#include "histogram_outline.hpp"
#include "parameter_rows.hpp"
#include "colour_wheels.hpp"
#include "section_heading.hpp"
#include "tone_curve_box.hpp"

namespace grading {
namespace {

void draw_colour_response(const window_frame &frame) {
    const section_extent extent = measure_section();
    ImGui::TextUnformatted("Color Prefilter", nullptr);
    ImGui::Separator();
    ImGui::NewLine();
    // The picker is sized from the section width measured just above.
    draw_colour_filter_picker(frame, extent.width);
    ImGui::NewLine();
    ImGui::Spacing();
}

void draw_tweaks(const window_frame &frame) {
    grading_runtime_state &state = frame.state;
    const section_extent extent = measure_section();
    // Each group of rows follows the sub-heading whose bypass variable governs it.
    draw_sub_heading(frame, extent, "Exposure", state.bypass_exposure, "Exposure Bypass");
    draw_parameter_rows(frame, monochrome_exposure_rows);
    draw_sub_heading(frame, extent, "High Dynamic Range", state.bypass_hdr, "HDR Bypass");
    draw_parameter_rows(frame, dynamic_range_rows);
    ImGui::Spacing();
}

void draw_tone_curve(const window_frame &frame) {
    const section_extent extent = measure_section();
    draw_sub_heading(frame, extent, "Tone Curve", frame.state.bypass_curves, "Curves Bypass");
    // The curve box shows the luma histogram and edits the curve_rgb variable.
    draw_tone_curve_box(frame, extent, {"Curves Greyscale", histogram_luma_channel, false, frame.state.curve_rgb});
}

} // namespace

void draw_monochrome_sections(const window_frame &frame) {
    if (begin_section("Color Response"))
        draw_colour_response(frame);
    if (begin_section("Tweaks"))
        draw_tweaks(frame);
    if (begin_section("Tone Curve"))
        draw_tone_curve(frame);
}

} // namespace grading
