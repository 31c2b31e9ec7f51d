// The project's layers as the build draws them, and a check of every quoted
// include and every operating-system or compiler conditional in the source
// tree against them. The build gives each layer its own target and include
// root; this check also catches what include roots cannot (a relative path
// into another layer's folder, a root that several layers share).
//
// A file belongs to the layer of the first rule its path (relative to the
// source root, with '/') matches:
//   common/interface/**        host interface      may include: itself
//   common/platform/**         platform layer      host interface
//   common/*                   plug-in base        platform, host interface
//   P/algorithms/**            P's algorithms      platform (P = grading, dof, luts)
//   P/**                       plug-in P           P's algorithms, base, platform, host interface
//   host/**                    simulator           host interface
//   tools/**, tests/**         tools and tests     anything
//   bench/**                   benchmarks          anything but tests/ (tests/support excepted)
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

struct violation {
    std::string file;       // relative to the source root
    int line = 0;
    std::string message;    // what was included or tested, and why it is not allowed
};

// The layer name of a file path relative to the source root ("" for files
// outside every layer, which are not checked).
std::string layer_of(const std::string &relative_path);

// Whether a file of layer `from` may include a file of layer `to`.
bool may_include(const std::string &from, const std::string &to);

// Every forbidden include and every operating-system or compiler conditional
// outside the platform layer, the simulator's os_* files and the tests, in
// the C++ sources under the given root (build folders and dependencies are
// skipped).
std::vector<violation> check_source_tree(const std::filesystem::path &root);

} // namespace layering
