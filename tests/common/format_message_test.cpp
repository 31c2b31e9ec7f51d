// "{}" placeholders of the log texts.
#include "format_message.hpp"

#include <gtest/gtest.h>

#include <climits>

using namespace addon;

namespace {

// The enum's value 2 is what the table expects to be printed, showing that enums are written as
// their underlying number.
enum class sample_state : uint32_t { rendering = 2 };

TEST(format_message, fills_placeholders_in_order) {
    struct row {
        std::string got;
        const char *expected;
    };
    // Arguments fill placeholders left to right; a placeholder without an argument stays as
    // literal {}, surplus arguments are dropped, a lone { is copied as is, and a null C string
    // prints (null).
    const row rows[] = {
        {format_message("init_runtime {}", uint64_t(140737488355328)), "init_runtime 140737488355328"},
        {format_message("IconResource loaded from memory, Width: {} Height: {}", 512, 256),
         "IconResource loaded from memory, Width: 512 Height: 256"},
        {format_message("{} {} {}", INT64_MIN, UINT64_MAX, -1), "-9223372036854775808 18446744073709551615 -1"},
        {format_message("state {}", sample_state::rendering), "state 2"},
        {format_message("{} / {}", 0.1f, 2.5), "0.1 / 2.5"},
        {format_message("{}{}", true, false), "truefalse"},
        {format_message("file {} line {}: {}", std::string("LUTs.csv"), size_t(3), "missing comma"),
         "file LUTs.csv line 3: missing comma"},
        {format_message("no placeholders"), "no placeholders"},
        {format_message("{} left over {}", 1), "1 left over {}"},
        {format_message("surplus", 1, 2), "surplus"},
        {format_message("{", 1), "{"},
        {format_message("text {}", static_cast<const char *>(nullptr)), "text (null)"},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.got, r.expected);
}

TEST(format_message, argument_text_is_never_read_as_a_pattern) {
    // The first argument's text contains {}, yet 7 still lands in the pattern's second
    // placeholder, so only the pattern is scanned for placeholders.
    EXPECT_EQ(format_message("{} and {}", "a {} b", 7), "a {} b and 7");
}

} // namespace
