#include "lut_metadata.hpp"

#include <array>
#include <sstream>
#include <streambuf>
#include <system_error>

#include "decimal_text.hpp"
#include "file_name_hash.hpp"
#include "path_text.hpp"
#include "regular_file.hpp"

namespace luts {

namespace {

constexpr const char *metadata_error_text = "Error while reading LUT metadata.";

// The two-character label separator "\0" becomes a line feed, so that each
// label can be read as one line of the remainder.
std::string split_labels_at_separator(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '\\' && at + 1 < line.size() && line[at + 1] == '0') {
            text.push_back('\n');
            ++at;
        } else {
            text.push_back(line[at]);
        }
    }
    return text;
}

bool has_visible_character(std::string_view text) {
    return text.find_first_not_of(" \t\n\v\f\r") != std::string_view::npos;
}

std::string trim_spaces(const std::string &text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Reads the next line, without its line end (LF; a CR before it is dropped,
// as a text-mode read on Windows does, so the file reads alike everywhere).
// At most `limit` bytes are kept: a longer line is reported as too long and
// the rest of it skipped.
enum class line_read { line, too_long, end };
line_read read_bounded_line(std::istream &text, std::string &line, size_t limit) {
    line.clear();
    std::streambuf *buffer = text.rdbuf();
    if (buffer == nullptr)
        return line_read::end;
    bool any = false, too_long = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n')
            break;
        // One byte more than the limit is kept, for a CR before the LF.
        if (line.size() <= limit)
            line.push_back(char(c));
        else
            too_long = true;
    }
    if (!any)
        return line_read::end;
    if (!too_long && !line.empty() && line.back() == '\r')
        line.pop_back();
    return too_long || line.size() > limit ? line_read::too_long : line_read::line;
}

// The metadata file's bytes, read through a buffer.
class regular_file_buffer final : public std::streambuf {
public:
    explicit regular_file_buffer(platform::regular_file &file) : file_(file) {}

private:
    int_type underflow() override {
        const size_t got = file_.read_at(offset_, buffer_.data(), buffer_.size());
        if (got == 0)
            return traits_type::eof();
        offset_ += got;
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(buffer_[0]);
    }

    platform::regular_file &file_;
    uint64_t offset_ = 0;
    std::array<char, 64 * 1024> buffer_{};
};

} // namespace

lut_metadata parse_metadata_line(std::string_view line) {
    // Read as a stream on purpose: a field counts as read only while the
    // stream stays good, which is what makes "no comma after the fourth field"
    // and "no comma at all" invalid.
    std::istringstream stream(split_labels_at_separator(line));
    lut_metadata metadata;
    metadata.valid = stream.good();

    std::getline(stream, metadata.name, ',');
    metadata.hash = file_name_hash(metadata.name);
    metadata.valid = metadata.valid && stream.good();

    int32_t *const numbers[] = {&metadata.atlas_count, &metadata.tile_size, &metadata.tile_amount};
    for (int32_t *number : numbers) {
        if (!metadata.valid)
            return metadata;
        std::string field;
        std::getline(stream, field, ',');
        const auto value = parse_leading_int32(field);
        if (!value) {
            // Not a number, or out of the 32-bit range: the line is unusable.
            metadata.valid = false;
            return metadata;
        }
        *number = *value;
        metadata.valid = stream.good();
    }
    if (!metadata.valid)
        return metadata;

    std::string label;
    while (stream.good()) {
        std::getline(stream, label, '\n');
        label = trim_spaces(label);
        if (has_visible_character(label))
            metadata.labels.push_back(label);
    }
    return metadata;
}

void fill_metadata_table(std::istream &text, metadata_table &table, lut_messages &messages) {
    table.clear();
    std::string line;
    for (line_read read; (read = read_bounded_line(text, line, lut_metadata_max_line_bytes)) != line_read::end;) {
        lut_metadata metadata = read == line_read::line ? parse_metadata_line(line) : lut_metadata{};
        if (!metadata.valid) {
            messages.push_back({lut_message_level::info, metadata_error_text});
            continue;
        }
        const uint64_t hash = metadata.hash;
        table.try_emplace(hash, std::make_unique<lut_metadata>(std::move(metadata)));
    }
}

bool read_lut_metadata(const std::filesystem::path &csv_path, metadata_table &table,
                       lut_messages &messages) {
    std::error_code error;
    const auto status = std::filesystem::status(csv_path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        messages.push_back({lut_message_level::info, "No LUT metadata found, inferring from files instead..."});
        table.clear();
        return false;
    }
    messages.push_back({lut_message_level::info, "Reading LUT metadata..."});
    table.clear();
    // Only a regular file: a named pipe would block the reload for ever.
    platform::regular_file file;
    if (file.open(csv_path) != platform::regular_file::open_result::opened) {
        messages.push_back({lut_message_level::warning,
                            "Unable to open LUT metadata file: " + narrow_path_text(csv_path) + "."});
        return true;
    }
    regular_file_buffer buffer(file);
    std::istream text(&buffer);
    fill_metadata_table(text, table, messages);
    return true;
}

} // namespace luts
