// Hands the messages of the library code (which never calls the host) to the
// host log, in order.
#pragma once

#include "log.hpp"
#include "lut_messages.hpp"

namespace luts {

inline void log_lut_messages(const lut_messages &messages) noexcept {
    for (const lut_message &message : messages)
        addon::log_message(rs::log_level(message.level), message.text.c_str());
}

} // namespace luts
