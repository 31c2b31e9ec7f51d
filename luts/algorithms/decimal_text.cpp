/*
 * Reads a decimal number at the start of a text. read_leading_number does the shared scan (white
 * space, optional sign, digits with a range check against a given limit), and the three parsers
 * choose the limit and decide what a sign means for their type.
 */
#include "decimal_text.hpp"

#include <limits>

namespace luts {

namespace {

bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct leading_number {
    bool negative = false;
    uint64_t magnitude = 0;
};

// Reads sign and digits; no value when there is no digit or the magnitude
// exceeds `limit`.
std::optional<leading_number> read_leading_number(std::string_view text, uint64_t limit) {
    size_t at = 0;
    while (at < text.size() && is_c_space(text[at]))
        ++at;
    leading_number number;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        number.negative = text[at] == '-';
        ++at;
    }
    const size_t first_digit = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const uint64_t digit = uint64_t(text[at] - '0');
        // Checks before multiplying that magnitude * 10 + digit stays within limit: with limit
        // 4294967295 and magnitude 429496729, digit 5 is accepted (giving 4294967295) and digit 6
        // is rejected.
        if (number.magnitude > (limit - digit) / 10)
            return std::nullopt;
        number.magnitude = number.magnitude * 10 + digit;
    }
    // A sign alone, white space alone or empty text has no digit and gives no number.
    if (at == first_digit)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<int32_t> parse_leading_int32(std::string_view text) {
    // The magnitude of the most negative value is one more than the largest.
    const uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + 1;
    const auto number = read_leading_number(text, limit);
    if (!number)
        return std::nullopt;
    // The limit lets a negative magnitude reach 2147483648, which negates in 64 bits to INT32_MIN;
    // "-0" gives 0.
    if (number->negative)
        return int32_t(-int64_t(number->magnitude));
    // 2147483648 only fits as a negative value.
    if (number->magnitude == limit)
        return std::nullopt;
    return int32_t(number->magnitude);
}

std::optional<uint64_t> parse_leading_uint64(std::string_view text) {
    const auto number = read_leading_number(text, std::numeric_limits<uint64_t>::max());
    // Any minus sign is rejected, "-0" included.
    if (!number || number->negative)
        return std::nullopt;
    return number->magnitude;
}

std::optional<uint32_t> parse_leading_uint32(std::string_view text) {
    const auto number = read_leading_number(text, std::numeric_limits<uint32_t>::max());
    if (!number || number->negative)
        return std::nullopt;
    return uint32_t(number->magnitude);
}

} // namespace luts
