// Reading the words of a script command: numbers in a range, on|off, mouse
// buttons. Each sets a reason and returns false on a word it does not take.
#pragma once

#include <charconv>
#include <string>

#include <fmt/format.h>

namespace hostsim {

template <typename T>
bool parse_number(const std::string &word, T min, T max, T &out, const char *what, std::string &error) {
    T value{};
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max) {
        error = fmt::format("{} must be a number from {} to {}, not \"{}\"", what, min, max, word);
        return false;
    }
    out = value;
    return true;
}

inline bool parse_on_off(const std::string &word, bool &out, std::string &error) {
    if (word == "on" || word == "off") {
        out = word == "on";
        return true;
    }
    error = "expected on or off, not \"" + word + "\"";
    return false;
}

inline bool parse_button(const std::string &word, int &out, std::string &error) {
    if (word == "left" || word == "right") {
        out = word == "left" ? 0 : 1;
        return true;
    }
    error = "expected left or right, not \"" + word + "\"";
    return false;
}

} // namespace hostsim
