/*
 * Runs the hostsim program as a child process with its standard input, output and error going to
 * files in a fresh temporary folder, then reads those files back into a run_result whose helpers
 * search the output line by line. run_script turns a script and NAME=VALUE variables into
 * arguments for run_hostsim, which puts hostsim_path() first and hands the words to run_process.
 * temp_folder names each folder after the process id and a per-process counter, and removes it
 * when destroyed.
 */
#include "hostsim_runner.hpp"

#include "run_process.hpp"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hostsim_test {
namespace {

// The static atomic counter gives each folder in one process, on any thread, a new suffix, and the
// process id keeps test processes running at once apart; e.g. process 4120 gets "_4120_0", then
// "_4120_1".
std::string unique_suffix() {
    static std::atomic<int> counter{0};
    return std::to_string(current_process_id()) + "_" + std::to_string(counter++);
}

} // namespace

// getline splits at '\n', so "a\nb\n" gives {"a", "b"} with no empty last line, while "a\n\nb"
// keeps the empty middle line; each helper below calls this again and splits the whole output
// anew.
std::vector<std::string> run_result::lines() const {
    std::vector<std::string> list;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        list.push_back(line);
    return list;
}

bool run_result::has_line(std::string_view line) const {
    for (const std::string &l : lines())
        if (l == line)
            return true;
    return false;
}

// substr stops at the line's end, so a line shorter than the prefix never matches, and an empty
// prefix matches every line.
std::vector<std::string> run_result::lines_starting_with(std::string_view prefix) const {
    std::vector<std::string> list;
    for (const std::string &l : lines())
        if (std::string_view(l).substr(0, prefix.size()) == prefix)
            list.push_back(l);
    return list;
}

size_t run_result::count_line(std::string_view line) const {
    const std::vector<std::string> all = lines();
    return size_t(std::count(all.begin(), all.end(), line));
}

// An empty expected list is found in any output that has at least one line, since std::search then
// returns the first position.
bool run_result::has_sequence(const std::vector<std::string> &expected) const {
    const std::vector<std::string> all = lines();
    return std::search(all.begin(), all.end(), expected.begin(), expected.end()) != all.end();
}

// E.g. lines "a", "b", "c", "d" with from "b" and to "d" give {"c"}; with to "x" or empty they
// give {"c", "d"}. The search for `to` starts after `from`, so from == to stops at its next
// repeat.
std::vector<std::string> run_result::between(std::string_view from, std::string_view to) const {
    const std::vector<std::string> all = lines();
    auto begin = std::find(all.begin(), all.end(), from);
    if (begin == all.end())
        return {};
    ++begin;
    return {begin, to.empty() ? all.end() : std::find(begin, all.end(), to)};
}

// The program and the modules' folder as this system spells an absolute
// path: under Windows a drive path, the form hostsim itself gives ${ADDONS}.
std::string hostsim_path() { return std::filesystem::absolute(HOSTSIM_PATH).make_preferred().string(); }
std::string addons_dir() { return std::filesystem::absolute(HOSTSIM_ADDONS_DIR).make_preferred().string(); }
std::string source_dir() { return HOSTSIM_SOURCE_DIR; }

run_result run_hostsim(const std::vector<std::string> &arguments, std::string_view input) {
    // Standard input, output and error go through files: no pipe can fill up
    // and stall either side, whatever the script prints.
    temp_folder io("hostsim_io");
    const std::string in_path = io.write("stdin", input);
    const std::string out_path = io / "stdout", err_path = io / "stderr";

    std::vector<std::string> words{hostsim_path()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    run_result result;
    std::string failure;
    // When hostsim cannot be started or waited for, the reason replaces the error text, the output
    // stays empty and exit_status is -1.
    result.exit_status = run_process(words, in_path, out_path, err_path, &failure);
    if (!failure.empty()) {
        result.errors = failure;
        return result;
    }
    result.output = read_file(out_path);
    result.errors = read_file(err_path);
    return result;
}

run_result run_script(std::string_view script, const std::map<std::string, std::string> &variables) {
    std::vector<std::string> arguments{"script", "-"};
    for (const auto &[name, value] : variables)
        arguments.push_back(name + "=" + value);
    return run_hostsim(arguments, script);
}

temp_folder::temp_folder(std::string_view name)
    : path_(std::filesystem::temp_directory_path() / (std::string(name) + "_" + unique_suffix())) {
    // Clears any folder of the same name left by an earlier run, so the folder always starts
    // empty.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

temp_folder::~temp_folder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

std::string temp_folder::write(std::string_view file, std::string_view text) const {
    const std::string path = (path_ / file).string();
    // Binary mode writes the text byte for byte, with no newline translation on Windows.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Checked after writing, so a failed open and a failed write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives nothing to copy, so the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

} // namespace hostsim_test
