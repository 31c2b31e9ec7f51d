// The simulated device, its command queue and immediate command list. The
// virtual methods are what plug-ins call: each records one trace line, then
// works on the device's resource_store, whose breach reports become misuse
// lines of the running add-on. The host itself uses `store` directly, so its
// own work never shows up in the trace.
#pragma once

#include "host/host_api.hpp"
#include "host_log.hpp"
#include "private_data.hpp"
#include "resource_store.hpp"

#include <string>
#include <vector>

namespace hostsim {

// Declared ahead because the list and queue hold references to the device, which in turn owns the
// queue by value.
class sim_device;

// Commands act on the device's store as soon as they are called; the list holds only a device
// reference and its own private data.
class sim_command_list final : public rs::command_list {
public:
    explicit sim_command_list(sim_device &device) : device_(device) {}

    uint64_t get_native() const override;
    void get_private_data(const uint8_t id[16], uint64_t *data) const override;
    void set_private_data(const uint8_t id[16], uint64_t data) override;
    rs::device *get_device() override;

    using rs::command_list::barrier;
    void barrier(uint32_t count, const rs::resource *resources, const rs::resource_usage *old_states,
                 const rs::resource_usage *new_states) override;
    void copy_texture_region(rs::resource source, uint32_t source_subresource, const rs::subresource_box *source_box,
                             rs::resource dest, uint32_t dest_subresource, const rs::subresource_box *dest_box,
                             rs::filter_mode filter) override;
    void generate_mipmaps(rs::resource_view shader_resource_view) override;

    // Read-only view of this list's entries, used by sim_device::private_data_owners.
    const private_data_table &private_data() const { return private_data_; }

private:
    sim_device &device_;
    private_data_table private_data_;
};

// Owns the device's single immediate command list; the queue and the list both refer back to the
// same device.
class sim_command_queue final : public rs::command_queue {
public:
    explicit sim_command_queue(sim_device &device) : device_(device), list_(device) {}

    uint64_t get_native() const override;
    void get_private_data(const uint8_t id[16], uint64_t *data) const override;
    void set_private_data(const uint8_t id[16], uint64_t data) override;
    rs::device *get_device() override;
    rs::command_list *get_immediate_command_list() override;
    void flush_immediate_command_list() const override;

    sim_command_list &immediate_list() { return list_; }
    const sim_command_list &immediate_list() const { return list_; }
    const private_data_table &private_data() const { return private_data_; }

private:
    sim_device &device_;
    sim_command_list list_;
    private_data_table private_data_;
};

// Not copyable: the queue and list keep references to this object, so a copy's members would still
// point at the original.
class sim_device final : public rs::device {
public:
    sim_device(uint64_t native, host_log &log, resource_store::handle_source next_handle);
    ~sim_device() = default;
    sim_device(const sim_device &) = delete;
    sim_device &operator=(const sim_device &) = delete;

    // Fixed at construction; the queue reports this value plus 1 and the immediate list this value
    // plus 2.
    uint64_t get_native() const override { return native_; }
    void get_private_data(const uint8_t id[16], uint64_t *data) const override;
    void set_private_data(const uint8_t id[16], uint64_t data) override;

    bool create_resource(const rs::resource_desc &desc, const rs::subresource_data *initial_data,
                         rs::resource_usage initial_state, rs::resource *out_resource) override;
    void destroy_resource(rs::resource resource) override;
    rs::resource_desc get_resource_desc(rs::resource resource) const override;
    bool create_resource_view(rs::resource resource, rs::resource_usage usage_type, const rs::resource_view_desc &desc,
                              rs::resource_view *out_view) override;
    void destroy_resource_view(rs::resource_view view) override;
    rs::resource get_resource_from_view(rs::resource_view view) const override;
    bool map_texture_region(rs::resource resource, uint32_t subresource, const rs::subresource_box *box,
                            rs::map_access access, rs::subresource_data *out_data) override;
    void unmap_texture_region(rs::resource resource, uint32_t subresource) override;
    void update_texture_region(const rs::subresource_data &data, rs::resource resource, uint32_t subresource,
                               const rs::subresource_box *box) override;

    sim_command_queue &queue() { return queue_; }
    // NAME of the add-on behind each private data entry on the device, its
    // queue and its command list.
    std::vector<std::string> private_data_owners() const;
    host_log &log() const { return log_; }
    // Trace lines and misuse reports go to the same host_log, so they appear interleaved in call
    // order.
    void trace(std::string line) const { log_.trace(std::move(line)); }

    // Declared before queue_, so it is constructed before the queue and list that reach it through
    // the device, and destroyed after them.
    resource_store store;

private:
    uint64_t native_;
    host_log &log_;
    private_data_table private_data_;
    sim_command_queue queue_;
};

} // namespace hostsim
