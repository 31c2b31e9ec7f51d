// A small INI document for the host configuration and the preset files: an
// optional unnamed section first, then [SECTION] blocks of KEY=VALUE lines.
// Order of sections and keys is kept so that saved files read like the ones
// loaded: keys nobody touched, comments, blank lines and lines the reader does
// not understand all survive a load/save round trip, where they stood.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

class ini_file {
public:
    struct entry {
        std::string key;
        std::string value;
        bool verbatim = false;        // a comment, blank or unreadable line, kept as `value`
    };
    struct section {
        std::string name;             // empty: the unnamed section before the first header
        std::vector<entry> entries;
    };

    // Parses INI text. Lines that are neither a header, a KEY=VALUE pair, a
    // comment (; or #) nor blank are kept verbatim but carry no value; their
    // 1-based numbers are appended to *bad_lines when given.
    static ini_file parse(std::string_view text, std::vector<int> *bad_lines = nullptr);

    // Reads a file; false when it cannot be opened (the document is then empty).
    bool load(const std::string &path, std::vector<int> *bad_lines = nullptr);
    // Writes the document; false with a reason in *error when it cannot.
    bool save(const std::string &path, std::string *error = nullptr) const;
    std::string to_text() const;

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    const section *find_section(std::string_view name) const;
    const std::vector<section> &sections() const { return sections_; }

private:
    section &section_for(std::string_view name);

    std::vector<section> sections_;
};

} // namespace hostsim
