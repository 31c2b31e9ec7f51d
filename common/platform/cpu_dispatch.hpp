// Choosing code by what the processor can do at run time, for algorithm
// code that keeps a faster copy of a loop for a newer instruction set.
// Header only: the algorithm libraries and the tools that compile their own
// copies of algorithm files include it without linking the platform layer.
//
// Usage:
//   PLATFORM_TARGET_FMA void loop_with_fma(...) { loop<...>(...); }
//   if (platform::cpu_has_fma()) loop_with_fma(...); else loop(...);
//
// On x86-64 with GCC or Clang (Linux and mingw-w64 alike) the marked
// function is compiled for the fused multiply-add instructions and
// cpu_has_fma() asks the processor. Elsewhere the mark does nothing and
// cpu_has_fma() is false, so callers take their portable path.
#pragma once

namespace platform {

#if defined(__GNUC__) && defined(__x86_64__)

// Compiles the function it marks for the FMA instruction set; call it only
// when cpu_has_fma() is true.
#define PLATFORM_TARGET_FMA __attribute__((target("fma")))

// True when the processor executes fused multiply-add instructions. Asked
// once; safe from any thread and during static initialisation.
inline bool cpu_has_fma() {
    static const bool has_fma = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("fma") != 0;
    }();
    return has_fma;
}

#else

#define PLATFORM_TARGET_FMA

inline bool cpu_has_fma() { return false; }

#endif

} // namespace platform
