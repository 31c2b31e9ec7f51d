/*
 * Splits one script line into words, then runs each finished word through expand_variables before
 * keeping it. Quotes and escapes are therefore settled before any ${NAME} is replaced, and a
 * substituted value is never split again. The first malformed word stops the scan. Its reason goes
 * into the result's error, and the words before it stay in the list.
 */
#include "script_tokenizer.hpp"

namespace hostsim {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Replaces every ${NAME} of a word; false with a reason for unknown names.
bool expand_variables(std::string &word, const std::map<std::string, std::string> &variables, std::string &error) {
    std::string out;
    size_t at = 0;
    while (at < word.size()) {
        const size_t start = word.find("${", at);
        if (start == std::string::npos) {
            out.append(word, at, std::string::npos);
            break;
        }
        // The search for } starts past the ${, so with X=1 the word a${X}b becomes a1b. Scanning
        // resumes in the original word after the }, so a value that itself contains ${ is copied
        // as it is and never expanded.
        const size_t end = word.find('}', start + 2);
        if (end == std::string::npos) {
            error = "unterminated ${ in \"" + word + "\"";
            return false;
        }
        out.append(word, at, start - at);
        const std::string name = word.substr(start + 2, end - start - 2);
        const auto found = variables.find(name);
        if (found == variables.end()) {
            error = "undefined variable ${" + name + "}";
            return false;
        }
        out += found->second;
        at = end + 1;
    }
    word = std::move(out);
    return true;
}

} // namespace

tokenized_line tokenize_script_line(std::string_view line, const std::map<std::string, std::string> &variables) {
    tokenized_line result;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at]))
            ++at;
        // # starts a comment only where a word would begin; inside a word, as in a#b, it is kept
        // as an ordinary character.
        if (at >= line.size() || line[at] == '#')
            break;

        std::string word;
        bool quoted = false;
        // A quote only toggles quoted mode and is never kept, so "a b"c gives the single word a
        // bc; blanks end a word only outside quotes.
        while (at < line.size() && (quoted || !is_blank(line[at]))) {
            const char c = line[at++];
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted && c == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\')) {
                word += line[at++];
            } else {
                word += c;
            }
        }
        if (quoted) {
            result.error = "unterminated quote";
            return result;
        }
        if (!expand_variables(word, variables, result.error))
            return result;
        result.words.push_back(std::move(word));
    }
    return result;
}

} // namespace hostsim
