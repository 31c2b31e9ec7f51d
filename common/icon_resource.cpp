/*
 * Decodes image bytes to RGBA8, then creates a gpu-only texture and its view through the device,
 * uploads level 0 and records mip generation. Each failure logs and returns with handle still 0,
 * and the destructor releases whatever was created.
 */
#include "icon_resource.hpp"

#include "assertion.hpp"
#include "log.hpp"

#include <stb_image.h>

#include <algorithm>
#include <bit>
#include <climits>

namespace addon {

uint16_t icon_mip_levels(uint32_t width, uint32_t height) {
    return uint16_t(std::bit_width(std::min(width, height)));
}

IconResource::IconResource(const std::vector<uint8_t> &bytes, rs::effect_runtime *runtime, rs::device *device)
    : device(device) {
    ADDON_ASSERT(runtime != nullptr && device != nullptr, "an icon is made for a runtime on a device");

    int width = 0, height = 0, channels = 0;
    stbi_uc *pixels = nullptr;
    // Empty input is not decoded, and the size must fit the decoder's int length.
    if (!bytes.empty() && bytes.size() <= size_t(INT_MAX))
        pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    // Zeroed so the log line below reads 0 x 0 on failure.
    if (pixels == nullptr)
        width = height = 0;
    log_info("IconResource loaded from memory, Width: {} Height: {}", width, height);
    if (pixels == nullptr) {
        log_error("Failed to load IconResource from memory!");
        return;
    }

    const uint32_t w = uint32_t(width), h = uint32_t(height);
    rs::subresource_data level0;
    level0.data = pixels;
    // Pitches are in bytes at 4 per texel: 512 x 256 gives rows of 2048 and a slice of 524288.
    level0.row_pitch = w * 4;
    level0.slice_pitch = w * h * 4;   // the decoder keeps w * h * 4 within int

    desc = rs::resource_desc(w, h, 1, icon_mip_levels(w, h), rs::format::r8g8b8a8_unorm, 1, rs::memory_heap::gpu_only,
                             rs::resource_usage::shader_resource | rs::resource_usage::copy_dest,
                             rs::resource_flags::generate_mipmaps);
    if (!device->create_resource(desc, nullptr, rs::resource_usage::shader_resource, &texture)) {
        texture = {};
        log_error("Failed to create shader resource from IconResource!");
        stbi_image_free(pixels);
        return;
    }

    // Covers all mip levels (UINT32_MAX) of the single layer, so mip generation can fill them.
    const rs::resource_view_desc view_desc(rs::resource_view_type::texture_2d, desc.texture.format, 0, UINT32_MAX, 0, 1);
    if (!device->create_resource_view(texture, rs::resource_usage::shader_resource, view_desc, &view)) {
        view = {};   // the texture is released with the icon
        log_error("Failed to create shader resource view from IconResource!");
        stbi_image_free(pixels);
        return;
    }

    // Level 0 is written by the device; the rest of the chain is the host's
    // mip generation, recorded on the immediate command list.
    rs::command_queue *queue = runtime->get_command_queue();
    rs::command_list *commands = queue->get_immediate_command_list();
    // The texture was created in the shader_resource state; the flush submits this barrier before
    // the device writes level 0 directly.
    commands->barrier(texture, rs::resource_usage::shader_resource, rs::resource_usage::copy_dest);
    queue->flush_immediate_command_list();
    device->update_texture_region(level0, texture, 0, nullptr);
    commands->barrier(texture, rs::resource_usage::copy_dest, rs::resource_usage::shader_resource);
    commands->generate_mipmaps(view);

    // Set last, so every early return leaves it 0.
    handle = view;
    stbi_image_free(pixels);
}

// Zero handles, which a failed constructor leaves, are skipped.
IconResource::~IconResource() {
    if (view != 0)
        device->destroy_resource_view(view);
    if (texture != 0)
        device->destroy_resource(texture);
}

} // namespace addon
