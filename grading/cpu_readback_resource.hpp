// CPU copy of an effect texture, read back through a ring of three staging
// textures so that the CPU never waits for the GPU: every update copies the
// effect texture into the next staging texture and maps the one that
// received its copy two updates earlier.
//
//   update n:  copy -> staging[n mod 3]    map <- staging[(n + 1) mod 3]
//
// `data` therefore lags the image by two frames. The staging textures are
// created cleared, so the first two maps read zeros.
//
// Render thread only: updated in the finish-effects event and read by the
// window in the overlay event of the same thread, so no lock is taken.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "host/host_api.hpp"

namespace grading {

class cpu_readback_resource {
public:
    static constexpr size_t ring_size = 3;

    // desc: a 2D r32g32b32a32_float texture in CPU-readable memory, the shape
    // of the effect texture `name`. A failed staging creation leaves the
    // resource invalid, and every update then does nothing.
    cpu_readback_resource(rs::device *device, const rs::resource_desc &desc, std::string name);
    // Releases the staging textures through the same device.
    ~cpu_readback_resource();
    cpu_readback_resource(const cpu_readback_resource &) = delete;
    cpu_readback_resource &operator=(const cpu_readback_resource &) = delete;

    // Copies the effect texture into the ring and refreshes `data` from the
    // copy made two updates ago. A missing texture, binding or resource, or a
    // failed map, skips the update and leaves `data` as it was.
    void update(rs::effect_runtime *runtime);

    rs::device *device;                        // not owned
    rs::resource_desc desc;
    std::array<rs::resource, ring_size> staging{};
    size_t index = 0;                          // ring position of the most recent copy
    std::string name;                          // effect texture variable to copy
    std::vector<float> data;                   // width * height * 4 floats, rows packed
    bool valid = false;                        // all staging textures exist
    bool mismatch_logged = false;              // the effect's texture differs; said once
};

} // namespace grading
