// The parameter rows of the grading window, grouped by the sub-heading they
// stand under. Both modes draw the exposure and HDR groups (monochrome without
// the colour rows).
#pragma once

#include "parameter_row.hpp"

#include <array>

namespace grading {

// Shared by every offset row, which shows three decimals.
inline constexpr const char *unit_format = "%.3f";
// Offsets in -1 … 1, one hundredth per drag step.
constexpr parameter_definition offset_row(const char *label, registered_variable<float> grading_runtime_state::*variable) {
    // For example, Tint runs from −1 to 1, moves 0.01 per drag step and 0.02 per Shift+wheel step.
    return {label, variable, -1.0f, 1.0f, 0.01f, unit_format};
}

// Temperature has its own range, 2000 to 11000 K, moving 10 K per drag step and 20 K per wheel
// step.
inline constexpr std::array<parameter_definition, 2> white_balance_rows{{
    {"Temperature", &grading_runtime_state::temperature, 2000.0f, 11000.0f, 10.0f, "%.0f K"},
    offset_row("Tint", &grading_runtime_state::tint),
}};
inline constexpr std::array<parameter_definition, 6> colour_exposure_rows{{
    offset_row("Exposure", &grading_runtime_state::exposure),
    offset_row("Contrast", &grading_runtime_state::contrast),
    offset_row("Gamma", &grading_runtime_state::gamma),
    offset_row("Filmic Gamma", &grading_runtime_state::filmic_gamma),
    offset_row("Saturation", &grading_runtime_state::saturation),
    offset_row("Vibrance", &grading_runtime_state::vibrance),
}};
// The colour list without Saturation and Vibrance.
inline constexpr std::array<parameter_definition, 4> monochrome_exposure_rows{{
    offset_row("Exposure", &grading_runtime_state::exposure),
    offset_row("Contrast", &grading_runtime_state::contrast),
    offset_row("Gamma", &grading_runtime_state::gamma),
    offset_row("Filmic Gamma", &grading_runtime_state::filmic_gamma),
}};
// Drawn under the High Dynamic Range sub-heading.
inline constexpr std::array<parameter_definition, 4> dynamic_range_rows{{
    offset_row("Shadows", &grading_runtime_state::shadows),
    offset_row("Darks", &grading_runtime_state::darks),
    offset_row("Lights", &grading_runtime_state::lights),
    offset_row("Highlights", &grading_runtime_state::highlights),
}};

// Takes any fixed-size table by reference and draws its rows in array order.
template <size_t N>
void draw_parameter_rows(const window_frame &frame, const std::array<parameter_definition, N> &rows) {
    for (const parameter_definition &row : rows)
        draw_parameter_row(frame, row);
}

} // namespace grading
