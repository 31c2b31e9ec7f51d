// Reading a file that must be a regular file. A name listed in a folder may
// also be a named pipe, a device or a folder; opening a named pipe for reading
// blocks until someone writes to it, so such names are refused at the open,
// without waiting. The check is made on the opened handle, so the name cannot
// be swapped for something else between the check and the read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform {

class regular_file {
public:
    regular_file() = default;
    ~regular_file();
    regular_file(const regular_file &) = delete;
    regular_file &operator=(const regular_file &) = delete;

    enum class open_result {
        opened,
        cannot_open,        // missing, or no access
        not_regular_file,   // a folder, named pipe, device or socket: left closed
    };

    // Opens the file for reading when it is a regular file (links followed).
    open_result open(const std::filesystem::path &path);
    bool is_open() const { return handle_ != invalid_handle; }

    // Size in bytes when opened.
    uint64_t size() const { return size_; }

    // Reads up to `count` bytes at `offset`; returns the bytes read, fewer
    // only at the end of the file or on a read error.
    size_t read_at(uint64_t offset, void *destination, size_t count);

private:
    static constexpr intptr_t invalid_handle = -1;   // also Win32's INVALID_HANDLE_VALUE
    void close();

    intptr_t handle_ = invalid_handle;   // a file descriptor or a Win32 HANDLE
    uint64_t size_ = 0;
};

} // namespace platform
