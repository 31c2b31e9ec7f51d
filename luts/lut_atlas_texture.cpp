#include "lut_atlas_texture.hpp"

#include <utility>

#include "log.hpp"
#include "lut_image.hpp"
#include "path_text.hpp"

namespace luts {

using namespace addon;

lut_atlas_texture::lut_atlas_texture(rs::device *device, std::string semantic)
    : device(device), semantic(std::move(semantic)) {}

lut_atlas_texture::~lut_atlas_texture() {
    for (const queued_texture &item : release_queue)
        destroy_pair(item.texture, item.view);
    release_queue.clear();
    destroy_pair(texture, view);
}

void lut_atlas_texture::destroy_pair(rs::resource old_texture, rs::resource_view old_view) {
    // The view first: it refers to the texture.
    if (old_view)
        device->destroy_resource_view(old_view);
    if (old_texture)
        device->destroy_resource(old_texture);
}

void lut_atlas_texture::select_atlas(lut_entry entry) {
    current = std::move(entry);
    if (!current.texture_ready)
        return;   // the library could not read this image: keep what is bound

    current.texture_ready = false;
    // Queued even when both handles are 0, so the queue records every
    // replacement in order.
    release_queue.push_back({frame_counter, texture, view});
    texture = {};
    view = {};
    bindings_dirty = true;
    upload_current();
}

void lut_atlas_texture::upload_current() {
    // The decoder checks the header before it allocates anything, so a file
    // that changed since the library was collected cannot claim a huge size.
    const decoded_lut_image image = decode_lut_image(current.path);
    if (!image.rgba) {
        log_warning("Unable to load LUT image {}: {}.", narrow_path_text(current.path), image.failure);
        return;
    }
    current.channels = 4;
    current.width = image.width;
    current.height = image.height;

    const uint32_t width = uint32_t(image.width), height = uint32_t(image.height);
    const rs::resource_desc desc(width, height, 1, 1, rs::format::r8g8b8a8_unorm, 1, rs::memory_heap::gpu_only,
                                 rs::resource_usage::shader_resource);
    const rs::subresource_data initial_data{image.rgba.get(), width * 4, width * 4 * height};
    if (!device->create_resource(desc, &initial_data, rs::resource_usage::shader_resource, &texture)) {
        texture = {};
        log_warning("Unable to create the texture for LUT image {}.", narrow_path_text(current.path));
        return;
    }
    const rs::resource_view_desc view_desc(rs::resource_view_type::texture_2d, rs::format::r8g8b8a8_unorm, 0, 1, 0, 1);
    if (!device->create_resource_view(texture, rs::resource_usage::shader_resource, view_desc, &view)) {
        // The texture stays in `texture` and goes through the queue at the
        // next selection.
        view = {};
        log_warning("Unable to create the texture view for LUT image {}.", narrow_path_text(current.path));
        return;
    }
    current.texture_ready = true;
}

void lut_atlas_texture::release_tick() {
    for (int32_t released = 0; released < releases_per_tick && !release_queue.empty(); ++released) {
        const queued_texture &oldest = release_queue.front();
        // Signed difference, so the comparison holds across the counter's wrap.
        if (int32_t(frame_counter - oldest.frame) < release_delay)
            break;
        destroy_pair(oldest.texture, oldest.view);
        release_queue.pop_front();
    }
    ++frame_counter;
}

} // namespace luts
