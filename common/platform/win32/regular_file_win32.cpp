// Win32 implementation of platform::regular_file.
#include "regular_file.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>

namespace platform {

namespace {
HANDLE to_handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
} // namespace

regular_file::~regular_file() { close(); }

// Resets the size with the handle, so a closed object reports a size of 0; a second call only
// resets the fields again.
void regular_file::close() {
    if (handle_ != invalid_handle)
        CloseHandle(to_handle(handle_));
    handle_ = invalid_handle;
    size_ = 0;
}

// Any file already open is closed first, so a failed open leaves the object closed.
regular_file::open_result regular_file::open(const std::filesystem::path &path) {
    close();
    // Folders do not open without FILE_FLAG_BACKUP_SEMANTICS; devices and
    // pipes do, and are told apart by their file type.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a folder is told apart here; a missing file, a sharing conflict or any other failure
    // gives cannot_open.
    if (file == INVALID_HANDLE_VALUE) {
        // A folder refuses the open with "access denied".
        const DWORD attributes = GetFileAttributesW(path.c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return folder ? open_result::not_regular_file : open_result::cannot_open;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    LARGE_INTEGER size{};
    // A handle that is not a disk file (a console, pipe or device), a folder, or a file whose
    // information or size cannot be read or is negative is refused as not_regular_file.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(file, &size) ||
        size.QuadPart < 0) {
        CloseHandle(file);
        return open_result::not_regular_file;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    size_ = uint64_t(size.QuadPart);
    return open_result::opened;
}

// Returns the bytes read, fewer than count when a read fails or reaches the end of the file; each
// read takes its offset from its own OVERLAPPED, not from a shared file position.
size_t regular_file::read_at(uint64_t offset, void *destination, size_t count) {
    if (handle_ == invalid_handle)
        return 0;
    size_t done = 0;
    while (done < count) {
        const uint64_t at = offset + done;
        OVERLAPPED position{};
        position.Offset = DWORD(at);
        position.OffsetHigh = DWORD(at >> 32);
        // Each read asks for at most 2^30 bytes so the amount fits a DWORD: a 3 GiB request takes
        // at least three reads.
        const DWORD ask = DWORD(std::min<size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(to_handle(handle_), static_cast<char *>(destination) + done, ask, &got, &position) || got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace platform
