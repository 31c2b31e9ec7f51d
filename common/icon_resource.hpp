// A picture from the plug-in's resources as a mip-mapped RGBA8 texture with a
// shader-resource view on a host device. The view is what the overlay draws
// with (its texture identifier); `handle` is 0 when there is no picture, and
// every user draws nothing then.
#pragma once

#include "host/host_api.hpp"

#include <cstdint>
#include <vector>

namespace addon {

class IconResource {
public:
    // Decodes the PNG bytes and builds and fills the texture through the
    // device, uploading with the runtime's command queue. Failures are logged
    // and leave handle 0. Call on the thread that raises the host's device
    // and runtime events.
    IconResource(const std::vector<uint8_t> &bytes, rs::effect_runtime *runtime, rs::device *device);
    // Destroys the view, then the texture, through the same device.
    ~IconResource();
    IconResource(const IconResource &) = delete;
    IconResource &operator=(const IconResource &) = delete;

    rs::device *device;              // not owned
    rs::resource texture{};
    rs::resource_view view{};
    rs::resource_desc desc{};
    rs::resource_view handle{};      // equals view after success, 0 otherwise
};

// Mip levels of a full chain down to 1 texel on the shorter side: the bit
// width of min(width, height) (10 for 512 x 512, 9 for 512 x 256).
uint16_t icon_mip_levels(uint32_t width, uint32_t height);

} // namespace addon
