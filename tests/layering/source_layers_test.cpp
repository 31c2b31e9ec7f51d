// The layering of the source tree: every include goes down the layers, and
// only the platform layer and the simulator's os_* files ask which system
// they are built for.
#include "source_layers.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string describe(const std::vector<layering::violation> &violations) {
    std::string text;
    for (const layering::violation &v : violations)
        text += v.file + ":" + std::to_string(v.line) + ": " + v.message + "\n";
    return text;
}

// A throw-away source tree under the system's temporary folder.
class scratch_tree {
public:
    scratch_tree() : root_(fs::temp_directory_path() / ("layering_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
        fs::remove_all(root_);
    }
    ~scratch_tree() { fs::remove_all(root_); }
    void write(const std::string &relative, const std::string &text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    const fs::path &root() const { return root_; }

private:
    fs::path root_;
};

} // namespace

TEST(source_layers, the_source_tree_keeps_its_layers) {
    const std::vector<layering::violation> violations = layering::check_source_tree(ADDONS_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(source_layers, wrong_way_includes_and_system_tests_are_reported) {
    scratch_tree tree;
    tree.write("common/interface/host/api.hpp", "#pragma once\n#include \"log.hpp\"\n");
    tree.write("common/log.hpp", "#include \"host/api.hpp\"\n#include \"platform.hpp\"\n");
    tree.write("common/platform/platform.hpp", "#if defined(_WIN32)\n#endif\n");
    tree.write("grading/algorithms/spline.hpp", "#include \"platform.hpp\"\n#include \"host/api.hpp\"\n");
    tree.write("grading/runtime.cpp", "#include \"spline.hpp\"\n#include \"log.hpp\"\n");
    tree.write("luts/panel.cpp", "#include \"spline.hpp\"\n");
    tree.write("host/sim.cpp", "#include \"host/api.hpp\"\n#include \"platform.hpp\"\n#ifdef __GNUC__\n#endif\n");
    tree.write("host/os_posix.cpp", "#if defined(__linux__)\n#endif\n");
    tree.write("tests/support/fake.hpp", "#pragma once\n");
    tree.write("tests/grading/old_fake.hpp", "#pragma once\n");
    tree.write("bench/b.cpp", "#include \"fake.hpp\"\n#include \"../tests/grading/old_fake.hpp\"\n");

    std::vector<std::pair<std::string, int>> where;
    for (const layering::violation &v : layering::check_source_tree(tree.root()))
        where.push_back({v.file, v.line});
    std::sort(where.begin(), where.end());
    const std::vector<std::pair<std::string, int>> expected{
        {"bench/b.cpp", 2},                     // a benchmark reaching into tests/
        {"common/interface/host/api.hpp", 2},   // the host interface including the base
        {"grading/algorithms/spline.hpp", 2},   // an algorithm including the host interface
        {"host/sim.cpp", 2},                    // the simulator including the platform layer
        {"host/sim.cpp", 3},                    // the simulator testing the compiler outside os_*
        {"luts/panel.cpp", 1},                  // one plug-in including another's algorithms
    };
    EXPECT_EQ(where, expected);
}

TEST(source_layers, each_layer_may_use_only_the_layers_below) {
    struct edge {
        const char *from, *to;
        bool allowed;
    };
    const edge edges[] = {
        {"grading", "grading algorithms", true}, {"grading", "base", true},
        {"grading", "luts", false},              {"grading", "simulator", false},
        {"base", "grading", false},              {"platform", "base", false},
        {"simulator", "platform", false},        {"simulator", "host interface", true},
        {"dof algorithms", "platform", true},    {"dof algorithms", "base", false},
        {"bench", "test support", true},         {"bench", "tests", false},
        {"tests", "simulator", true},
    };
    for (const edge &e : edges)
        EXPECT_EQ(layering::may_include(e.from, e.to), e.allowed) << e.from << " -> " << e.to;
}
