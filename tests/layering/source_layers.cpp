/*
 * Enforces the layering of the source tree by reading files rather than compiling them. index_tree
 * lists every C++ source under the known top folders and indexes it by bare file name.
 * check_source_tree then scans each file's preprocessor lines. It resolves each quoted include
 * through resolve and judges it with layer_of and may_include, and it flags system or compiler
 * conditionals outside the layers allowed to test them. resolve also calls may_include when
 * choosing between candidates, so the rules table is used both to pick a target and to judge it.
 */
#include "source_layers.hpp"

#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace layering {
namespace {

namespace fs = std::filesystem;

// The plug-in folders. Each one gives two layers, the plug-in and its algorithms, both in layer_of
// and in the rules of may_include.
const char *const plugins[] = {"grading", "dof", "luts"};
// The only folders index_tree walks, so anything else under the root is never indexed or checked.
// Their order is the order in which candidates are stored, and that order decides resolve's
// fallback.
const char *const top_folders[] = {"common", "grading", "dof", "luts", "host", "tools", "tests", "bench", "fuzz"};

bool starts_with(const std::string &text, const std::string &prefix) {
    // At most prefix.size() characters are compared from the start. A text shorter than the prefix
    // compares unequal, so the result is false.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool is_source(const fs::path &path) {
    const std::string extension = path.extension().string();
    // Only these four extensions are indexed, both as files to check and as include targets.
    return extension == ".cpp" || extension == ".hpp" || extension == ".h" || extension == ".inl";
}

// Files the simulator keeps per operating system; like the platform layer,
// they may test which system they are built for.
bool is_simulator_os_file(const std::string &relative) {
    return starts_with(relative, "host/") && starts_with(fs::path(relative).filename().string(), "os_");
}

struct source_index {
    std::vector<std::string> files;                                   // relative paths with '/'
    std::map<std::string, std::vector<std::string>> by_file_name;     // file name -> relative paths

    // Files an include of `name` may mean: a path that ends with it.
    std::vector<std::string> candidates(const std::string &name) const {
        std::vector<std::string> found;
        // Looking up the bare file name first limits the suffix test to the few files that share
        // that name.
        const auto same_name = by_file_name.find(fs::path(name).filename().string());
        if (same_name == by_file_name.end())
            return found;
        // A match must be the whole path, or end with the name right after a '/'. So the include
        // "host/api.hpp" matches "common/interface/host/api.hpp" but not "common/ghost/api.hpp".
        for (const std::string &file : same_name->second)
            if (file == name || (file.size() > name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0 &&
                                 file[file.size() - name.size() - 1] == '/'))
                found.push_back(file);
        return found;
    }
};

source_index index_tree(const fs::path &root) {
    source_index index;
    for (const char *top : top_folders) {
        const fs::path folder = root / top;
        if (!fs::is_directory(folder))
            continue;
        for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
            // Any folder whose name starts with "build" is pruned along with its contents, so
            // generated sources in build outputs are not checked.
            if (it->is_directory() && starts_with(it->path().filename().string(), "build")) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && is_source(it->path())) {
                // generic_string gives '/' separators on every system, which the prefixes in
                // layer_of and the suffix test in candidates rely on.
                index.files.push_back(fs::relative(it->path(), root).generic_string());
                index.by_file_name[it->path().filename().string()].push_back(index.files.back());
            }
        }
    }
    return index;
}

// The file an include names: beside the including file first (as the
// compiler looks), else any file of the tree whose path ends with the name,
// preferring one the including layer may use (a name several layers share
// resolves through the including target's own roots).
std::string resolve(const source_index &index, const fs::path &root, const std::string &including,
                    const std::string &name) {
    const fs::path beside = fs::path(including).parent_path() / name;
    if (fs::is_regular_file(root / beside))
        return fs::path(beside).lexically_normal().generic_string();
    const std::vector<std::string> found = index.candidates(name);
    if (found.empty())
        return {};   // generated or third-party: not ours to check
    // When several files end with the name, the first one the including layer may use wins, so a
    // shared name is not reported against the wrong file.
    for (const std::string &candidate : found)
        if (may_include(layer_of(including), layer_of(candidate)))
            return candidate;
    // When no candidate is allowed, the first in index order is returned so that the include is
    // reported. For example, "platform.hpp" from "host/sim.cpp" resolves to
    // "common/platform/platform.hpp" and is flagged.
    return found.front();
}

} // namespace

// Rules are tried most specific first: common/interface/ and common/platform/ before common/,
// P/algorithms/ before P/, and tests/support/ before tests/. Reordering them would put those files
// in the broader layer.
std::string layer_of(const std::string &relative) {
    if (starts_with(relative, "common/interface/"))
        return "host interface";
    if (starts_with(relative, "common/platform/"))
        return "platform";
    if (starts_with(relative, "common/"))
        return "base";
    for (const char *plugin : plugins) {
        const std::string folder = std::string(plugin) + "/";
        if (starts_with(relative, folder + "algorithms/"))
            return std::string(plugin) + " algorithms";
        if (starts_with(relative, folder))
            return plugin;
    }
    if (starts_with(relative, "host/"))
        return "simulator";
    if (starts_with(relative, "tests/support/"))
        return "test support";
    for (const char *other : {"tools", "tests", "bench", "fuzz"})
        if (starts_with(relative, std::string(other) + "/"))
            return other;
    // Empty for paths outside every folder, including the empty target that resolve returns for
    // unresolved includes.
    return {};
}

bool may_include(const std::string &from, const std::string &to) {
    if (from == to || to.empty())
        return true;
    // Built once on the first call. Each set lists the layers its key may include besides itself;
    // tools, tests, fuzz, test support and bench are decided before the lookup.
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        std::map<std::string, std::set<std::string>> rules{
            {"host interface", {}},
            {"platform", {"host interface"}},
            {"base", {"platform", "host interface"}},
            {"simulator", {"host interface"}},
        };
        for (const char *plugin : plugins) {
            const std::string algorithms = std::string(plugin) + " algorithms";
            rules[algorithms] = {"platform"};
            // A plug-in may use its own algorithms but not another plug-in's, because each set
            // names only its own algorithms layer.
            rules[plugin] = {algorithms, "base", "platform", "host interface"};
        }
        return rules;
    }();
    if (from == "tools" || from == "tests" || from == "fuzz" || from == "test support")
        return true;
    // tests/support files are in the separate "test support" layer, so benchmarks may still
    // include them.
    if (from == "bench")
        return to != "tests";
    const auto rule = allowed.find(from);
    // Any layer that is not in the table gets false.
    return rule != allowed.end() && rule->second.count(to) != 0;
}

std::vector<violation> check_source_tree(const fs::path &root) {
    // Only quoted includes match; angle-bracket includes are never checked.
    static const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\")");
    // Matches #if, #ifdef, #ifndef and #elif lines that name one of these macros as a whole word
    // anywhere on the line.
    static const std::regex system_conditional(
        R"(^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|_MSC_VER|__GNUC__|__clang__|__MINGW32__|__MINGW64__|__x86_64__|__aarch64__)\b)");

    const source_index index = index_tree(root);
    std::vector<violation> found;
    for (const std::string &file : index.files) {
        const std::string layer = layer_of(file);
        const bool may_test_system = layer == "platform" || layer == "tests" || layer == "test support" ||
                                     layer == "fuzz" || is_simulator_os_file(file);
        std::ifstream in(root / file);
        std::string text;
        // Every line is counted, starting from 1, so the reported numbers match the file's own
        // line numbers.
        for (int line = 1; std::getline(in, text); ++line) {
            const size_t first = text.find_first_not_of(" \t");
            if (first == std::string::npos || text[first] != '#')
                continue;   // only preprocessor lines matter; the regular expressions are slow
            std::smatch match;
            if (std::regex_search(text, match, include_line)) {
                const std::string target = resolve(index, root, file, match[1].str());
                const std::string target_layer = layer_of(target);
                if (!may_include(layer, target_layer))
                    found.push_back({file, line, "a file of the " + layer + " layer includes \"" + match[1].str() +
                                                     "\" (" + target + "), which belongs to the " + target_layer + " layer"});
            } else if (!may_test_system && std::regex_search(text, system_conditional)) {
                found.push_back({file, line, "tests the operating system or compiler outside the platform layer: " + text});
            }
        }
    }
    return found;
}

} // namespace layering
