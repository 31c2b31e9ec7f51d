/*
 * Stores, reads and prints single uniform components held as doubles. parse_value checks text
 * against one value_type, convert_to maps any double to what a typed store of that type would
 * hold, and format_value prints a stored value. Each switch covers the four enumerators; the
 * returns after a switch handle a value outside them.
 */
#include "uniform_value.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace hostsim {

const char *value_type_name(value_type type) {
    switch (type) {
    case value_type::boolean: return "bool";
    case value_type::int32:   return "int";
    case value_type::uint32:  return "uint";
    case value_type::float32: return "float";
    }
    return "?";
}

double convert_to(value_type type, double value) {
    switch (type) {
    case value_type::boolean:
        // NaN becomes 0 even though NaN != 0 is true.
        return value != 0.0 && !std::isnan(value) ? 1.0 : 0.0;
    case value_type::int32:
        if (std::isnan(value)) return 0.0;
        // Clamped first, then truncated: 3e9 gives 2147483647 and -2.7 gives -2.
        return std::trunc(std::fmin(std::fmax(value, double(INT32_MIN)), double(INT32_MAX)));
    case value_type::uint32:
        if (std::isnan(value)) return 0.0;
        // Negatives become 0 and 4.9 becomes 4.
        return std::trunc(std::fmin(std::fmax(value, 0.0), double(UINT32_MAX)));
    case value_type::float32:
        // Out-of-range doubles would be undefined as float: saturate to infinity.
        if (std::fabs(value) > double(3.4028234663852886e38))
            return std::isnan(value) ? value : std::copysign(INFINITY, value);
        return double(float(value));
    }
    return 0.0;
}

bool parse_value(value_type type, std::string_view text, double &value, std::string &reason) {
    const char *first = text.data();
    const char *last = text.data() + text.size();
    switch (type) {
    case value_type::boolean:
        // Only these four exact spellings are accepted; "True" or " 1" is rejected.
        if (text == "true" || text == "1") { value = 1.0; return true; }
        if (text == "false" || text == "0") { value = 0.0; return true; }
        reason = fmt::format("\"{}\" is not a bool (true, false, 0 or 1)", text);
        return false;
    case value_type::int32: {
        // Parsed into 64 bits so that 2147483648 is read and then rejected by the range check.
        // from_chars takes a leading '-' but no '+' or spaces, and end != last rejects trailing
        // text such as "12x".
        int64_t parsed = 0;
        const auto [end, error] = std::from_chars(first, last, parsed);
        if (error != std::errc() || end != last || parsed < INT32_MIN || parsed > INT32_MAX) {
            reason = fmt::format("\"{}\" is not a 32-bit signed integer", text);
            return false;
        }
        value = double(parsed);
        return true;
    }
    case value_type::uint32: {
        uint64_t parsed = 0;
        // For unsigned types from_chars takes no sign at all, so "-1" fails here.
        const auto [end, error] = std::from_chars(first, last, parsed);
        if (error != std::errc() || end != last || parsed > UINT32_MAX) {
            reason = fmt::format("\"{}\" is not a 32-bit unsigned integer", text);
            return false;
        }
        value = double(parsed);
        return true;
    }
    case value_type::float32: {
        float parsed = 0;
        // from_chars also reads "inf" and "nan", which the finiteness check rejects; a number too
        // large for float reports an error instead.
        const auto [end, error] = std::from_chars(first, last, parsed);
        if (error != std::errc() || end != last || !std::isfinite(parsed)) {
            reason = fmt::format("\"{}\" is not a finite number", text);
            return false;
        }
        value = double(parsed);
        return true;
    }
    }
    reason = "unknown type";
    return false;
}

std::string format_value(value_type type, double value) {
    switch (type) {
    case value_type::boolean: return value != 0.0 ? "1" : "0";
    case value_type::int32:   return fmt::format("{}", int64_t(value));
    case value_type::uint32:  return fmt::format("{}", uint64_t(value));
    // Printing the value as float gives fmt's shortest form for 32 bits, "0.1" rather than the
    // double's longer digits.
    case value_type::float32: return fmt::format("{}", float(value));
    }
    return "?";
}

} // namespace hostsim
