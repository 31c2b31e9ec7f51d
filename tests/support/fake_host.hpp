// In-process stand-ins for the host objects a plug-in's runtime code talks
// to, shared by the unit tests and the benchmarks:
//
//   fakes::device          textures in CPU memory (created, copied, mapped,
//                          uploaded), views, private data, failure injection;
//                          with its command queue and immediate command list
//   fakes::effect_runtime  named uniforms of one effect (up to four values
//                          each), texture variables bound to device textures,
//                          private data, preset saves
//
// Both count the calls a frame must keep cheap and keep every per-frame
// record in storage sized up front, so a frame that writes nothing allocates
// nothing here either. The full call log (device: one line per call,
// runtime: one entry per call) is kept only while `recording` is set.
// Textures created without initial data are filled with 0xCD, as undefined
// GPU memory might be.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "host/host_api.hpp"

namespace fakes {

// Private data of one host object: a few identifiers, fixed room.
class private_data_store {
public:
    uint64_t get(const uint8_t id[16]) const;
    // False when the store is full (the object then keeps nothing new).
    bool set(const uint8_t id[16], uint64_t data);

private:
    struct slot {
        std::array<uint8_t, 16> id{};
        uint64_t data = 0;
        bool used = false;
    };
    std::array<slot, 8> slots_{};
};

class device;

class command_list final : public rs::command_list {
public:
    explicit command_list(device &owner) : device_(owner) {}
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
    void generate_mipmaps(rs::resource_view view) override;

    size_t barriers = 0;   // resources transitioned

private:
    device &device_;
    private_data_store private_data_;
};

class command_queue final : public rs::command_queue {
public:
    explicit command_queue(device &owner) : list(owner), device_(owner) {}
    uint64_t get_native() const override;
    void get_private_data(const uint8_t id[16], uint64_t *data) const override;
    void set_private_data(const uint8_t id[16], uint64_t data) override;
    rs::device *get_device() override;
    rs::command_list *get_immediate_command_list() override;
    void flush_immediate_command_list() const override;

    command_list list;

private:
    device &device_;
    private_data_store private_data_;
};

class device final : public rs::device {
public:
    struct texture {
        rs::resource_desc desc;
        std::vector<uint8_t> bytes;   // level 0, tightly packed
    };
    struct view {
        uint64_t resource = 0;
        rs::resource_usage usage{};
        rs::resource_view_desc desc;
    };

    device() = default;
    device(const device &) = delete;
    device &operator=(const device &) = delete;

    uint64_t get_native() const override;
    void get_private_data(const uint8_t id[16], uint64_t *data) const override;
    void set_private_data(const uint8_t id[16], uint64_t data) override;

    bool create_resource(const rs::resource_desc &desc, const rs::subresource_data *initial_data,
                         rs::resource_usage initial_state, rs::resource *out) override;
    void destroy_resource(rs::resource resource) override;
    rs::resource_desc get_resource_desc(rs::resource resource) const override;
    bool create_resource_view(rs::resource resource, rs::resource_usage usage, const rs::resource_view_desc &desc,
                              rs::resource_view *out) override;
    void destroy_resource_view(rs::resource_view view) override;
    rs::resource get_resource_from_view(rs::resource_view view) const override;
    bool map_texture_region(rs::resource resource, uint32_t subresource, const rs::subresource_box *box,
                            rs::map_access access, rs::subresource_data *out) override;
    void unmap_texture_region(rs::resource resource, uint32_t subresource) override;
    void update_texture_region(const rs::subresource_data &data, rs::resource resource, uint32_t subresource,
                               const rs::subresource_box *box) override;

    // Makes a texture the way the host makes an effect's: the returned handle
    // is both the resource and its view.
    uint64_t add_effect_texture(uint32_t width, uint32_t height, rs::format format);
    void clear_counters();

    std::map<uint64_t, texture> textures;
    std::map<uint64_t, view> views;
    uint64_t last_handle = 0;   // resources and views share one numbering

    // Failure injection: fail the n-th creation (1-based, counted from the
    // device's start); 0 never.
    size_t creations = 0, fail_creation_at = 0;
    size_t view_creations = 0, fail_view_creation_at = 0;
    bool fail_maps = false;

    // The last creation and upload, as the plug-in asked for them.
    rs::resource_desc created_desc;
    rs::resource_usage created_state{};
    rs::resource_view_desc created_view_desc;
    std::vector<uint8_t> uploaded;
    uint32_t uploaded_row_pitch = 0, uploaded_slice_pitch = 0;

    // Counters. host_calls counts every call on the device, its queue and
    // its command list.
    mutable size_t host_calls = 0;
    size_t destroyed = 0, views_destroyed = 0;
    std::array<uint64_t, 64> copied_to{}, mapped{};   // the first 64 copy destinations and maps
    size_t copied_count = 0, mapped_count = 0;

    // One line per call ("create_resource", "barrier 7 1->4", ...) while
    // recording.
    bool recording = false;
    mutable std::vector<std::string> calls;
    void record(std::string call) const;

    command_queue queue{*this};

private:
    private_data_store private_data_;
};

class effect_runtime final : public rs::effect_runtime {
public:
    struct uniform {
        std::string name;
        std::array<double, 4> values{};   // exact for bool, int, uint and float
        std::string source;               // the "source" annotation, empty for none
        bool present = true;              // false: taken out of the effect
        size_t writes = 0;

        template <typename T>
        std::array<T, 4> values_as() const {
            return {T(values[0]), T(values[1]), T(values[2]), T(values[3])};
        }
    };
    struct texture_variable {
        std::string name;
        uint64_t view = 0;   // 0: unbound
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> last_upload;
        uint32_t last_upload_width = 0, last_upload_height = 0;
        size_t uploads = 0;
    };
    // One runtime call: the method ("find", "get_float", "set_uint",
    // "find_texture", "update_texture", "save_current_preset", ...) and what
    // it named.
    struct call {
        std::string kind;
        std::string name;
        size_t count = 0;
        size_t array_index = 0;
    };

    effect_runtime(device &owner, std::string effect) : effect(std::move(effect)), device_(owner) {}
    effect_runtime(const effect_runtime &) = delete;
    effect_runtime &operator=(const effect_runtime &) = delete;

    // Declares a uniform with up to four initial values.
    uniform &declare_uniform(const std::string &name, std::initializer_list<double> values = {});
    // A texture variable, bound to a fresh device texture unless unbound.
    texture_variable &declare_texture(const std::string &name, uint32_t width, uint32_t height, rs::format format,
                                      bool bound = true);
    // Every uniform (first four values) and texture of the simulator's
    // declaration of this runtime's effect (host/effects/<effect>), as the
    // simulated host loads it.
    void declare_companion_effect();
    // A technique the effect offers (none unless declared), on or off.
    void declare_technique(const std::string &name, bool enabled = true) { techniques.push_back({name, enabled}); }
    // Takes a uniform out of the effect and brings it back with its values.
    void remove_uniform(const std::string &name) { find(name)->present = false; }
    void restore_uniform(const std::string &name) { find(name)->present = true; }

    uniform *find(const std::string &name);
    texture_variable *find_texture(const std::string &name);
    size_t count_calls(const std::string &kind) const;
    // Names of the uniforms written, in order (while recording).
    std::vector<std::string> written_uniforms() const;
    void clear_counters();

    std::string effect;
    std::vector<uniform> uniforms;           // handle = index + 1
    std::vector<texture_variable> textures;  // handle = index + 1
    struct technique {
        std::string name;
        bool enabled = true;
    };
    std::vector<technique> techniques;       // handle = index + 1
    mutable size_t host_calls = 0, uniform_lookups = 0, texture_lookups = 0, private_data_reads = 0,
                   presets_saved = 0;
    bool recording = false;
    mutable std::vector<call> calls;

    // api_object / device_child
    uint64_t get_native() const override;
    void get_private_data(const uint8_t id[16], uint64_t *data) const override;
    void set_private_data(const uint8_t id[16], uint64_t data) override;
    rs::device *get_device() override;

    // effect_runtime
    rs::command_queue *get_command_queue() override;
    bool is_key_down(uint32_t keycode) const override;
    void get_mouse_cursor_position(uint32_t *x, uint32_t *y, int16_t *wheel) const override;
    void enumerate_uniform_variables(const char *effect_name, uniform_callback callback, void *user_data) override;
    rs::effect_uniform_variable find_uniform_variable(const char *effect_name, const char *name) const override;
    bool get_annotation_string_from_uniform_variable(rs::effect_uniform_variable variable, const char *name,
                                                     char *value, size_t *size) const override;
    void get_uniform_value_bool(rs::effect_uniform_variable v, bool *values, size_t count, size_t index) const override;
    void get_uniform_value_float(rs::effect_uniform_variable v, float *values, size_t count, size_t index) const override;
    void get_uniform_value_int(rs::effect_uniform_variable v, int32_t *values, size_t count, size_t index) const override;
    void get_uniform_value_uint(rs::effect_uniform_variable v, uint32_t *values, size_t count, size_t index) const override;
    void set_uniform_value_bool(rs::effect_uniform_variable v, const bool *values, size_t count, size_t index) override;
    void set_uniform_value_float(rs::effect_uniform_variable v, const float *values, size_t count, size_t index) override;
    void set_uniform_value_int(rs::effect_uniform_variable v, const int32_t *values, size_t count, size_t index) override;
    void set_uniform_value_uint(rs::effect_uniform_variable v, const uint32_t *values, size_t count, size_t index) override;
    rs::effect_texture_variable find_texture_variable(const char *effect_name, const char *name) const override;
    void update_texture(rs::effect_texture_variable variable, uint32_t width, uint32_t height,
                        const void *pixels) override;
    void get_texture_binding(rs::effect_texture_variable variable, rs::resource_view *srv,
                             rs::resource_view *srv_srgb) const override;
    void update_texture_bindings(const char *semantic, rs::resource_view srv, rs::resource_view srv_srgb) override;
    rs::effect_technique find_technique(const char *effect_name, const char *name) override;
    bool get_technique_state(rs::effect_technique technique) const override;
    bool get_effects_state() const override;
    void save_current_preset() const override;

private:
    void note(const char *kind, const char *name = "", size_t count = 0, size_t array_index = 0) const;
    const uniform &uniform_at(rs::effect_uniform_variable v, const char *kind, size_t count, size_t index) const;
    template <typename T>
    void get(const char *kind, rs::effect_uniform_variable v, T *values, size_t count, size_t index) const;
    template <typename T>
    void set(const char *kind, rs::effect_uniform_variable v, const T *values, size_t count, size_t index);

    device &device_;
    private_data_store private_data_;
};

} // namespace fakes
