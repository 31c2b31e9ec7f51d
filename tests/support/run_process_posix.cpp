/*
 * Starts a program with posix_spawn, with its standard input, output and error opened from the
 * given files in the child. It then waits for the program and turns the wait status into an exit
 * status.
 */
#include "run_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char **environ;

namespace hostsim_test {

int run_process(const std::vector<std::string> &words, const std::string &in_path, const std::string &out_path,
                const std::string &err_path, std::string *failure) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 0, 1 and 2 are opened in the child only; the output files are created with mode
    // 0600 or truncated.
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // argv needs non-const char pointers, so the words are copied and the copy lives until
    // posix_spawn returns.
    std::vector<std::string> arguments = words;
    std::vector<char *> argv;
    for (std::string &w : arguments)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // argv[0] is used as the path with no PATH search, and the child gets this process's
    // environment.
    const int spawn_error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawn_error != 0) {
        *failure = "cannot start " + words[0];
        return -1;
    }
    int status = 0;
    // A signal that interrupts waitpid would lose the child's status, so EINTR retries.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            *failure = "cannot wait for " + words[0];
            return -1;
        }
    }
    // A child killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long current_process_id() {
    return long(getpid());
}

} // namespace hostsim_test
