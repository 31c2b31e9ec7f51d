// Performance counter readings in nanoseconds: every frequency gives the
// exact floor of counter * 10^9 / frequency, also where that product does not
// fit in 64 bits.
#include "platform.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

int64_t exact_nanoseconds(int64_t counter, int64_t frequency) {
    return int64_t(__int128(counter) * 1000000000 / frequency);
}

static_assert(platform::counter_to_nanoseconds(3, 24000000) == 125);
static_assert(platform::counter_to_nanoseconds(7, 10000000) == 700);

TEST(counter_to_nanoseconds, is_exact_for_common_and_odd_frequencies) {
    const int64_t frequencies[] = {10000000, 24000000, 3579545, 1000000000, 2995200000, 1};
    // A fresh boot, a second and a half, a month of uptime, and readings
    // whose product with 10^9 overflows 64 bits.
    for (const int64_t frequency : frequencies) {
        for (const int64_t counter : {int64_t(0), int64_t(1), int64_t(2), frequency + frequency / 2,
                                      frequency * 86400 * 30 + frequency - 1, int64_t(1) << 40, int64_t(1) << 53}) {
            if (frequency == 1 && counter > (int64_t(1) << 33))
                continue;   // more seconds than 64 bits of nanoseconds hold
            EXPECT_EQ(platform::counter_to_nanoseconds(counter, frequency), exact_nanoseconds(counter, frequency))
                << counter << " ticks at " << frequency << " Hz";
        }
    }
}

TEST(counter_to_nanoseconds, a_frequency_never_reported_gives_zero) {
    EXPECT_EQ(platform::counter_to_nanoseconds(12345, 0), 0);
    EXPECT_EQ(platform::counter_to_nanoseconds(12345, -1), 0);
}

TEST(counter_to_nanoseconds, the_platform_counter_converts_without_going_backwards) {
    const int64_t frequency = platform::performance_frequency();
    ASSERT_GT(frequency, 0);
    const int64_t first = platform::counter_to_nanoseconds(platform::performance_counter(), frequency);
    EXPECT_LE(first, platform::counter_to_nanoseconds(platform::performance_counter(), frequency));
}

} // namespace
