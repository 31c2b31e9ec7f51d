// The companion effect's textures the window shows, found by name.
#pragma once

#include "host/host_api.hpp"

namespace grading {

// The shader-resource view bound to the effect's texture variable `name`, or
// the null view when the variable is missing or unbound.
rs::resource_view effect_texture_view(rs::effect_runtime *runtime, const char *name);

} // namespace grading
