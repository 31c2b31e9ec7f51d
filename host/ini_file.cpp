#include "ini_file.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace hostsim {
namespace {

std::string_view trim(std::string_view text) {
    const char *space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

} // namespace

ini_file ini_file::parse(std::string_view text, std::vector<int> *bad_lines) {
    ini_file ini;
    section *current = nullptr;
    int line_number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        const std::string_view line = trim(raw);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++line_number;

        // Lines without a value stay where they were, in the section they follow.
        const auto keep_line = [&] {
            if (!current)
                current = &ini.section_for("");
            current->entries.push_back({std::string(), std::string(raw), true});
        };
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            keep_line();
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                if (bad_lines) bad_lines->push_back(line_number);
                keep_line();
                continue;
            }
            current = &ini.section_for(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || trim(line.substr(0, equals)).empty()) {
            if (bad_lines) bad_lines->push_back(line_number);
            keep_line();
            continue;
        }
        if (!current)
            current = &ini.section_for("");
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        // A repeated key keeps the last value, as a reader going top to bottom would.
        bool replaced = false;
        for (entry &e : current->entries) {
            if (!e.verbatim && e.key == key) {
                e.value = std::string(value);
                replaced = true;
            }
        }
        if (!replaced)
            current->entries.push_back({std::string(key), std::string(value)});
    }
    return ini;
}

bool ini_file::load(const std::string &path, std::vector<int> *bad_lines) {
    sections_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    *this = parse(text.str(), bad_lines);
    return true;
}

std::string ini_file::to_text() const {
    std::string text;
    bool after_kept_line = false;
    for (const section &s : sections_) {
        if (!s.name.empty()) {
            // A blank line between sections, unless the file's own lines
            // (a blank or a comment leading into the header) stand there.
            if (!text.empty() && !after_kept_line)
                text += '\n';
            text += '[' + s.name + "]\n";
        }
        after_kept_line = false;
        for (const entry &e : s.entries) {
            text += e.verbatim ? e.value + '\n' : e.key + '=' + e.value + '\n';
            after_kept_line = e.verbatim;
        }
    }
    return text;
}

bool ini_file::save(const std::string &path, std::string *error) const {
    // Write to a temporary file and rename it over the old one, so a failed
    // write never leaves a truncated configuration or preset behind.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error) *error = "cannot open " + temporary + " for writing";
            return false;
        }
        out << to_text();
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temporary;
            return false;
        }
    }
    // std::filesystem::rename replaces an existing file on every system
    // (std::rename does not on Windows).
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        std::remove(temporary.c_str());
        if (error) *error = "cannot replace " + path;
        return false;
    }
    return true;
}

std::optional<std::string> ini_file::get(std::string_view section_name, std::string_view key) const {
    if (const section *s = find_section(section_name))
        for (const entry &e : s->entries)
            if (!e.verbatim && e.key == key)
                return e.value;
    return std::nullopt;
}

void ini_file::set(std::string_view section_name, std::string_view key, std::string_view value) {
    section &s = section_for(section_name);
    for (entry &e : s.entries) {
        if (!e.verbatim && e.key == key) {
            e.value = std::string(value);
            return;
        }
    }
    // A new key goes after the section's last value, before the blank lines
    // and comments that lead into the next section.
    auto at = s.entries.end();
    while (at != s.entries.begin() && std::prev(at)->verbatim)
        --at;
    s.entries.insert(at, {std::string(key), std::string(value)});
}

const ini_file::section *ini_file::find_section(std::string_view name) const {
    for (const section &s : sections_)
        if (s.name == name)
            return &s;
    return nullptr;
}

ini_file::section &ini_file::section_for(std::string_view name) {
    for (section &s : sections_)
        if (s.name == name)
            return s;
    // The unnamed section must stay first: it has no header of its own.
    if (name.empty())
        return *sections_.insert(sections_.begin(), section{});
    sections_.push_back({std::string(name), {}});
    return sections_.back();
}

} // namespace hostsim
