// Splits one line of a hostsim script into words. Words are separated by
// blanks; a double-quoted word may hold blanks (\" and \\ escape a quote and a
// backslash inside it); an unquoted # at the start of a word starts a comment.
// ${NAME} inside a word is replaced by the variable's value; expansion happens
// after the split, so a value with blanks stays one word.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

struct tokenized_line {
    std::vector<std::string> words;
    std::string error;   // non-empty: the line is malformed (unterminated quote, unknown variable)
};

tokenized_line tokenize_script_line(std::string_view line, const std::map<std::string, std::string> &variables);

} // namespace hostsim
