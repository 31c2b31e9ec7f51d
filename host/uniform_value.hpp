// Values of effect uniforms. The host keeps every component as a double that
// already holds a value of the uniform's declared type (a 32-bit float, a
// 32-bit signed or unsigned integer, or 0/1 for bools), so reads and writes
// through any typed accessor convert exactly as a typed store would.
#pragma once

#include <string>
#include <string_view>

namespace hostsim {

enum class value_type { boolean, int32, uint32, float32 };

const char *value_type_name(value_type type);

// The value a component of this type holds after storing `value` into it:
// floats are rounded to 32-bit, integers truncated toward zero and clamped to
// their range (NaN becomes 0), bools become 0 or 1.
double convert_to(value_type type, double value);

// Parses one component written in text (bool: true, false, 0 or 1; integers
// in decimal; finite floats). False with a reason when the text does not fit.
bool parse_value(value_type type, std::string_view text, double &value, std::string &reason);

// The text of a stored component: bools as 0/1, integers in decimal, floats in
// their shortest round-trip form.
std::string format_value(value_type type, double value);

} // namespace hostsim
