#include "text_buffer.hpp"

#include <gtest/gtest.h>

#include <cstring>

using hostsim::copy_text_to_buffer;

// The in/out size contract of configuration values and the base path.
TEST(text_buffer, follows_the_size_contract) {
    struct size_case {
        std::optional<std::string_view> text;
        size_t buffer_size;     // 0 here passes a null buffer
        bool result;
        size_t size_after;
    };
    const size_case cases[] = {
        {std::nullopt, 64, false, 0},   // absent
        {std::nullopt, 0, false, 0},
        {"hello", 0, false, 6},         // null buffer: size needed
        {"hello", 5, false, 6},         // one byte short of the NUL
        {"hello", 6, true, 5},          // exact fit: size is the text length
        {"hello", 64, true, 5},
        {"", 1, true, 0},
        {"", 0, false, 1},
    };
    for (const size_case &c : cases) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof(buffer));
        size_t size = c.buffer_size;
        const bool ok = copy_text_to_buffer(c.text, c.buffer_size ? buffer : nullptr, &size);
        const std::string label = std::string(c.text.value_or("<absent>")) + " in " + std::to_string(c.buffer_size);
        EXPECT_EQ(ok, c.result) << label;
        EXPECT_EQ(size, c.size_after) << label;
        if (ok)
            EXPECT_STREQ(buffer, std::string(*c.text).c_str()) << label;
        else
            EXPECT_EQ(buffer[0], 'x') << label << ": a failed call must leave the buffer alone";
    }
}

// The lax host the simulator can play (cut-long-text): a short buffer gets
// the text cut to fit and true with the buffer's size, which a careful caller
// recognises because no room was left for the end of the text.
TEST(text_buffer, a_lax_host_cuts_text_and_reports_the_buffer_size) {
    char buffer[8];
    size_t size = 4;
    EXPECT_TRUE(hostsim::copy_text_cut_to_buffer("hello", buffer, &size));
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(buffer, "hel");

    size = 6;   // room for the text: the strict answer
    EXPECT_TRUE(hostsim::copy_text_cut_to_buffer("hello", buffer, &size));
    EXPECT_EQ(size, 5u);
    EXPECT_STREQ(buffer, "hello");

    size = 8;   // absent stays absent
    EXPECT_FALSE(hostsim::copy_text_cut_to_buffer(std::nullopt, buffer, &size));
    EXPECT_EQ(size, 0u);
}
