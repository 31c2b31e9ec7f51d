#include "config_bool.hpp"

#include <algorithm>
#include <charconv>

#include "host_exports.hpp"

namespace grading {

using namespace addon;

std::optional<int> parse_config_integer(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc())
        return std::nullopt;   // no digits, or out of range
    return value;
}

bool get_config_bool(rs::effect_runtime *runtime, const char *section, const char *key, bool &value) {
    // A fixed buffer: this runs in the begin-effects pass of every frame with
    // a change and must not allocate.
    char buffer[32] = {};
    size_t size = sizeof(buffer) - 1;
    if (!get_config_value(runtime, section, key, buffer, &size))
        return false;
    if (size >= sizeof(buffer) - 1)
        return false;   // no room was left for the end of the text: a lax host cut it
    const std::optional<int> number = parse_config_integer(std::string_view(buffer, std::min(size, sizeof(buffer) - 1)));
    if (!number)
        return false;
    value = *number != 0;
    return true;
}

} // namespace grading
