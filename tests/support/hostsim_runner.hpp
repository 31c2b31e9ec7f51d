// Runs the built hostsim program on a script for end-to-end tests:
//
//   const auto result = hostsim_test::run_script(R"(
//       load ${ADDONS}/mosaik.addon64
//       device
//       runtime
//       frame 3
//       log
//   )");
//   EXPECT_EQ(result.exit_status, 0) << result.output;
//   EXPECT_TRUE(result.has_line("info|Initialized."));
//
// The script goes to `hostsim script -` on standard input. ${ADDONS} and
// ${SOURCE} are predefined by hostsim; more variables can be passed.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim_test {

struct run_result {
    int exit_status = -1;      // the program's exit status; -1 when it did not exit normally
    std::string output;        // standard output
    std::string errors;        // standard error (sanitizer reports land here)

    std::vector<std::string> lines() const;
    bool has_line(std::string_view line) const;
    // Lines that start with the prefix, in order.
    std::vector<std::string> lines_starting_with(std::string_view prefix) const;
    // How often the line stands in the output.
    size_t count_line(std::string_view line) const;
    // True when the lines stand one after the other somewhere in the output.
    bool has_sequence(const std::vector<std::string> &expected) const;
    // The lines after the first line equal to `from`, up to the next line
    // equal to `to` (or the end when `to` is empty or never comes); none
    // when `from` never comes.
    std::vector<std::string> between(std::string_view from, std::string_view to = {}) const;
};

// Runs `hostsim script -` with the script on standard input and NAME=VALUE
// definitions on the command line.
run_result run_script(std::string_view script, const std::map<std::string, std::string> &variables = {});

// Runs hostsim with any arguments (for `trace` and `demo`).
run_result run_hostsim(const std::vector<std::string> &arguments, std::string_view input = {});

std::string hostsim_path();
std::string addons_dir();
std::string source_dir();

// A fresh empty folder under the system's temporary folder, removed when the
// object goes away.
class temp_folder {
public:
    explicit temp_folder(std::string_view name);
    ~temp_folder();
    temp_folder(const temp_folder &) = delete;
    temp_folder &operator=(const temp_folder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::string operator/(std::string_view file) const { return (path_ / file).string(); }
    // Writes a text file into the folder and returns its path.
    std::string write(std::string_view file, std::string_view text) const;

private:
    std::filesystem::path path_;
};

std::string read_file(const std::string &path);

} // namespace hostsim_test
