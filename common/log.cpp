/*
 * Passes each log line and its level to the host through log_to_host.
 */
#include "log.hpp"

#include "host_exports.hpp"

namespace addon {

void log_message(rs::log_level level, const char *text) noexcept {
    // A null text is sent as an empty string.
    log_to_host(int(level), text != nullptr ? text : "");
}

} // namespace addon
