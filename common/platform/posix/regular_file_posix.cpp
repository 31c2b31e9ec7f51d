// POSIX implementation of platform::regular_file.
#include "regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

regular_file::~regular_file() { close(); }

void regular_file::close() {
    if (handle_ != invalid_handle)
        ::close(int(handle_));
    handle_ = invalid_handle;
    size_ = 0;
}

regular_file::open_result regular_file::open(const std::filesystem::path &path) {
    close();
    // Non-blocking, so that opening a named pipe returns at once instead of
    // waiting for a writer; the type is then checked on the descriptor.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return open_result::cannot_open;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return open_result::cannot_open;
    }
    if (!S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(descriptor);
        return open_result::not_regular_file;
    }
    handle_ = descriptor;
    size_ = uint64_t(status.st_size);
    return open_result::opened;
}

size_t regular_file::read_at(uint64_t offset, void *destination, size_t count) {
    if (handle_ == invalid_handle)
        return 0;
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(int(handle_), static_cast<char *>(destination) + done, count - done,
                                    off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    return done;
}

} // namespace platform
