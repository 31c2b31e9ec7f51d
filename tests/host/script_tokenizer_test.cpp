/*
 * Tests tokenize_script_line, which splits one script line into words against a variable map and
 * returns the words or an error text. Double quotes group words and allow \" escapes, and # starts
 * a comment only at the start of a word. ${NAME} is replaced by its value inside a word.
 */
#include "script_tokenizer.hpp"

#include <gtest/gtest.h>

using hostsim::tokenize_script_line;

TEST(script_tokenizer, splits_quotes_comments_and_expands_variables) {
    const std::map<std::string, std::string> variables{{"OUT", "/tmp/out dir"}, {"N", "3"}};
    struct line_case {
        const char *line;
        std::vector<std::string> words;
    };
    // Expanded values are not split again, so "/tmp/out dir" stays inside one word. Adjacent
    // expansions join, so ${N}${N} gives "33".
    const line_case cases[] = {
        {"frame 3", {"frame", "3"}},
        {"  # only a comment", {}},
        {"frame 2 # trailing comment", {"frame", "2"}},
        {"click-item \"Open File\" left", {"click-item", "Open File", "left"}},
        {"echo \"say \\\"hi\\\"\"", {"echo", "say \"hi\""}},
        {"save-frame ${OUT}/frame.png", {"save-frame", "/tmp/out dir/frame.png"}},
        {"frame ${N}${N}", {"frame", "33"}},
        {"echo a#b", {"echo", "a#b"}},
    };
    for (const line_case &c : cases) {
        const auto result = tokenize_script_line(c.line, variables);
        EXPECT_TRUE(result.error.empty()) << c.line << ": " << result.error;
        EXPECT_EQ(result.words, c.words) << c.line;
    }
}

TEST(script_tokenizer, reports_malformed_lines) {
    EXPECT_EQ(tokenize_script_line("echo \"open", {}).error, "unterminated quote");
    EXPECT_EQ(tokenize_script_line("load ${NOPE}/x", {}).error, "undefined variable ${NOPE}");
    // Only part of the message is matched, so any text after "unterminated ${" is left free.
    EXPECT_NE(tokenize_script_line("load ${OPEN", {}).error.find("unterminated ${"), std::string::npos);
}
