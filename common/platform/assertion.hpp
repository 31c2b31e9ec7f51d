// Checks of programming errors, never of input (input gets a return code and
// a log line). A failed check prints the expression, the reason, the source
// file and line, and aborts; release builds (NDEBUG) compile the checks away.
// Header-only, so the algorithm libraries use it without linking anything.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace platform {

[[noreturn]] inline void assertion_failed(const char *expression, const char *reason, const char *file,
                                          unsigned line) {
    std::fprintf(stderr, "Assertion failed: %s (%s), file %s, line %u\n", expression, reason, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace platform

#if defined(NDEBUG)
#define ADDON_ASSERT(expression, reason) ((void)0)
#else
#define ADDON_ASSERT(expression, reason) \
    ((expression) ? (void)0 : ::platform::assertion_failed(#expression, reason, __FILE__, __LINE__))
#endif
