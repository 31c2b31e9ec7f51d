#include "portable_math.hpp"

namespace hostsim {
namespace {

constexpr double ln2 = 0.69314718055994530942;

// Taylor series of sine and cosine; for |x| <= pi/2 thirty terms reach far
// below a double's resolution.
void sine_cosine(double x, double &sine, double &cosine) {
    const double x2 = x * x;
    double s_term = x, c_term = 1;
    sine = s_term;
    cosine = c_term;
    for (int n = 1; n < 30; ++n) {
        s_term = -s_term * x2 / double((2 * n) * (2 * n + 1));
        c_term = -c_term * x2 / double((2 * n - 1) * (2 * n));
        sine += s_term;
        cosine += c_term;
    }
}

// Splits a positive finite value into mantissa in [sqrt(1/2), sqrt(2)) and a
// power of two, by exact multiplications with powers of two.
double split_power_of_two(double value, int &exponent) {
    exponent = 0;
    while (value >= 1.4142135623730951) {
        value *= 0.5;
        ++exponent;
    }
    while (value < 0.7071067811865476) {
        value *= 2.0;
        --exponent;
    }
    return value;
}

double natural_log(double value) {
    int exponent = 0;
    const double m = split_power_of_two(value, exponent);
    // ln m = 2 atanh t with t = (m - 1) / (m + 1), |t| < 0.172.
    const double t = (m - 1) / (m + 1), t2 = t * t;
    double term = t, sum = 0;
    for (int k = 0; k < 40; ++k) {
        sum += term / double(2 * k + 1);
        term *= t2;
    }
    return 2 * sum + double(exponent) * ln2;
}

double natural_exp(double value) {
    if (value < -745)
        return 0;
    if (value > 709)
        value = 709;   // the largest finite result
    // value = n ln2 + r with |r| <= ln2 / 2; e^r by its series, 2^n exactly.
    const double scaled = value / ln2;
    const int n = int(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    const double r = value - double(n) * ln2;
    double term = 1, sum = 1;
    for (int k = 1; k < 30; ++k) {
        term *= r / double(k);
        sum += term;
    }
    for (int i = 0; i < n; ++i)
        sum *= 2.0;
    for (int i = 0; i > n; --i)
        sum *= 0.5;
    return sum;
}

} // namespace

double portable_tan(double radians) {
    double sine = 0, cosine = 1;
    sine_cosine(radians, sine, cosine);
    return sine / cosine;
}

double portable_pow(double base, double exponent) {
    if (exponent == 0)
        return 1;
    if (!(base > 0))
        return 0;
    if (base == 1)
        return 1;
    return natural_exp(exponent * natural_log(base));
}

double focal_length_pixels(double fov_degrees, double width) {
    return width / 2 / portable_tan(fov_degrees * pi / 360.0);
}

} // namespace hostsim
