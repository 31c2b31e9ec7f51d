// A 2-D position in aperture units (the unit disk is the full aperture).
#pragma once

namespace dof {

struct float2 {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const float2 &, const float2 &) = default;
};

} // namespace dof
