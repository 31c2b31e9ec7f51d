// Operating-system services the LUT tests need, with a POSIX and a Win32
// implementation chosen by the build.
#pragma once

#include <cstdint>
#include <filesystem>

// The process's peak memory use so far (its resident set at its largest).
// Each test runs in a process of its own, so the growth of the peak across a
// call bounds what the call needed beyond what the process already held.
uint64_t peak_memory_bytes();

// Makes a named pipe at `path`. False where a folder cannot hold one (Windows
// keeps named pipes in a namespace of their own).
bool make_named_pipe(const std::filesystem::path &path);
