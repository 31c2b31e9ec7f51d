#include "resources.hpp"

#include "host_module.hpp"

namespace addon {

std::vector<uint8_t> load_resource(const wchar_t *name) {
    try {
        return platform::load_resource(addon_module(), name);
    } catch (...) {
        return {};   // out of memory copying the bytes
    }
}

} // namespace addon
