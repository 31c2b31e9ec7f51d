// Boolean settings of the host's own configuration, which stores them as
// integers ("0", "1"); the grading plug-in reads "OVERLAY" / "AutoSavePreset"
// to follow the host's preference for saving presets automatically.
#pragma once

#include <optional>
#include <string_view>

namespace rs { class effect_runtime; }

namespace grading {

// A base-10 integer with an optional leading minus sign, read up to the first
// character that is not a digit ("12abc" is 12). Nothing when no digit comes
// first (words, empty text, "+1", " 1") or the value overflows a 32-bit int.
std::optional<int> parse_config_integer(std::string_view text);

// Reads the value of section / key for the runtime (at most 30 characters) and
// sets value to (integer != 0). False, with value untouched, when the key is
// absent, too long, or not an integer.
bool get_config_bool(rs::effect_runtime *runtime, const char *section, const char *key, bool &value);

} // namespace grading
