#include "portable_turns.hpp"

#include <cmath>

namespace grading {
namespace {

constexpr double pi = 3.14159265358979323846;

// sin(2π·a) for a in [0, 0.25]: the Taylor series to x^19, whose remainder
// at x = π/2 is below 1e-15.
double sin_quarter(double a) {
    const double x = 2.0 * pi * a, x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 9; ++n) {
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// atan(z) for z in [0, 1]: the argument halved twice (atan z =
// 2 atan(z / (1 + sqrt(1 + z²)))) to at most tan(π/16) < 0.2, then the
// series to z^25 (remainder below 1e-18).
double atan_unit(double z) {
    for (int i = 0; i < 2; ++i)
        z = z / (1.0 + std::sqrt(1.0 + z * z));
    const double z2 = z * z;
    double power = z, sum = z;
    for (int n = 1; n <= 12; ++n) {
        power *= -z2;
        sum += power / double(2 * n + 1);
    }
    return 4.0 * sum;
}

// sin(2π·turns): into [-0.5, 0.5], then by symmetry into [0, 0.25].
double sin_of_turns(double turns) {
    const double r = turns - std::floor(turns + 0.5);
    const bool negative = r < 0.0;
    double a = negative ? -r : r;
    if (a > 0.25)
        a = 0.5 - a;
    const double s = sin_quarter(a);
    return negative ? -s : s;
}

} // namespace

float sin_turns(float turns) {
    return float(sin_of_turns(double(turns)));
}

float cos_turns(float turns) {
    return float(sin_of_turns(double(turns) + 0.25));
}

float atan2_turns(float y, float x) {
    const double ay = std::fabs(double(y)), ax = std::fabs(double(x));
    if (ay == 0.0 && ax == 0.0)
        return 0.0f;
    // The angle in the first octant, then unfolded.
    double angle = ay <= ax ? atan_unit(ay / ax) : pi / 2.0 - atan_unit(ax / ay);
    if (x < 0.0f)
        angle = pi - angle;
    if (y < 0.0f)
        angle = -angle;
    return float(angle / (2.0 * pi));
}

} // namespace grading
