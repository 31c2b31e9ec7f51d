// What the host records for tests and for `hostsim trace`: the log (every
// ReShadeLogMessage and the host's own warnings, with level and module), the
// call trace (every host export and every method on a host object that a
// plug-in called, one line each, in call order) and the misuse channel (every
// breach of the host contract by a plug-in, counted; kept apart from the log
// so a plug-in's own lines can never pass for one, nor hide one). Readers
// take the lines recorded since their previous read. Plug-ins may log from
// any thread, so the lists are guarded by one mutex; no callback runs while
// it is held.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace hostsim {

struct log_line {
    int level = 3;            // 1 error, 2 warning, 3 info, others as given
    std::string text;
    std::string module;       // the module's NAME, or "host"
};

struct trace_line {
    std::string text;
    bool host_export = false; // a call of a host export (as opposed to an object method)
};

// "error", "warning", "info", "debug" for 1-4, "level<N>" otherwise.
std::string log_level_name(int level);

class host_log {
public:
    void message(int level, std::string text, std::string module);
    void warning(std::string text) { message(2, std::move(text), "host"); }
    void error(std::string text) { message(1, std::move(text), "host"); }
    void info(std::string text) { message(3, std::move(text), "host"); }
    void trace(std::string text, bool host_export = false);

    // A breach of the host contract by the module NAME (or, without a name, by
    // the running module): "misuse|NAME|what".
    void misuse(std::string what);
    void misuse_by(std::string module, std::string what);
    std::vector<std::string> take_misuse();
    // Breaches since start, read or not.
    size_t misuse_count() const;

    // Lines since the previous take; a note line leads when the caps dropped some.
    std::vector<log_line> take_log();
    std::vector<trace_line> take_trace();
    // Every export call recorded since start (for `hostsim trace`).
    std::vector<std::string> export_calls() const;

private:
    // Long runs without readers would grow without bound: keep the newest lines.
    static constexpr size_t max_lines = 200000;

    mutable std::mutex mutex_;
    std::vector<log_line> log_;
    std::vector<trace_line> trace_;
    std::vector<std::string> exports_;
    std::vector<std::string> misuse_;
    size_t misuse_count_ = 0;
    size_t dropped_log_ = 0, dropped_trace_ = 0;
};

} // namespace hostsim
