// No toolkit code in a plug-in module: every ImGui call goes through the
// host's table, so no module may define a toolkit function.
#include "hostsim_runner.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

namespace {

// Demangled names of the symbols nm lists (name only, type letter kept apart).
struct symbol {
    char type;
    std::string name;
};

std::vector<symbol> defined_symbols(const std::string &nm_arguments, const std::string &file) {
    std::vector<symbol> symbols;
    const std::string command = "nm -C --defined-only " + nm_arguments + " '" + file + "' 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        // "ADDRESS TYPE NAME"
        const size_t first = text.find(' ');
        if (first == std::string::npos || first + 3 > text.size())
            continue;
        symbols.push_back({text[first + 1], text.substr(first + 3)});
    }
    pclose(pipe);
    return symbols;
}

bool starts_with(const std::string &text, const char *prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::vector<std::string> modules() {
    std::vector<std::string> paths{TOOLKIT_PROBE_PATH, TOOLKIT_PROBE_UNKNOWN_VERSION_PATH};
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(hostsim_test::addons_dir(), error))
        if (entry.path().extension() == ".addon64")
            paths.push_back(entry.path().string());
    return paths;
}

// Toolkit functions the simulator compiles out of line: the toolkit's code,
// as opposed to the inline members of its header that plug-ins may inline.
std::set<std::string> toolkit_functions() {
    std::set<std::string> names;
    for (const symbol &s : defined_symbols("", TOOLKIT_LIBRARY_PATH))
        if (s.type == 'T' && (starts_with(s.name, "ImGui::") || starts_with(s.name, "ImDrawList::") || starts_with(s.name, "ImFont")))
            names.insert(s.name);
    return names;
}

TEST(module_symbols, no_plugin_module_defines_a_toolkit_function) {
#if defined(_WIN32)
    GTEST_SKIP() << "reads symbol tables with the build machine's nm; the native build runs this check";
#endif
    const std::set<std::string> toolkit = toolkit_functions();
    ASSERT_GT(toolkit.size(), 100u) << "nm found no toolkit functions in " << TOOLKIT_LIBRARY_PATH;
    const std::vector<std::string> paths = modules();
    ASSERT_GE(paths.size(), 2u);
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        const std::vector<symbol> all = defined_symbols("", path);
        ASSERT_FALSE(all.empty()) << "nm listed nothing";
        for (const symbol &s : all) {
            EXPECT_FALSE(starts_with(s.name, "ImGui::")) << s.name;
            EXPECT_FALSE(toolkit.count(s.name)) << s.name;
        }
        for (const symbol &s : defined_symbols("-D", path))
            EXPECT_FALSE(starts_with(s.name, "Im")) << "exported: " << s.name;
    }
}

} // namespace
