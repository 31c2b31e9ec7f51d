/*
 * Reports a failed debug check on stderr with its expression, file and line, then aborts.
 */
#include "addon_assert.hpp"

#include <cstdio>
#include <cstdlib>

void addon_assertion_failed(const char *expression, const char *file, unsigned line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %u\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}
