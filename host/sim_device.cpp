/*
 * Implements the methods that plug-ins call on the simulated command list, command queue and
 * device. Each one writes one trace line and forwards to the device's resource_store. The store's
 * breach reports reach host_log::misuse through the callback set in the sim_device constructor.
 * Resources, views and private data entries created through these calls are stamped with
 * running_module::current() as their owner, and private_data_owners later gathers those names from
 * all three objects. The list and queue do their work through a reference to their device.
 */
#include "sim_device.hpp"

#include "effect_declaration.hpp"
#include "running_module.hpp"

#include <fmt/format.h>

namespace hostsim {
namespace {

// Renders a copy box for the trace as (left,top)-(right,bottom), e.g. left 0, top 0, right 4,
// bottom 2 prints (0,0)-(4,2); a null box prints as whole.
std::string box_argument(const rs::subresource_box *box) {
    return box ? fmt::format("({},{})-({},{})", box->left, box->top, box->right, box->bottom) : std::string("whole");
}

} // namespace

// Command list -----------------------------------------------------------------

uint64_t sim_command_list::get_native() const { return device_.get_native() + 2; }
// Skips a null destination; otherwise writes the value stored under the 16-byte id in this
// object's own table.
void sim_command_list::get_private_data(const uint8_t id[16], uint64_t *data) const {
    if (data) *data = private_data_.get(id);
}
void sim_command_list::set_private_data(const uint8_t id[16], uint64_t data) {
    // The entry records the add-on running at the time, which sim_device::private_data_owners
    // later reports.
    private_data_.set(id, data, running_module::current());
}
rs::device *sim_command_list::get_device() { return &device_; }

void sim_command_list::barrier(uint32_t count, const rs::resource *resources, const rs::resource_usage *old_states,
                               const rs::resource_usage *new_states) {
    // With a nonzero count all three arrays must be present. If any is null, the whole call is
    // refused after one trace and one misuse line, so no transition of the batch is applied. A
    // zero count with null arrays passes and does nothing.
    if (count != 0 && (!resources || !old_states || !new_states)) {
        device_.trace(fmt::format("barrier count={} with null arrays", count));
        device_.log().misuse("barrier: null resource or state array");
        return;
    }
    // Transitions are traced and applied in array order, so a resource listed twice goes through
    // both transitions in turn.
    for (uint32_t i = 0; i < count; ++i) {
        device_.trace(fmt::format("barrier {} {} -> {}", resources[i].handle, usage_name(old_states[i]),
                                  usage_name(new_states[i])));
        device_.store.barrier(resources[i].handle, old_states[i], new_states[i]);
    }
}

void sim_command_list::copy_texture_region(rs::resource source, uint32_t source_subresource,
                                           const rs::subresource_box *source_box, rs::resource dest,
                                           uint32_t dest_subresource, const rs::subresource_box *dest_box,
                                           rs::filter_mode) {
    // Boxes appear in the trace only when at least one is given, so a plain copy keeps the shorter
    // line.
    if (source_box || dest_box)
        device_.trace(fmt::format("copy_texture_region {} {} {} -> {} {} {}", source.handle, source_subresource,
                                  box_argument(source_box), dest.handle, dest_subresource, box_argument(dest_box)));
    else
        device_.trace(fmt::format("copy_texture_region {} {} -> {} {}", source.handle, source_subresource,
                                  dest.handle, dest_subresource));
    device_.store.copy(source.handle, source_subresource, source_box, dest.handle, dest_subresource, dest_box);
}

void sim_command_list::generate_mipmaps(rs::resource_view shader_resource_view) {
    device_.trace(fmt::format("generate_mipmaps {}", shader_resource_view.handle));
    device_.store.generate_mipmaps(shader_resource_view.handle);
}

// Command queue ----------------------------------------------------------------

uint64_t sim_command_queue::get_native() const { return device_.get_native() + 1; }
void sim_command_queue::get_private_data(const uint8_t id[16], uint64_t *data) const {
    if (data) *data = private_data_.get(id);
}
void sim_command_queue::set_private_data(const uint8_t id[16], uint64_t data) {
    private_data_.set(id, data, running_module::current());
}
rs::device *sim_command_queue::get_device() { return &device_; }

// Returns the same list object that the queue owns on every call, so the pointer stays stable for
// the queue's lifetime.
rs::command_list *sim_command_queue::get_immediate_command_list() {
    device_.trace("get_immediate_command_list");
    return &list_;
}

void sim_command_queue::flush_immediate_command_list() const {
    // Commands execute as they are recorded, so there is nothing to submit.
    device_.trace("flush_immediate_command_list");
}

// Device -----------------------------------------------------------------------

sim_device::sim_device(uint64_t native, host_log &log, resource_store::handle_source next_handle)
    : store(std::move(next_handle), [&log](const std::string &text) { log.misuse(text); }),
      native_(native), log_(log), queue_(*this) {}

void sim_device::get_private_data(const uint8_t id[16], uint64_t *data) const {
    if (data) *data = private_data_.get(id);
}
void sim_device::set_private_data(const uint8_t id[16], uint64_t data) {
    private_data_.set(id, data, running_module::current());
}

// Concatenates the device's table, then the queue's, then the immediate list's; nothing is merged,
// so one add-on can appear several times.
std::vector<std::string> sim_device::private_data_owners() const {
    std::vector<std::string> owners = private_data_.owners();
    for (const private_data_table *table : {&queue_.private_data(), &queue_.immediate_list().private_data()})
        for (std::string &owner : table->owners())
            owners.push_back(std::move(owner));
    return owners;
}

// The store returns 0 on failure. The owner is stamped only when the store knows the handle, and
// out_resource receives the handle, 0 included, whenever it is given.
bool sim_device::create_resource(const rs::resource_desc &desc, const rs::subresource_data *initial_data,
                                 rs::resource_usage initial_state, rs::resource *out_resource) {
    const uint64_t handle = store.create_resource(desc, initial_data, initial_state);
    if (stored_resource *r = store.find_resource(handle))
        r->owner = running_module::current();
    // Traced after creation so the line carries the resulting handle.
    trace(fmt::format("create_resource {}x{} {} levels={} -> {}", desc.texture.width, desc.texture.height,
                      format_name(desc.texture.format), desc.texture.levels, handle));
    if (out_resource)
        out_resource->handle = handle;
    return handle != 0;
}

void sim_device::destroy_resource(rs::resource resource) {
    // The trace comes before the early returns, so null and refused destroys show up in the trace
    // too.
    trace(fmt::format("destroy_resource {}", resource.handle));
    if (!resource.handle)   // destroying the null handle is allowed and does nothing
        return;
    // The host's own textures (back buffer, effect textures) outlive any
    // plug-in call; destroying one would leave the host with a dead handle.
    if (const stored_resource *r = store.find_resource(resource.handle); r && r->host_owned) {
        log_.misuse(fmt::format("destroy_resource: resource {} belongs to the host; not destroyed", resource.handle));
        return;
    }
    store.destroy_resource(resource.handle);
}

// For an unknown handle the caller still gets a default-constructed desc, after a misuse line.
rs::resource_desc sim_device::get_resource_desc(rs::resource resource) const {
    trace(fmt::format("get_resource_desc {}", resource.handle));
    const stored_resource *r = store.find_resource(resource.handle);
    if (!r) {
        log_.misuse(fmt::format("get_resource_desc: unknown resource {}", resource.handle));
        return {};
    }
    return r->desc;
}

bool sim_device::create_resource_view(rs::resource resource, rs::resource_usage usage_type,
                                      const rs::resource_view_desc &desc, rs::resource_view *out_view) {
    // Same pattern as create_resource: the handle is 0 on failure, the owner is stamped only for a
    // known view, and out_view always receives the handle.
    const uint64_t handle = store.create_view(resource.handle, usage_type, desc);
    if (stored_view *v = store.find_view(handle))
        v->owner = running_module::current();
    trace(fmt::format("create_resource_view {} {} -> {}", resource.handle, usage_name(usage_type), handle));
    if (out_view)
        out_view->handle = handle;
    return handle != 0;
}

// Follows the rules of destroy_resource: the null handle is a no-op, and host-owned views are
// refused with a misuse line.
void sim_device::destroy_resource_view(rs::resource_view view) {
    trace(fmt::format("destroy_resource_view {}", view.handle));
    if (!view.handle)
        return;
    if (const stored_view *v = store.find_view(view.handle); v && v->host_owned) {
        log_.misuse(fmt::format("destroy_resource_view: view {} belongs to the host; not destroyed", view.handle));
        return;
    }
    store.destroy_view(view.handle);
}

// For an unknown view the result is the null resource 0, together with a misuse line.
rs::resource sim_device::get_resource_from_view(rs::resource_view view) const {
    trace(fmt::format("get_resource_from_view {}", view.handle));
    const stored_view *v = store.find_view(view.handle);
    if (!v)
        log_.misuse(fmt::format("get_resource_from_view: unknown view {}", view.handle));
    return rs::resource{v ? v->resource : 0};
}

// Returns the store's result unchanged; this layer adds only the trace line.
bool sim_device::map_texture_region(rs::resource resource, uint32_t subresource, const rs::subresource_box *box,
                                    rs::map_access access, rs::subresource_data *out_data) {
    trace(fmt::format("map_texture_region {} {}", resource.handle, subresource));
    return store.map(resource.handle, subresource, box, access, out_data);
}

void sim_device::unmap_texture_region(rs::resource resource, uint32_t subresource) {
    trace(fmt::format("unmap_texture_region {} {}", resource.handle, subresource));
    store.unmap(resource.handle, subresource);
}

void sim_device::update_texture_region(const rs::subresource_data &data, rs::resource resource, uint32_t subresource,
                                       const rs::subresource_box *box) {
    trace(fmt::format("update_texture_region {} {} {}", resource.handle, subresource, box_argument(box)));
    store.update(data, resource.handle, subresource, box);
}

} // namespace hostsim
