/*
 * Maps a scope mode value to its picker name and drawing kind through two fixed tables, one for
 * colour mode and one for monochrome mode. find_mode picks the table by the monochrome flag and
 * checks the value against its length. Both public lookups go through it, so any integer outside
 * the table yields kind none or a null name. The name arrays list the tables' names in the same
 * order for the picker.
 */
#include "scope_modes.hpp"

#include <array>

namespace grading {
namespace {

// One table row: the name the picker shows and what that value draws.
struct scope_mode {
    const char *name;
    scope_kind kind;
};

// Values 0 … 6 of "EXT_SCOPE_MODE"; the companion effect renders the zoom of
// the second vectorscope into its texture, so both draw alike here.
constexpr std::array<scope_mode, 7> colour_modes{{
    {"Histogram Y", scope_kind::histogram_luma},
    {"Waveform Y", scope_kind::waveform_image},
    {"Histogram RGB", scope_kind::histogram_rgb},
    {"Waveform RGB", scope_kind::waveform_image},
    {"Waveform RGB Parade", scope_kind::waveform_image},
    {"Vectorscope", scope_kind::vectorscope},
    {"Vectorscope 2x Zoom", scope_kind::vectorscope},
}};
// Built at compile time from the table itself, so the picker lists the names in the order the
// lookups index them.
constexpr std::array<const char *, 7> colour_names{
    colour_modes[0].name, colour_modes[1].name, colour_modes[2].name, colour_modes[3].name,
    colour_modes[4].name, colour_modes[5].name, colour_modes[6].name};

// Values 0 and 1 of "EXT_SCOPE_MODE_MONOCHROME".
constexpr std::array<scope_mode, 2> monochrome_modes{{
    {"Histogram Y", scope_kind::histogram_luma},
    {"Waveform Y", scope_kind::waveform_image},
}};
constexpr std::array<const char *, 2> monochrome_names{monochrome_modes[0].name, monochrome_modes[1].name};

// Null for a negative value or one at or past the table's length, for example 7 in colour mode or
// 2 in monochrome mode.
const scope_mode *find_mode(bool monochrome, int32_t mode) {
    const std::span<const scope_mode> modes = monochrome ? std::span<const scope_mode>(monochrome_modes)
                                                         : std::span<const scope_mode>(colour_modes);
    if (mode < 0 || size_t(mode) >= modes.size())
        return nullptr;
    return &modes[size_t(mode)];
}

} // namespace

// Both spans view namespace-scope arrays, so they stay valid for the whole run.
std::span<const char *const> scope_mode_names(bool monochrome) {
    if (monochrome)
        return monochrome_names;
    return colour_names;
}

scope_kind scope_kind_of(bool monochrome, int32_t mode) {
    const scope_mode *found = find_mode(monochrome, mode);
    return found ? found->kind : scope_kind::none;
}

const char *scope_mode_name(bool monochrome, int32_t mode) {
    const scope_mode *found = find_mode(monochrome, mode);
    return found ? found->name : nullptr;
}

} // namespace grading
