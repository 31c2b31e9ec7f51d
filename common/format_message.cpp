/*
 * Renders one argument as text and substitutes arguments for "{}" placeholders from left to right,
 * copying the pattern between them.
 */
#include "format_message.hpp"

#include <charconv>

namespace addon {

void format_argument::append_to(std::string &out) const {
    // Large enough for a 64-bit integer in decimal or for the shortest form of a float or double.
    char buffer[64];
    std::to_chars_result result{buffer, {}};
    switch (kind_) {
    case kind::signed_integer:   result = std::to_chars(buffer, buffer + sizeof(buffer), signed_); break;
    case kind::unsigned_integer: result = std::to_chars(buffer, buffer + sizeof(buffer), unsigned_); break;
    case kind::single_float:     result = std::to_chars(buffer, buffer + sizeof(buffer), single_); break;
    case kind::double_float:     result = std::to_chars(buffer, buffer + sizeof(buffer), double_); break;
    // Booleans are held in unsigned_ as 0 or 1.
    case kind::boolean:          out += unsigned_ != 0 ? "true" : "false"; return;
    case kind::text:             out += text_; return;
    }
    out.append(buffer, result.ptr);
}

std::string format_message_list(std::string_view pattern, std::initializer_list<format_argument> arguments) {
    std::string out;
    out.reserve(pattern.size() + 16 * arguments.size());
    const format_argument *next = arguments.begin();
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t placeholder = pattern.find("{}", at);
        // Once the arguments run out, the rest is copied verbatim, so "x {} y {}" with the single
        // argument 5 gives "x 5 y {}".
        if (placeholder == std::string_view::npos || next == arguments.end()) {
            out += pattern.substr(at);
            break;
        }
        out += pattern.substr(at, placeholder - at);
        (next++)->append_to(out);
        at = placeholder + 2;
    }
    return out;
}

} // namespace addon
