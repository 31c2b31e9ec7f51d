// What the processor can do, asked at run time, for the simulator's pixel
// loops that keep a copy for a newer instruction set.
//
// On x86-64 with GCC or Clang (Linux and mingw-w64 alike) a function marked
// HOSTSIM_TARGET_AVX2 is compiled for the AVX2 instructions and
// cpu_has_avx2() asks the processor; HOSTSIM_HAS_AVX2 is 1. Elsewhere the
// mark does nothing, HOSTSIM_HAS_AVX2 is 0 and cpu_has_avx2() is false.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__)

#define HOSTSIM_HAS_AVX2 1
#define HOSTSIM_TARGET_AVX2 __attribute__((target("avx2")))

namespace hostsim::os {

// Asked once; safe from any thread.
inline bool cpu_has_avx2() {
    static const bool has_avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has_avx2;
}

} // namespace hostsim::os

#else

#define HOSTSIM_HAS_AVX2 0
#define HOSTSIM_TARGET_AVX2

namespace hostsim::os {

inline bool cpu_has_avx2() { return false; }

} // namespace hostsim::os

#endif
