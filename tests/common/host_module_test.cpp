// Finding the host among the process's modules, through a fake enumeration.
#include "host_module.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace addon;

namespace {

// A process of `count` modules (handles 1..count) where the modules in
// `full_hosts` export both host functions and those in `half_hosts` only
// ReShadeRegisterAddon.
struct fake_process {
    uint32_t count = 0;
    std::set<uintptr_t> full_hosts, half_hosts;
    bool enumeration_fails = false;
    std::vector<uintptr_t> examined;

    module_enumerator enumerator() {
        return [this](platform::module_handle *buffer, uint32_t buffer_bytes, uint32_t *needed) {
            if (enumeration_fails)
                return false;
            // Fills only as many handles as the buffer holds; with room for 1024 handles, modules
            // 1025 and up never reach the caller.
            const uint32_t capacity = buffer_bytes / uint32_t(sizeof(platform::module_handle));
            for (uint32_t i = 0; i < count && i < capacity; ++i)
                buffer[i] = reinterpret_cast<platform::module_handle>(uintptr_t(i + 1));
            *needed = count * uint32_t(sizeof(platform::module_handle));
            return true;
        };
    }
    export_finder finder() {
        return [this](platform::module_handle module, const char *name) -> void * {
            const uintptr_t id = reinterpret_cast<uintptr_t>(module);
            // A module is logged each time ReShadeRegisterAddon is asked of it, which gives the
            // order in which the search visits modules.
            if (std::string_view(name) == "ReShadeRegisterAddon")
                examined.push_back(id);
            // Full hosts export every name; half hosts export only ReShadeRegisterAddon, so they
            // fail any second lookup.
            const bool exported = full_hosts.count(id) != 0 ||
                                  (half_hosts.count(id) != 0 && std::string_view(name) == "ReShadeRegisterAddon");
            // The module handle itself serves as a non-null export address.
            return exported ? module : nullptr;
        };
    }
    uintptr_t search() { return reinterpret_cast<uintptr_t>(search_host_module(enumerator(), finder())); }
};

struct search_case {
    const char *name;
    uint32_t modules;
    std::set<uintptr_t> full_hosts, half_hosts;
    uintptr_t expected;

    friend void PrintTo(const search_case &c, std::ostream *out) { *out << c.name; }
};

// Columns are module count, full hosts, half hosts and the expected handle, where 0 means null; a
// host at 1025 of 1500 gives 0 because the enumeration stops at 1024 modules.
const search_case search_cases[] = {
    {"host_among_others_is_found",               5,    {4},       {},     4},
    {"first_of_two_hosts_wins",                  5,    {2, 4},    {},     2},
    {"module_with_one_export_is_not_the_host",   5,    {3},       {1, 2}, 3},
    {"no_host_gives_null",                       5,    {},        {1},    0},
    {"host_as_last_of_1024_is_found",            1024, {1024},    {},     1024},
    {"host_past_the_first_1024_is_not_examined", 1500, {1025},    {},     0},
    {"empty_process_gives_null",                 0,    {},        {},     0},
};

class host_search : public testing::TestWithParam<search_case> {};

TEST_P(host_search, finds_the_first_module_exporting_both_functions) {
    const search_case &c = GetParam();
    fake_process process;
    process.count = c.modules;
    process.full_hosts = c.full_hosts;
    process.half_hosts = c.half_hosts;
    EXPECT_EQ(process.search(), c.expected);
    // No module past the first 1024 may ever be examined, whatever the case expects.
    for (uintptr_t id : process.examined)
        EXPECT_LE(id, 1024u);
}

// Each instance is named after its case so failures point at the row.
INSTANTIATE_TEST_SUITE_P(cases, host_search, testing::ValuesIn(search_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(host_search, failed_enumeration_gives_null) {
    fake_process process;
    process.count = 3;
    process.full_hosts = {1};
    process.enumeration_fails = true;
    EXPECT_EQ(process.search(), 0u);
}

TEST(host_search, modules_are_walked_in_load_order_up_to_the_host) {
    fake_process process;
    process.count = 6;
    process.full_hosts = {4};
    process.search();
    // Modules are visited from handle 1 upward and the walk stops at the first host, so 5 and 6
    // are never asked.
    EXPECT_EQ(process.examined, (std::vector<uintptr_t>{1, 2, 3, 4}));
}

// The real enumeration over this test process: no host here, and the search
// is tried again on every call.
TEST(host_search, test_process_has_no_host_and_nothing_is_cached) {
    // Called twice so that a result cached by the first call would surface as a mismatch on the
    // second.
    EXPECT_EQ(find_host_module(), nullptr);
    EXPECT_EQ(find_host_module(), nullptr);
}

} // namespace
