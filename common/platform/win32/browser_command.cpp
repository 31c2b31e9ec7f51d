#include "win32/browser_command.hpp"

namespace platform {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Characters of a URL (RFC 3986) that cmd.exe leaves alone between double
// quotes. Left out on purpose: '%' (cmd expands %NAME% even inside quotes,
// and %CD% is a valid escape sequence), '!' (delayed expansion may be on),
// '"' (would end the quoting), '^', '<', '>', '|', '`', '{', '}', '\\' and
// white space.
bool inert_in_quotes(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~':
    case ':': case '/': case '?': case '#': case '[': case ']': case '@':
    case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<std::string> browser_command_line(std::string_view address) {
    if (!starts_with_ignoring_case(address, "https://") && !starts_with_ignoring_case(address, "http://"))
        return std::nullopt;
    for (char c : address)
        if (!inert_in_quotes(c))
            return std::nullopt;
    // The empty title comes first: start takes its first quoted argument as
    // the window title.
    std::string line = "cmd.exe /c start \"\" \"";
    line.append(address);
    line.push_back('"');
    if (line.size() > browser_command_limit)
        return std::nullopt;
    return line;
}

} // namespace platform
