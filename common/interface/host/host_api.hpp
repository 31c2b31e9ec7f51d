// The host's add-on interface as the plug-ins see it: handles, event ids,
// resource and view descriptions, the abstract device / command queue /
// command list / effect runtime objects, and the C signatures of the host's
// exports. The host simulator implements these classes; the plug-ins only
// call them. Nothing here depends on the rest of the project.
//
// Index
//   [SECTION] Handles
//   [SECTION] Formats, heaps, usages and flags
//   [SECTION] Resource and view descriptions
//   [SECTION] Host objects
//   [SECTION] Events
//   [SECTION] Host exports
#pragma once

#include <cstddef>
#include <cstdint>

namespace rs {

//-----------------------------------------------------------------------------
// [SECTION] Handles
//-----------------------------------------------------------------------------
// Every handle is a 64-bit value; 0 means "not found" and callers test for it.

#define RS_DEFINE_HANDLE(type_name)                                                   \
    struct type_name {                                                                \
        uint64_t handle = 0;                                                          \
        constexpr bool operator==(const type_name &other) const { return handle == other.handle; } \
        constexpr bool operator!=(const type_name &other) const { return handle != other.handle; } \
        constexpr bool operator==(uint64_t value) const { return handle == value; }   \
        constexpr bool operator!=(uint64_t value) const { return handle != value; }   \
        constexpr explicit operator bool() const { return handle != 0; }              \
    };

RS_DEFINE_HANDLE(resource)
RS_DEFINE_HANDLE(resource_view)
RS_DEFINE_HANDLE(effect_uniform_variable)
RS_DEFINE_HANDLE(effect_texture_variable)
RS_DEFINE_HANDLE(effect_technique)

#undef RS_DEFINE_HANDLE

// A module (shared library) handle of the operating system.
using module_handle = void *;

//-----------------------------------------------------------------------------
// [SECTION] Formats, heaps, usages and flags
//-----------------------------------------------------------------------------

// Pixel formats. The numeric values are the host's (R8G8B8A8_UNORM is 28).
enum class format : uint32_t {
    unknown              = 0,
    r32g32b32a32_float   = 2,
    r16g16b16a16_float   = 10,
    r16g16b16a16_unorm   = 11,
    r8g8b8a8_typeless    = 27,
    r8g8b8a8_unorm       = 28,
    r8g8b8a8_unorm_srgb  = 29,
    r32_float            = 41,
    r8_unorm             = 61,
};

// Bytes per texel of the formats the simulator stores; 0 for unknown formats.
constexpr uint32_t format_texel_size(format f) {
    switch (f) {
    case format::r32g32b32a32_float: return 16;
    case format::r16g16b16a16_float:
    case format::r16g16b16a16_unorm: return 8;
    case format::r8g8b8a8_typeless:
    case format::r8g8b8a8_unorm:
    case format::r8g8b8a8_unorm_srgb:
    case format::r32_float:          return 4;
    case format::r8_unorm:           return 1;
    default:                         return 0;
    }
}

enum class resource_type : uint32_t {
    unknown    = 0,
    buffer     = 1,
    texture_1d = 2,
    texture_2d = 3,
    texture_3d = 4,
};

enum class resource_view_type : uint32_t {
    unknown    = 0,
    buffer     = 1,
    texture_1d = 2,
    texture_2d = 3,
    texture_3d = 4,
};

// Where a resource's memory lives and who may touch it.
enum class memory_heap : uint32_t {
    unknown    = 0,
    gpu_only   = 1,   // only the GPU reads and writes it
    cpu_to_gpu = 2,   // upload memory
    gpu_to_cpu = 3,   // read-back memory: the CPU may map it for reading
    cpu_only   = 4,
};

// Resource usages double as resource states (barriers move a resource from
// one usage to another), so this is a bit set.
enum class resource_usage : uint32_t {
    undefined       = 0,
    shader_resource = 1u << 0,
    render_target   = 1u << 1,
    unordered_access= 1u << 2,
    copy_dest       = 1u << 3,
    copy_source     = 1u << 4,
    general         = 1u << 31,
};
constexpr resource_usage operator|(resource_usage a, resource_usage b) { return resource_usage(uint32_t(a) | uint32_t(b)); }
constexpr resource_usage operator&(resource_usage a, resource_usage b) { return resource_usage(uint32_t(a) & uint32_t(b)); }
constexpr bool has_usage(resource_usage set, resource_usage bit) { return (uint32_t(set) & uint32_t(bit)) != 0; }

enum class resource_flags : uint32_t {
    none             = 0,
    generate_mipmaps = 1u << 0,
};
constexpr resource_flags operator|(resource_flags a, resource_flags b) { return resource_flags(uint32_t(a) | uint32_t(b)); }

enum class map_access : uint32_t {
    read_only  = 1,
    write_only = 2,
    read_write = 3,
    write_discard = 4,
};

enum class filter_mode : uint32_t {
    min_mag_mip_point  = 0,
    min_mag_mip_linear = 1,
};

// Where the overlay's input came from (argument of the open-overlay event).
enum class input_source : uint32_t {
    none     = 0,
    keyboard = 1,
    mouse    = 2,
    gamepad  = 3,
};

//-----------------------------------------------------------------------------
// [SECTION] Resource and view descriptions
//-----------------------------------------------------------------------------

struct resource_desc {
    resource_type type = resource_type::unknown;
    struct texture_desc {
        uint32_t width = 0;
        uint32_t height = 1;
        uint16_t depth_or_layers = 1;
        uint16_t levels = 1;
        rs::format format = rs::format::unknown;
        uint16_t samples = 1;
    } texture;
    memory_heap heap = memory_heap::unknown;
    resource_usage usage = resource_usage::undefined;
    resource_flags flags = resource_flags::none;

    constexpr resource_desc() = default;
    // A 2D texture.
    constexpr resource_desc(uint32_t width, uint32_t height, uint16_t layers, uint16_t levels,
                            rs::format format, uint16_t samples, memory_heap heap,
                            resource_usage usage, resource_flags flags = resource_flags::none)
        : type(resource_type::texture_2d), texture{width, height, layers, levels, format, samples},
          heap(heap), usage(usage), flags(flags) {}
};

struct resource_view_desc {
    resource_view_type type = resource_view_type::unknown;
    rs::format format = rs::format::unknown;
    struct texture_range {
        uint32_t first_level = 0;
        uint32_t level_count = UINT32_MAX;   // UINT32_MAX: every level from first_level on
        uint32_t first_layer = 0;
        uint32_t layer_count = UINT32_MAX;
    } texture;

    constexpr resource_view_desc() = default;
    constexpr resource_view_desc(resource_view_type type, rs::format format, uint32_t first_level,
                                 uint32_t levels, uint32_t first_layer, uint32_t layers)
        : type(type), format(format), texture{first_level, levels, first_layer, layers} {}
};

// Pixels of one subresource in CPU memory.
struct subresource_data {
    void *data = nullptr;
    uint32_t row_pitch = 0;
    uint32_t slice_pitch = 0;
};

// A box inside a subresource, in texels; right/bottom/back are exclusive.
struct subresource_box {
    int32_t left = 0, top = 0, front = 0;
    int32_t right = 0, bottom = 0, back = 1;
};

//-----------------------------------------------------------------------------
// [SECTION] Host objects
//-----------------------------------------------------------------------------
// The host owns every object; plug-ins never delete them. Private data lets a
// plug-in hang its own record off a host object under a 16-byte identifier.

struct private_data_id {
    uint8_t bytes[16];
};

class api_object {
public:
    virtual uint64_t get_native() const = 0;
    virtual void get_private_data(const uint8_t id[16], uint64_t *data) const = 0;
    virtual void set_private_data(const uint8_t id[16], uint64_t data) = 0;

protected:
    ~api_object() = default;
};

class device;

class device_child : public api_object {
public:
    virtual rs::device *get_device() = 0;

protected:
    ~device_child() = default;
};

class device : public api_object {
public:
    virtual bool create_resource(const resource_desc &desc, const subresource_data *initial_data,
                                 resource_usage initial_state, resource *out_resource) = 0;
    virtual void destroy_resource(resource resource) = 0;
    virtual resource_desc get_resource_desc(resource resource) const = 0;

    virtual bool create_resource_view(resource resource, resource_usage usage_type,
                                      const resource_view_desc &desc, resource_view *out_view) = 0;
    virtual void destroy_resource_view(resource_view view) = 0;
    virtual resource get_resource_from_view(resource_view view) const = 0;

    // box null: the whole subresource. Only read access is needed by the plug-ins.
    virtual bool map_texture_region(resource resource, uint32_t subresource, const subresource_box *box,
                                    map_access access, subresource_data *out_data) = 0;
    virtual void unmap_texture_region(resource resource, uint32_t subresource) = 0;
    virtual void update_texture_region(const subresource_data &data, resource resource,
                                       uint32_t subresource, const subresource_box *box = nullptr) = 0;

protected:
    ~device() = default;
};

class command_list : public device_child {
public:
    virtual void barrier(uint32_t count, const resource *resources, const resource_usage *old_states,
                         const resource_usage *new_states) = 0;
    void barrier(resource resource, resource_usage old_state, resource_usage new_state) {
        barrier(1, &resource, &old_state, &new_state);
    }
    // Boxes null: whole subresources.
    virtual void copy_texture_region(resource source, uint32_t source_subresource,
                                     const subresource_box *source_box, resource dest,
                                     uint32_t dest_subresource, const subresource_box *dest_box,
                                     filter_mode filter = filter_mode::min_mag_mip_point) = 0;
    virtual void generate_mipmaps(resource_view shader_resource_view) = 0;

protected:
    ~command_list() = default;
};

class command_queue : public device_child {
public:
    virtual command_list *get_immediate_command_list() = 0;
    virtual void flush_immediate_command_list() const = 0;

protected:
    ~command_queue() = default;
};

class effect_runtime : public device_child {
public:
    virtual command_queue *get_command_queue() = 0;

    // Input. Key codes are the host's virtual-key codes (0x10 Shift, 0x11 Control).
    virtual bool is_key_down(uint32_t keycode) const = 0;
    // wheel_delta: the signed wheel movement of this frame.
    virtual void get_mouse_cursor_position(uint32_t *x, uint32_t *y, int16_t *wheel_delta = nullptr) const = 0;

    // Uniforms. effect_name null: every effect.
    using uniform_callback = void (*)(effect_runtime *runtime, effect_uniform_variable variable, void *user_data);
    virtual void enumerate_uniform_variables(const char *effect_name, uniform_callback callback, void *user_data) = 0;
    template <typename F>
    void enumerate_uniform_variables(const char *effect_name, F &&callback) {
        enumerate_uniform_variables(effect_name,
            [](effect_runtime *runtime, effect_uniform_variable variable, void *user) {
                (*static_cast<F *>(user))(runtime, variable);
            }, &callback);
    }
    virtual effect_uniform_variable find_uniform_variable(const char *effect_name, const char *variable_name) const = 0;
    // value null: *size receives the length needed. Returns false when the annotation is absent.
    virtual bool get_annotation_string_from_uniform_variable(effect_uniform_variable variable, const char *name,
                                                             char *value, size_t *size) const = 0;

    virtual void get_uniform_value_bool(effect_uniform_variable variable, bool *values, size_t count, size_t array_index = 0) const = 0;
    virtual void get_uniform_value_float(effect_uniform_variable variable, float *values, size_t count, size_t array_index = 0) const = 0;
    virtual void get_uniform_value_int(effect_uniform_variable variable, int32_t *values, size_t count, size_t array_index = 0) const = 0;
    virtual void get_uniform_value_uint(effect_uniform_variable variable, uint32_t *values, size_t count, size_t array_index = 0) const = 0;
    virtual void set_uniform_value_bool(effect_uniform_variable variable, const bool *values, size_t count, size_t array_index = 0) = 0;
    virtual void set_uniform_value_float(effect_uniform_variable variable, const float *values, size_t count, size_t array_index = 0) = 0;
    virtual void set_uniform_value_int(effect_uniform_variable variable, const int32_t *values, size_t count, size_t array_index = 0) = 0;
    virtual void set_uniform_value_uint(effect_uniform_variable variable, const uint32_t *values, size_t count, size_t array_index = 0) = 0;

    // Textures.
    virtual effect_texture_variable find_texture_variable(const char *effect_name, const char *variable_name) const = 0;
    // pixels: width * height RGBA8 texels, rows packed.
    virtual void update_texture(effect_texture_variable variable, uint32_t width, uint32_t height, const void *pixels) = 0;
    virtual void get_texture_binding(effect_texture_variable variable, resource_view *out_srv, resource_view *out_srv_srgb) const = 0;
    // Binds the views to every texture variable declared with this semantic.
    virtual void update_texture_bindings(const char *semantic, resource_view srv, resource_view srv_srgb) = 0;

    // Techniques and effects.
    virtual effect_technique find_technique(const char *effect_name, const char *technique_name) = 0;
    virtual bool get_technique_state(effect_technique technique) const = 0;
    virtual bool get_effects_state() const = 0;
    virtual void save_current_preset() const = 0;

protected:
    ~effect_runtime() = default;
};

//-----------------------------------------------------------------------------
// [SECTION] Events
//-----------------------------------------------------------------------------
// The host's numbering. Callback signatures are listed beside each id.

enum class addon_event : uint32_t {
    init_device                     = 0,   // void (device *)
    destroy_device                  = 1,   // void (device *)
    init_effect_runtime             = 9,   // void (effect_runtime *)
    destroy_effect_runtime          = 10,  // void (effect_runtime *)
    frame_tick                      = 75,  // void (effect_runtime *); once per frame
    reshade_begin_effects           = 76,  // void (effect_runtime *, command_list *, resource_view rtv, resource_view rtv_srgb)
    reshade_finish_effects          = 77,  // same arguments as reshade_begin_effects
    reshade_reloaded_effects        = 78,  // void (effect_runtime *)
    reshade_overlay                 = 81,  // void (effect_runtime *)
    reshade_set_current_preset_path = 84,  // void (effect_runtime *, const char *path)
    reshade_open_overlay            = 86,  // bool (effect_runtime *, bool open, input_source source)
};

using on_device_event        = void (*)(device *device);
using on_runtime_event       = void (*)(effect_runtime *runtime);
using on_effects_event       = void (*)(effect_runtime *runtime, command_list *cmd_list,
                                        resource_view rtv, resource_view rtv_srgb);
using on_preset_path_event   = void (*)(effect_runtime *runtime, const char *path);
using on_open_overlay_event  = bool (*)(effect_runtime *runtime, bool open, input_source source);
using overlay_callback       = void (*)(effect_runtime *runtime);

// Log levels of ReShadeLogMessage.
enum class log_level : int {
    error   = 1,
    warning = 2,
    info    = 3,
};

} // namespace rs

//-----------------------------------------------------------------------------
// [SECTION] Host exports
//-----------------------------------------------------------------------------
// The host module exports these with C linkage. Plug-ins never link them:
// they look them up by name at run time (see common/host_exports.hpp).

extern "C" {
using ReShadeRegisterAddon_fn         = bool (*)(rs::module_handle module, uint32_t api_version);
using ReShadeUnregisterAddon_fn       = void (*)(rs::module_handle module);
using ReShadeRegisterEvent_fn         = void (*)(rs::addon_event event, void *callback);
using ReShadeUnregisterEvent_fn       = void (*)(rs::addon_event event, void *callback);
using ReShadeRegisterOverlay_fn       = void (*)(const char *title, rs::overlay_callback callback);
using ReShadeUnregisterOverlay_fn     = void (*)(const char *title, rs::overlay_callback callback);
// Returns the toolkit function table of that version, or null.
using ReShadeGetImGuiFunctionTable_fn = const void *(*)(uint32_t version);
using ReShadeLogMessage_fn            = void (*)(rs::module_handle module, int level, const char *message);
// *size in: buffer size in bytes. On success the text and its terminating NUL
// are copied and *size is the text length. When the key is absent: false and
// *size 0. When the buffer is too small (or value is null): false and *size is
// the size needed, text length plus one.
using ReShadeGetConfigValue_fn        = bool (*)(rs::module_handle module, rs::effect_runtime *runtime,
                                                 const char *section, const char *key, char *value, size_t *size);
using ReShadeSetConfigValue_fn        = void (*)(rs::module_handle module, rs::effect_runtime *runtime,
                                                 const char *section, const char *key, const char *value);
using ReShadeGetBasePath_fn           = bool (*)(char *path, size_t *size);
}
