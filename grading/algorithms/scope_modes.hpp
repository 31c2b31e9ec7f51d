// The scopes the grading window can show, by the value of the mode uniform
// of the current mode ("EXT_SCOPE_MODE" in colour mode,
// "EXT_SCOPE_MODE_MONOCHROME" in monochrome mode). The value comes from a
// preset and so may be any integer: every lookup is bounded, and a value
// outside the list is a scope of kind none with no name.
#pragma once

#include <cstdint>
#include <span>

namespace grading {

enum class scope_kind {
    none,             // value outside the list: an empty area of the usual size
    histogram_luma,   // the read-back histogram, luma channel
    histogram_rgb,    // the read-back histogram, red, green and blue overlaid
    waveform_image,   // the effect's scope texture, whole
    vectorscope,      // the left half of the effect's scope texture with graticule
};

// The names the picker lists, in value order.
std::span<const char *const> scope_mode_names(bool monochrome);

// What a mode value draws; none for a value outside the list.
scope_kind scope_kind_of(bool monochrome, int32_t mode);

// The name of a mode value, or null for a value outside the list.
const char *scope_mode_name(bool monochrome, int32_t mode);

} // namespace grading
