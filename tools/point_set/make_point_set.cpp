// Writes the plug-in's built-in point set (resource "COULOMB_131072_12BPC"),
// or checks that a file holds exactly what this tool writes.
//
//   make_point_set <output file> [--count N]
//   make_point_set --verify <file> [--count N]
//
// --count limits the work to the first N points (a power of two: those are
// the same in every build); --verify compares them with the file's first
// 3·N bytes and exits with 1 on the first difference.
#include "point_set.hpp"
#include "progressive_point_set.hpp"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: make_point_set <output file> [--count N]\n"
                         "       make_point_set --verify <file> [--count N]\n");
    return 2;
}

bool parse_count(const char *text, size_t &count) {
    const char *end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, count);
    return error == std::errc{} && rest == end && count > 0 && count <= dof::point_set_capacity;
}

int verify(const std::string &path, const std::vector<uint8_t> &expected) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "make_point_set: cannot read %s\n", path.c_str());
        return 1;
    }
    const std::vector<uint8_t> actual{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (size_t i = 0; i < expected.size(); ++i) {
        if (i >= actual.size() || actual[i] != expected[i]) {
            std::fprintf(stderr, "make_point_set: %s differs from the generated set at byte %zu (point %zu)\n",
                         path.c_str(), i, i / 3);
            return 1;
        }
    }
    std::printf("%s: the first %zu points match\n", path.c_str(), expected.size() / 3);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    std::string output, verify_path;
    size_t count = dof::point_set_capacity;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--count" && i + 1 < argc) {
            if (!parse_count(argv[++i], count)) return usage();
        } else if (argument == "--verify" && i + 1 < argc) {
            verify_path = argv[++i];
        } else if (output.empty() && argument.rfind("--", 0) != 0) {
            output = argument;
        } else {
            return usage();
        }
    }
    if (output.empty() == verify_path.empty()) return usage();

    const std::vector<uint8_t> bytes = point_set_tool::pack_points(point_set_tool::build_progressive_points(count));
    if (!verify_path.empty()) return verify(verify_path, bytes);

    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "make_point_set: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
