/*
 * Copies optional text into a caller's buffer under the in/out size contract; the cut variant
 * truncates only when a non-empty buffer is too small.
 */
#include "text_buffer.hpp"

#include <cstring>

namespace hostsim {

bool copy_text_to_buffer(std::optional<std::string_view> text, char *buffer, size_t *size) {
    if (!size)
        return false;
    if (!text) {
        *size = 0;
        return false;
    }
    const size_t needed = text->size() + 1;
    if (!buffer || *size < needed) {
        *size = needed;
        return false;
    }
    std::memcpy(buffer, text->data(), text->size());
    buffer[text->size()] = '\0';
    *size = text->size();
    return true;
}

bool copy_text_cut_to_buffer(std::optional<std::string_view> text, char *buffer, size_t *size) {
    // Example: text "abcd" with *size 4 is cut to "abc" plus NUL; *size 5 or more takes the strict
    // path and fits.
    if (!size || !text || !buffer || *size == 0 || *size > text->size())
        return copy_text_to_buffer(text, buffer, size);
    std::memcpy(buffer, text->data(), *size - 1);
    buffer[*size - 1] = '\0';
    return true;   // *size stays the buffer's size
}

} // namespace hostsim
