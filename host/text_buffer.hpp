// The host's in/out size contract for text handed to a caller's buffer
// (configuration values and the base path).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace hostsim {

// *size in: the buffer size in bytes. Copies the text and its terminating NUL
// and sets *size to the text length when it fits: true. Text absent: false and
// *size 0. Buffer null or too small: false and *size = text length + 1 (the
// size needed); the buffer is left untouched.
bool copy_text_to_buffer(std::optional<std::string_view> text, char *buffer, size_t *size);

// The answer of a lax host, for testing callers against it: a buffer too
// small gets the text cut to fit (NUL-terminated), true, and *size set to the
// buffer's size. Otherwise as copy_text_to_buffer.
bool copy_text_cut_to_buffer(std::optional<std::string_view> text, char *buffer, size_t *size);

} // namespace hostsim
