// The GPU copy of the selected atlas image of one effect runtime.
//
// The holder keeps a copy of the selected library entry, the texture and
// shader-resource view made from its image, a flag telling the next push to
// bind the view to the effect, and the textures that a later selection
// replaced. Frames already submitted may still sample a replaced texture, so
// it is released only once release_tick has run at least 50 times since the
// replacement (at most 50 releases per tick, oldest first).
//
// Threads: the holder has no lock of its own. Every call comes from the host's
// event and overlay callbacks of the runtime that owns it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "host/host_api.hpp"
#include "lut_library.hpp"

namespace luts {

class lut_atlas_texture {
public:
    // Ticks a replaced texture waits before it is released, and the most
    // releases one tick makes.
    static constexpr int32_t release_delay = 50;
    static constexpr int32_t releases_per_tick = 50;

    // An empty holder: no texture, an empty `current` and bindings_dirty set,
    // so the first push binds a null view.
    lut_atlas_texture(rs::device *device, std::string semantic);
    // Destroys every queued texture at once, whatever its age, and the current
    // texture and view: the holder goes with its runtime, after which no frame
    // can sample them.
    ~lut_atlas_texture();
    lut_atlas_texture(const lut_atlas_texture &) = delete;
    lut_atlas_texture &operator=(const lut_atlas_texture &) = delete;

    // Makes `entry` current. When its image was readable in the library, the
    // current texture goes into the release queue and the image is decoded
    // and uploaded anew; `current.texture_ready` then tells whether that
    // worked. An unreadable entry only becomes `current`: the previous
    // texture stays bound.
    void select_atlas(lut_entry entry);

    // Once per frame: releases the queued textures that are old enough and
    // advances the frame counter.
    void release_tick();

    // One texture waiting for release: the tick count when it was replaced.
    struct queued_texture {
        uint32_t frame = 0;
        rs::resource texture;
        rs::resource_view view;
    };

    rs::device *device = nullptr;          // the runtime's device, not owned
    uint32_t frame_counter = 0;            // release_tick calls so far; wraps at 32 bits
    std::deque<queued_texture> release_queue;
    rs::resource texture;                  // current atlas texture, 0 when none
    rs::resource_view view;                // its shader-resource view, 0 when none
    lut_entry current;                     // here texture_ready: texture and view came from this entry
    bool bindings_dirty = true;            // the next push binds `view` under `semantic`
    std::string semantic;

private:
    void destroy_pair(rs::resource texture, rs::resource_view view);
    void upload_current();
};

} // namespace luts
