// Table of raw-data resources that the build embeds into a module on systems
// without native resources (see cmake/embed_resources.cmake). The POSIX
// platform::load_resource looks the table up through the exported function
// addon_embedded_resources of the module it is asked about.
#pragma once

#include "host/export.hpp"

#include <cstddef>

namespace platform {

struct embedded_resource {
    const wchar_t *name;
    const unsigned char *data;
    size_t size;
};

} // namespace platform

extern "C" {
using addon_embedded_resources_fn = const platform::embedded_resource *(*)(size_t *count);
}
