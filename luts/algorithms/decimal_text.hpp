// Decimal numbers at the start of a text field, read the way the standard
// string-to-number conversions read them (leading white space skipped,
// optional sign, reading stops at the first character that is not a digit),
// except that a field they would reject or that does not fit the type gives
// no value instead of an exception, and unsigned fields take no minus sign.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace luts {

std::optional<int32_t> parse_leading_int32(std::string_view text);
std::optional<uint32_t> parse_leading_uint32(std::string_view text);
std::optional<uint64_t> parse_leading_uint64(std::string_view text);

} // namespace luts
