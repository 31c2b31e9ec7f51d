// How scripts name items: path, label, shown label, "###id" and NAME#N, and
// which wins when a name could mean several items.
#include "item_lookup.hpp"

#include <gtest/gtest.h>

namespace {

hostsim::item_rect at(const char *label, const char *path) {
    return {label, 0, 0, 1, 1, path};
}

TEST(item_lookup, names_find_the_item_they_mean) {
    const std::vector<hostsim::item_rect> items{
        at("Temperature", "Temperature"),               // 0: the row's label
        at("##", "Temperature/Slider/##"),              // 1
        at("##", "Temperature/Drag/##"),                // 2
        at("Color", "Color"),                           // 3
        at("Color", "Color"),                           // 4
        at("Reset##all", "Reset##all"),                 // 5
        at("Big Button###big", "Big Button###big"),     // 6
        at("Step#2", "Step#2"),                         // 7: a label that looks like a count
        at("Step", "Step"),                             // 8
        at("Temperature/Drag/##", "Other/Temperature/Drag/##"),   // 9: a label that looks like a path
    };
    const struct {
        const char *name;
        std::optional<size_t> found;
    } cases[] = {
        {"Temperature/Drag/##", 2},   // a path wins over an equal label
        {"Temperature", 0},
        {"##", 1},                    // the first of a label drawn twice
        {"###big", 6},
        {"Big Button", 6},            // the shown part of the label
        {"Reset", 5},
        {"Color#2", 4},
        {"Color#1", 3},
        {"Color#3", std::nullopt},
        {"Color#0", std::nullopt},
        {"Step#2", 7},                // the name as it stands comes first
        {"Step#1", 8},
        {"##2", std::nullopt},        // "##" is an id part, not a count
        {"Missing", std::nullopt},
        {"Drag/##", std::nullopt},    // only whole paths
    };
    for (const auto &c : cases)
        EXPECT_EQ(hostsim::find_item_by_name(items, c.name), c.found) << c.name;
}

} // namespace
