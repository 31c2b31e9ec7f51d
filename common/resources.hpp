// Named raw-data resources embedded in the plug-in's own module.
#pragma once

#include <cstdint>
#include <vector>

namespace addon {

// All bytes of the resource, or empty when it is missing or cannot be read.
std::vector<uint8_t> load_resource(const wchar_t *name);

} // namespace addon
