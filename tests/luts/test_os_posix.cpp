/*
 * Implements the test OS services on POSIX with getrusage and mkfifo.
 */
#include "test_os.hpp"

#include <sys/resource.h>
#include <sys/stat.h>

uint64_t peak_memory_bytes() {
    rusage usage{};
    // A failed query reports zero peak.
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return uint64_t(usage.ru_maxrss) * 1024;   // kilobytes on Linux
}

bool make_named_pipe(const std::filesystem::path &path) { return mkfifo(path.c_str(), 0600) == 0; }
