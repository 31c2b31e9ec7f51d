#include "portable_math.hpp"

#include <cmath>

namespace point_set_tool {

namespace {

constexpr double pi = 3.141592653589793;
constexpr double half_pi = 1.5707963267948966;

// Taylor series on [-π/4, π/4] in Horner form, enough terms for double
// precision; a fixed evaluation order, so the result is the same everywhere:
// sin r = r·(1 - r²/(2·3)·(1 - r²/(4·5)·(...))),
// cos r = 1 - r²/(1·2)·(1 - r²/(3·4)·(...)).
void sincos_reduced(double r, double &sine, double &cosine) {
    const double r2 = r * r;
    double s = 1.0, c = 1.0;
    for (int k = 12; k >= 1; --k) {
        s = 1.0 - r2 / double((2 * k) * (2 * k + 1)) * s;
        c = 1.0 - r2 / double((2 * k - 1) * (2 * k)) * c;
    }
    sine = r * s;
    cosine = c;
}

} // namespace

void portable_sincos(double angle, double &sine, double &cosine) {
    const double quadrant = std::nearbyint(angle / half_pi);
    const double r = angle - quadrant * half_pi;
    double s, c;
    sincos_reduced(r, s, c);
    switch (int(std::fmod(quadrant, 4.0) + 4.0) % 4) {
    case 0: sine = s; cosine = c; break;
    case 1: sine = c; cosine = -s; break;
    case 2: sine = -s; cosine = -c; break;
    default: sine = -c; cosine = s; break;
    }
}

double portable_disk_quantile(double u) {
    if (u <= 0.0) return -1.0;
    if (u >= 1.0) return 1.0;
    // With x = sin φ: F = 1/2 + (sin φ·cos φ + φ) / π and dF/dφ = 2·cos²φ / π.
    // Newton's method in φ, kept inside a bisection bracket because the
    // derivative vanishes at both ends.
    double low = -half_pi, high = half_pi, phi = 0.0;
    for (int step = 0; step < 200; ++step) {
        double s, c;
        portable_sincos(phi, s, c);
        const double residual = 0.5 + (s * c + phi) / pi - u;
        if (residual == 0.0) break;
        if (residual > 0.0)
            high = phi;
        else
            low = phi;
        const double slope = 2.0 * c * c / pi;
        double next = slope > 0.0 ? phi - residual / slope : low;
        if (!(next > low && next < high)) next = 0.5 * (low + high);
        if (next == phi || high - low < 1e-16) break;
        phi = next;
    }
    double s, c;
    portable_sincos(phi, s, c);
    return s;
}

} // namespace point_set_tool
