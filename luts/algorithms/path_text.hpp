// Paths as narrow text. Image and folder names reach presets, favourites and
// the log as narrow text in the process's ANSI code page: on systems whose
// paths are wide that goes through the platform layer, elsewhere the native
// bytes are used as they are.
#pragma once

#include <filesystem>
#include <string>

#include "platform.hpp"

namespace luts {

namespace path_text_detail {
inline std::string narrow(const std::string &native) { return native; }
inline std::string narrow(const std::wstring &native) { return platform::wide_to_narrow(native); }

template <typename Native> Native widen(const std::string &text);
template <> inline std::string widen<std::string>(const std::string &text) { return text; }
template <> inline std::wstring widen<std::wstring>(const std::string &text) { return platform::narrow_to_wide(text); }
} // namespace path_text_detail

inline std::string narrow_path_text(const std::filesystem::path &path) {
    return path_text_detail::narrow(path.native());
}

// A path from narrow text in the ANSI code page (the host's base path).
inline std::filesystem::path path_from_narrow_text(const std::string &text) {
    return std::filesystem::path(path_text_detail::widen<std::filesystem::path::string_type>(text));
}

} // namespace luts
