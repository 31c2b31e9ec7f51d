// The arithmetic-only tangent and power agree with the C library's to far
// below what reaches a pixel.
#include "portable_math.hpp"

#include <gtest/gtest.h>

#include <cmath>

TEST(portable_math, tangent_and_power_match_the_library) {
    for (double degrees = 1; degrees < 179; degrees += 0.7) {
        const double x = degrees * hostsim::pi / 360;
        EXPECT_NEAR(hostsim::portable_tan(x), std::tan(x), 1e-13 * std::abs(std::tan(x))) << degrees;
    }
    for (double base : {0.001, 0.1, 0.5, 0.999, 1.0, 2.0, 255.0})
        for (double exponent : {0.25, 0.5, 1.0, 2.0, 3.7, 20.0})
            EXPECT_NEAR(hostsim::portable_pow(base, exponent), std::pow(base, exponent),
                        1e-13 * std::pow(base, exponent)) << base << "^" << exponent;
    EXPECT_EQ(hostsim::portable_pow(0.0, 2.0), 0.0);
    EXPECT_EQ(hostsim::portable_pow(0.5, 0.0), 1.0);
}
