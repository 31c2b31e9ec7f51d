#include "polar_pickers.hpp"

#include "portable_turns.hpp"

#include <algorithm>
#include <cmath>

namespace grading {
// Straight up on screen is (0, -1): atan2(0, 1) = 0. Left is (-1, 0):
// atan2(1, 0) = a quarter turn. A press on the centre itself reads hue 0.
hue_and_amount pick_on_screen(float dx, float dy) {
    return {atan2_turns(-dx, -dy), std::min(1.0f, std::sqrt(dx * dx + dy * dy))};
}

float2 marker_on_screen(float hue, float amount) {
    return {-sin_turns(hue) * amount, -cos_turns(hue) * amount};
}

float band_radius(float amount) {
    return std::sqrt(std::max(0.0f, amount * 0.5f + 0.5f));
}

// Up is (0, 1) in the disc, so the same angles as on screen with y turned.
float2 band_position(float hue, float amount) {
    const float r = band_radius(amount);
    return {-sin_turns(hue) * r, cos_turns(hue) * r};
}

float band_hue_at(float2 p) {
    return atan2_turns(-p.x, p.y);
}

float band_amount_at(float2 p) {
    return 2.0f * std::min(p.x * p.x + p.y * p.y, 1.0f) - 1.0f;
}

} // namespace grading
