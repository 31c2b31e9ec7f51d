/*
 * Parses effect declaration text one line at a time: lex_line splits a line into tokens, and the
 * first token picks the uniform, texture or technique parser, which validates the rest and appends
 * to one effect_declaration. The first bad line ends parsing, and the result then carries that
 * line's number and reason but no effect, so declarations from earlier lines are discarded.
 * load_effect_declaration reads a whole file and names the effect after it.
 * format_declaration_error and format_name turn results and formats into text.
 */
#include "effect_declaration.hpp"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace hostsim {
namespace {

// Upper bounds checked by parse_size: each texture side and each uniform array's element count.
constexpr uint32_t max_texture_size = 16384;
constexpr uint32_t max_array_size = 1024;

// Words of one declaration line: names and numbers, the punctuation = , [ ]
// as words of their own, and double-quoted strings (kept with a marker so an
// annotation value can be told from a name).
struct token {
    std::string text;
    bool quoted = false;
};

// Appends to tokens. A # outside quotes ends the line, and a quoted string has no escapes and ends
// at the next quote. For example, source="A B" # x gives source, =, then A B marked quoted.
bool lex_line(std::string_view line, std::vector<token> &tokens, std::string &reason) {
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        // Skipping '\r' lets files with CRLF line ends parse like LF files.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '#') {
            break;
        } else if (c == '=' || c == ',' || c == '[' || c == ']') {
            tokens.push_back({std::string(1, c), false});
            ++at;
        } else if (c == '"') {
            const size_t end = line.find('"', at + 1);
            if (end == std::string_view::npos) {
                reason = "unterminated string";
                return false;
            }
            tokens.push_back({std::string(line.substr(at + 1, end - at - 1)), true});
            at = end + 1;
        } else {
            // A bare word ends at a blank, punctuation, # or quote, so x#y yields x followed by a
            // comment.
            const size_t end = line.find_first_of(" \t\r#=,[]\"", at);
            tokens.push_back({std::string(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at)), false});
            at = end == std::string_view::npos ? line.size() : end;
        }
    }
    return true;
}

// A name is a letter or underscore followed by letters, digits or underscores; a quoted token is
// never a name, even if its text would be one.
bool is_name(const token &t) {
    if (t.quoted || t.text.empty() || !(std::isalpha(static_cast<unsigned char>(t.text[0])) || t.text[0] == '_'))
        return false;
    for (char c : t.text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// The whole token must convert, with no trailing characters, and the value must lie in [min, max];
// "12px" and "0" with min 1 both fail.
bool parse_size(const token &t, uint32_t min, uint32_t max, uint32_t &out) {
    if (t.quoted)
        return false;
    const auto [end, error] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), out);
    return error == std::errc() && end == t.text.data() + t.text.size() && out >= min && out <= max;
}

// Matches a base type as a prefix, then takes the rest as the component count: "float3" gives
// float32 with 3, "int" gives 1, while "float5" or "float10" match no base and fail.
bool parse_type(std::string_view text, value_type &type, uint32_t &components) {
    static const std::pair<std::string_view, value_type> bases[] = {
        {"bool", value_type::boolean}, {"int", value_type::int32},
        {"uint", value_type::uint32},  {"float", value_type::float32}};
    for (const auto &[base, base_type] : bases) {
        if (text.substr(0, base.size()) != base)
            continue;
        const std::string_view rest = text.substr(base.size());
        if (rest.empty()) {
            components = 1;
        } else if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
            components = uint32_t(rest[0] - '0');
        } else {
            continue;
        }
        type = base_type;
        return true;
    }
    return false;
}

// Cursor over the tokens of one line with the checks every declaration uses.
class line_parser {
public:
    // next() does no bounds check; every caller tests at_end() or peek() before calling it.
    explicit line_parser(std::vector<token> tokens) : tokens_(std::move(tokens)) {}

    bool at_end() const { return at_ >= tokens_.size(); }
    const token *peek() const { return at_end() ? nullptr : &tokens_[at_]; }
    const token &next() { return tokens_[at_++]; }
    bool accept(std::string_view punctuation) {
        if (!at_end() && !tokens_[at_].quoted && tokens_[at_].text == punctuation) {
            ++at_;
            return true;
        }
        return false;
    }
    // Used in messages to quote the offending token, or to say the line ended early.
    std::string describe_next() const {
        return at_end() ? "end of line" : "\"" + tokens_[at_].text + "\"";
    }

private:
    std::vector<token> tokens_;
    size_t at_ = 0;
};

// Expects, in order: type, name, an optional [size], optional = values, then annotations. The name
// is checked only against uniforms already appended, so a later duplicate is the one reported.
bool parse_uniform(line_parser &p, effect_declaration &effect, std::string &reason) {
    uniform_declaration u;
    if (p.at_end() || !parse_type(p.peek()->text, u.type, u.components)) {
        reason = "expected a type (bool, int, uint or float with 1-4 components) but found " + p.describe_next();
        return false;
    }
    p.next();
    if (p.at_end() || !is_name(*p.peek())) {
        reason = "expected a uniform name but found " + p.describe_next();
        return false;
    }
    u.name = p.next().text;
    for (const uniform_declaration &other : effect.uniforms) {
        if (other.name == u.name) {
            reason = "uniform " + u.name + " is declared twice";
            return false;
        }
    }
    if (p.accept("[")) {
        if (p.at_end() || !parse_size(*p.peek(), 1, max_array_size, u.array_size)) {
            reason = fmt::format("array size must be a number from 1 to {} but found {}", max_array_size, p.describe_next());
            return false;
        }
        p.next();
        if (!p.accept("]")) {
            reason = "expected ] but found " + p.describe_next();
            return false;
        }
    }
    if (p.accept("=")) {
        do {
            // A quoted token is refused as a value; parse_value converts each bare word according
            // to the declared type.
            if (p.at_end() || p.peek()->quoted) {
                reason = "expected a value but found " + p.describe_next();
                return false;
            }
            double value = 0;
            if (!parse_value(u.type, p.next().text, value, reason))
                return false;
            u.initial.push_back(value);
        } while (p.accept(","));
        // For example, float2 Weights[3] needs 2 x 3 = 6 values; giving five reports "needs 6
        // values but has 5".
        if (u.initial.size() != u.value_count()) {
            reason = fmt::format("uniform {} needs {} values but has {}", u.name, u.value_count(), u.initial.size());
            return false;
        }
    } else {
        // Without = every stored value starts at zero, with value_count() entries.
        u.initial.assign(u.value_count(), 0.0);
    }
    // The remaining tokens must be key="text" pairs; keys are stored in order without a duplicate
    // check.
    while (!p.at_end()) {
        if (!is_name(*p.peek())) {
            reason = "expected an annotation name=\"text\" but found " + p.describe_next();
            return false;
        }
        std::string key = p.next().text;
        if (!p.accept("=") || p.at_end() || !p.peek()->quoted) {
            reason = "annotation " + key + " needs a quoted text value";
            return false;
        }
        u.annotations.emplace_back(std::move(key), p.next().text);
    }
    effect.uniforms.push_back(std::move(u));
    return true;
}

// Expects a name, a width, a height, a format, and then optionally semantic=NAME, with nothing
// after that.
bool parse_texture(line_parser &p, effect_declaration &effect, std::string &reason) {
    texture_declaration t;
    if (p.at_end() || !is_name(*p.peek())) {
        reason = "expected a texture name but found " + p.describe_next();
        return false;
    }
    t.name = p.next().text;
    for (const texture_declaration &other : effect.textures) {
        if (other.name == t.name) {
            reason = "texture " + t.name + " is declared twice";
            return false;
        }
    }
    // The same check reads the width and then the height, so one message covers a missing or
    // out-of-range value for either.
    for (uint32_t *size : {&t.width, &t.height}) {
        if (p.at_end() || !parse_size(*p.peek(), 1, max_texture_size, *size)) {
            reason = fmt::format("texture {} needs a width and a height from 1 to {} but found {}", t.name, max_texture_size, p.describe_next());
            return false;
        }
        p.next();
    }
    // A missing format becomes an empty string and is reported as found "".
    const std::string format = p.at_end() ? std::string() : p.next().text;
    if (format == "rgba8") {
        t.format = rs::format::r8g8b8a8_unorm;
    } else if (format == "rgba16") {
        t.format = rs::format::r16g16b16a16_unorm;
    } else if (format == "rgba32f") {
        t.format = rs::format::r32g32b32a32_float;
    } else {
        reason = "texture format must be rgba8, rgba16 or rgba32f but found \"" + format + "\"";
        return false;
    }
    if (!p.at_end()) {
        if (p.next().text != "semantic" || !p.accept("=") || p.at_end() || !is_name(*p.peek())) {
            reason = "expected semantic=<NAME> after the texture format";
            return false;
        }
        t.semantic = p.next().text;
    }
    if (!p.at_end()) {
        reason = "unexpected " + p.describe_next() + " after the texture declaration";
        return false;
    }
    effect.textures.push_back(std::move(t));
    return true;
}

// The on/off word is optional; without it, enabled keeps its default of true.
bool parse_technique(line_parser &p, effect_declaration &effect, std::string &reason) {
    technique_declaration t;
    if (p.at_end() || !is_name(*p.peek())) {
        reason = "expected a technique name but found " + p.describe_next();
        return false;
    }
    t.name = p.next().text;
    for (const technique_declaration &other : effect.techniques) {
        if (other.name == t.name) {
            reason = "technique " + t.name + " is declared twice";
            return false;
        }
    }
    if (!p.at_end()) {
        const std::string state = p.next().text;
        if (state != "on" && state != "off") {
            reason = "technique state must be on or off but found \"" + state + "\"";
            return false;
        }
        t.enabled = state == "on";
    }
    if (!p.at_end()) {
        reason = "unexpected " + p.describe_next() + " after the technique declaration";
        return false;
    }
    effect.techniques.push_back(std::move(t));
    return true;
}

} // namespace

// Line numbers count from 1. A final line without a newline is still parsed, and a trailing
// newline adds no empty line, because the loop stops once the text is empty. Blank and
// comment-only lines produce no tokens and are skipped.
declaration_result parse_effect_declaration(std::string_view text, std::string effect_name) {
    declaration_result result;
    effect_declaration effect;
    effect.name = std::move(effect_name);
    int line_number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++line_number;

        std::vector<token> tokens;
        std::string reason;
        bool ok = lex_line(line, tokens, reason);
        // A lexing error skips the keyword dispatch but is reported with its line number, just
        // like a parser error.
        if (ok && !tokens.empty()) {
            line_parser p(std::move(tokens));
            const std::string keyword = p.next().text;
            if (keyword == "uniform")
                ok = parse_uniform(p, effect, reason);
            else if (keyword == "texture")
                ok = parse_texture(p, effect, reason);
            else if (keyword == "technique")
                ok = parse_technique(p, effect, reason);
            else {
                reason = "unknown declaration \"" + keyword + "\" (expected uniform, texture or technique)";
                ok = false;
            }
        }
        if (!ok) {
            result.error_line = line_number;
            result.error = reason;
            return result;
        }
    }
    result.effect = std::move(effect);
    return result;
}

// Opening the file in binary mode leaves '\r' in place for the lexer to drop. A file that cannot
// be opened gives error_line 0.
declaration_result load_effect_declaration(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        declaration_result result;
        result.error = "cannot open the file";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the file-name part names the effect: "dir/Foo.fx" becomes "Foo.fx".
    return parse_effect_declaration(text.str(), std::filesystem::path(path).filename().string());
}

// A positive line gives "path:line: reason"; 0 means the error concerns the file itself.
std::string format_declaration_error(const std::string &path, const declaration_result &result) {
    if (result.error_line > 0)
        return fmt::format("{}:{}: {}", path, result.error_line, result.error);
    return fmt::format("{}: {}", path, result.error);
}

// Covers more formats than the parser accepts, so textures from other sources can be named too;
// any other format gives "unknown".
const char *format_name(rs::format format) {
    switch (format) {
    case rs::format::r32g32b32a32_float:  return "rgba32f";
    case rs::format::r16g16b16a16_float:  return "rgba16f";
    case rs::format::r16g16b16a16_unorm:  return "rgba16";
    case rs::format::r8g8b8a8_typeless:   return "rgba8_typeless";
    case rs::format::r8g8b8a8_unorm:      return "rgba8";
    case rs::format::r8g8b8a8_unorm_srgb: return "rgba8_srgb";
    case rs::format::r32_float:           return "r32f";
    case rs::format::r8_unorm:            return "r8";
    default:                              return "unknown";
    }
}

} // namespace hostsim
