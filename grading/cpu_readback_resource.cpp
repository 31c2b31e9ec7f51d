#include "cpu_readback_resource.hpp"

#include <cstring>

#include "assertion.hpp"
#include "log.hpp"
#include "preset_variable.hpp"

namespace grading {

using namespace addon;

namespace {

constexpr size_t channels = 4;

} // namespace

cpu_readback_resource::cpu_readback_resource(rs::device *device, const rs::resource_desc &desc, std::string name)
    : device(device), desc(desc), name(std::move(name)) {
    ADDON_ASSERT(desc.type == rs::resource_type::texture_2d, "read-back copies are 2-D textures");
    ADDON_ASSERT(desc.texture.format == rs::format::r32g32b32a32_float, "read-back copies hold four floats per texel");

    const uint32_t width = desc.texture.width, height = desc.texture.height;
    data.assign(size_t(width) * height * channels, 0.0f);
    valid = device != nullptr;
    if (!valid)
        return;

    // The zeroed CPU copy doubles as the initial content: staging memory the
    // GPU has not written yet is otherwise undefined, and the first two maps
    // would hand that to the scopes.
    rs::subresource_data cleared;
    cleared.data = data.data();
    cleared.row_pitch = width * uint32_t(channels * sizeof(float));
    cleared.slice_pitch = cleared.row_pitch * height;

    for (rs::resource &texture : staging) {
        if (!device->create_resource(desc, &cleared, rs::resource_usage::copy_dest, &texture)) {
            texture = {};
            valid = false;
        }
    }
}

cpu_readback_resource::~cpu_readback_resource() {
    for (rs::resource texture : staging)
        if (texture != 0)
            device->destroy_resource(texture);
}

void cpu_readback_resource::update(rs::effect_runtime *runtime) {
    if (!valid)
        return;

    const rs::effect_texture_variable variable = runtime->find_texture_variable(kelvane_effect_file, name.c_str());
    if (!variable)
        return;
    rs::resource_view view{}, view_srgb{};
    runtime->get_texture_binding(variable, &view, &view_srgb);
    if (!view)
        return;
    const rs::resource source = device->get_resource_from_view(view);
    if (!source)
        return;
    // A whole-texture copy needs the effect's texture to match the staging
    // copies exactly; another size or format is skipped, not copied.
    const rs::resource_desc source_desc = device->get_resource_desc(source);
    if (source_desc.texture.width != desc.texture.width || source_desc.texture.height != desc.texture.height ||
        source_desc.texture.format != desc.texture.format) {
        if (!mismatch_logged)
            log_warning("{} is {} x {} in format {}, not {} x {} in format {}; the scopes are not updated", name,
                        source_desc.texture.width, source_desc.texture.height, uint32_t(source_desc.texture.format),
                        desc.texture.width, desc.texture.height, uint32_t(desc.texture.format));
        mismatch_logged = true;
        return;
    }
    mismatch_logged = false;

    rs::command_queue *queue = runtime->get_command_queue();
    rs::command_list *commands = queue->get_immediate_command_list();
    commands->barrier(source, rs::resource_usage::shader_resource, rs::resource_usage::copy_source);
    commands->copy_texture_region(source, 0, nullptr, staging[index], 0, nullptr);
    commands->barrier(source, rs::resource_usage::copy_source, rs::resource_usage::shader_resource);

    // The next ring slot is the oldest copy, made two updates ago.
    index = (index + 1) % ring_size;

    rs::subresource_data mapped;
    if (!device->map_texture_region(staging[index], 0, nullptr, rs::map_access::read_only, &mapped))
        return;
    // Row by row at the mapped pitch, so taller textures read correctly too.
    const size_t row_floats = size_t(desc.texture.width) * channels;
    const auto *rows = static_cast<const uint8_t *>(mapped.data);
    if (rows != nullptr) {
        for (uint32_t y = 0; y < desc.texture.height; ++y)
            std::memcpy(data.data() + y * row_floats, rows + size_t(y) * mapped.row_pitch, row_floats * sizeof(float));
    }
    device->unmap_texture_region(staging[index], 0);
}

} // namespace grading
