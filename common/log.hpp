// Logging into the host's log (ReShadeLogMessage with the plug-in's module).
// Texts are short sentences; values go in through "{}" placeholders:
//   log_info("init_runtime {}", runtime->get_native());
// Nothing is written when the host's log export is missing. Logging never
// throws, so handlers may log from anywhere.
#pragma once

#include "format_message.hpp"
#include "host/host_api.hpp"

namespace addon {

void log_message(rs::log_level level, const char *text) noexcept;

template <typename... Arguments>
void log_format(rs::log_level level, std::string_view pattern, const Arguments &...arguments) noexcept {
    try {
        log_message(level, format_message(pattern, arguments...).c_str());
    } catch (...) {
        // Out of memory while formatting: the line is dropped.
    }
}

template <typename... Arguments>
void log_error(std::string_view pattern, const Arguments &...arguments) noexcept {
    log_format(rs::log_level::error, pattern, arguments...);
}
template <typename... Arguments>
void log_warning(std::string_view pattern, const Arguments &...arguments) noexcept {
    log_format(rs::log_level::warning, pattern, arguments...);
}
template <typename... Arguments>
void log_info(std::string_view pattern, const Arguments &...arguments) noexcept {
    log_format(rs::log_level::info, pattern, arguments...);
}

} // namespace addon
