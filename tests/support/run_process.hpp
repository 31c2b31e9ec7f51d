// Starting a program with its standard streams redirected to files, for the
// end-to-end tests that run hostsim. One implementation per system.
#pragma once

#include <string>
#include <vector>

namespace hostsim_test {

// Runs words[0] with the other words as its arguments, standard input read
// from in_path and standard output and error written to out_path and
// err_path, and waits for it. Returns its exit status, or -1 with a reason in
// *failure when it could not be started or did not exit normally.
int run_process(const std::vector<std::string> &words, const std::string &in_path, const std::string &out_path,
                const std::string &err_path, std::string *failure);

// The identifier of this process (for unique temporary names).
long current_process_id();

} // namespace hostsim_test
