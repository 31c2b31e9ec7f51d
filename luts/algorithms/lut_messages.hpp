// Log lines produced by the LUT library code. The algorithms never call the
// host: they hand their messages back in order and the caller logs them.
#pragma once

#include <string>
#include <vector>

namespace luts {

// The host's log levels.
enum class lut_message_level : int {
    error   = 1,
    warning = 2,
    info    = 3,
};

struct lut_message {
    lut_message_level level = lut_message_level::info;
    std::string text;

    bool operator==(const lut_message &) const = default;
};

using lut_messages = std::vector<lut_message>;

} // namespace luts
