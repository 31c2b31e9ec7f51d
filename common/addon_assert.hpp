// Debug checks of programming errors (never of input). A failed check reports
// the expression text with the source file and line and aborts; release
// builds compile the checks away.
#pragma once

[[noreturn]] void addon_assertion_failed(const char *expression, const char *file, unsigned line);

#if defined(NDEBUG)
#define ADDON_ASSERT(expression) ((void)0)
#else
#define ADDON_ASSERT(expression) \
    ((expression) ? (void)0 : ::addon_assertion_failed(#expression, __FILE__, __LINE__))
#endif
