// Per-device record of the grading plug-in: the runtimes alive on the device
// and the two wheel pictures as textures, made once per device with its first
// runtime. Created at init_device, attached to the device as private data,
// destroyed at destroy_device.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "host/host_api.hpp"
#include "icon_resource.hpp"

namespace grading {

struct grading_device_state {
    explicit grading_device_state(rs::device *device) : device(device) {}

    rs::device *device;                               // not owned
    std::mutex runtimes_lock;                         // guards runtimes
    std::vector<rs::effect_runtime *> runtimes;       // alive on this device, not owned, no duplicates
    std::unique_ptr<addon::IconResource> colour_wheel_icon;  // "RESOURCE_COLORWHEEL"
    std::unique_ptr<addon::IconResource> hue_wheels_icon;    // "RESOURCE_HUE_WHEELS"
    bool icons_created = false;
};

} // namespace grading
