// Writes the sample LUT library into a folder:
//   make_sample_luts FOLDER
#include <cstdio>
#include <string>

#include "sample_luts.hpp"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_luts FOLDER\n");
        return 2;
    }
    std::string error;
    if (!sample_luts::write_sample_library(argv[1], error)) {
        std::fprintf(stderr, "make_sample_luts: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
