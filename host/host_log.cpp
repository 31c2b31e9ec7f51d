/*
 * Keeps the host's log, call trace and misuse lines in memory, all guarded by one mutex. The log
 * and trace lists are trimmed from the front once they reach the cap, and the take methods drain
 * them. The export list and the misuse list stop growing at the cap instead, so their earliest
 * lines survive.
 */
#include "host_log.hpp"

#include "running_module.hpp"

#include <fmt/format.h>

#include <utility>

namespace hostsim {
namespace {

template <typename T>
void append_capped(std::vector<T> &lines, T line, size_t cap, size_t &dropped) {
    // When the list is full, the oldest half goes in one erase. With a cap of 200000, the 200001st
    // line removes 100000 lines and leaves 100001, so the erase cost is paid once per cap/2
    // appends.
    if (lines.size() >= cap) {
        const size_t drop = cap / 2;
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(drop));
        dropped += drop;
    }
    lines.push_back(std::move(line));
}

} // namespace

std::string log_level_name(int level) {
    switch (level) {
    case 1: return "error";
    case 2: return "warning";
    case 3: return "info";
    case 4: return "debug";
    default: return fmt::format("level{}", level);
    }
}

void host_log::message(int level, std::string text, std::string module) {
    std::lock_guard lock(mutex_);
    append_capped(log_, log_line{level, std::move(text), std::move(module)}, max_lines, dropped_log_);
}

void host_log::trace(std::string text, bool host_export) {
    std::lock_guard lock(mutex_);
    // Export calls are never trimmed or taken: past the cap they stop being kept, so export_calls
    // still shows the first ones.
    if (host_export && exports_.size() < max_lines)
        exports_.push_back(text);
    append_capped(trace_, trace_line{std::move(text), host_export}, max_lines, dropped_trace_);
}

void host_log::misuse(std::string what) {
    misuse_by(running_module::current(), std::move(what));
}

void host_log::misuse_by(std::string module, std::string what) {
    std::lock_guard lock(mutex_);
    // Every breach counts; beyond the cap only the count grows (one line is
    // enough to fail a run, and the first ones say why).
    if (++misuse_count_ <= max_lines)
        misuse_.push_back(fmt::format("misuse|{}|{}", module, what));
}

std::vector<std::string> host_log::take_misuse() {
    std::lock_guard lock(mutex_);
    // The list is emptied, but misuse_count_ keeps its value, so misuse_count covers every breach
    // since start.
    return std::exchange(misuse_, {});
}

size_t host_log::misuse_count() const {
    std::lock_guard lock(mutex_);
    return misuse_count_;
}

std::vector<log_line> host_log::take_log() {
    std::lock_guard lock(mutex_);
    std::vector<log_line> lines;
    // The note goes first as a warning, and its count is reset so the next take reports only new
    // drops.
    if (dropped_log_)
        lines.push_back({2, fmt::format("{} earlier log lines were dropped", dropped_log_), "host"});
    dropped_log_ = 0;
    for (log_line &line : log_)
        lines.push_back(std::move(line));
    log_.clear();
    return lines;
}

std::vector<trace_line> host_log::take_trace() {
    std::lock_guard lock(mutex_);
    std::vector<trace_line> lines;
    if (dropped_trace_)
        lines.push_back({fmt::format("({} earlier calls were dropped)", dropped_trace_), false});
    dropped_trace_ = 0;
    for (trace_line &line : trace_)
        lines.push_back(std::move(line));
    trace_.clear();
    return lines;
}

std::vector<std::string> host_log::export_calls() const {
    std::lock_guard lock(mutex_);
    return exports_;
}

} // namespace hostsim
