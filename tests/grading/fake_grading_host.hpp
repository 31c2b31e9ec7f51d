// In-process stand-ins for the host objects the grading runtime record talks
// to, for tests and benchmarks that drive the record directly:
//
//   fake_grading_device   textures in CPU memory (created, copied, mapped),
//                         with its command queue and immediate command list
//   fake_grading_runtime  typed uniforms and texture variables of one effect
//
// Both count the calls a frame must keep cheap (uniform and texture lookups)
// and keep everything they record in containers sized up front, so a frame
// that writes nothing allocates nothing here either. Textures created
// without initial data are filled with 0xCD, as undefined GPU memory might be.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/host_api.hpp"

class fake_grading_device;

// Immediate command list. It counts barriers and carries out texture copies at once on the
// device's CPU-side bytes; mipmap generation does nothing.
class fake_grading_command_list final : public rs::command_list {
public:
    explicit fake_grading_command_list(fake_grading_device &device) : device_(device) {}
    uint64_t get_native() const override { return 3; }
    void get_private_data(const uint8_t[16], uint64_t *data) const override { *data = 0; }
    void set_private_data(const uint8_t[16], uint64_t) override {}
    // Defined after fake_grading_device, because turning the reference into an rs::device pointer
    // needs the complete type.
    rs::device *get_device() override;
    using rs::command_list::barrier;
    void barrier(uint32_t count, const rs::resource *, const rs::resource_usage *, const rs::resource_usage *) override {
        // Adds the number of resources in each call, not one per call.
        barriers += count;
    }
    void copy_texture_region(rs::resource source, uint32_t, const rs::subresource_box *, rs::resource dest, uint32_t,
                             const rs::subresource_box *, rs::filter_mode) override;
    void generate_mipmaps(rs::resource_view) override {}

    size_t barriers = 0;

private:
    fake_grading_device &device_;
};

// The queue hands out its own single command list. Flushing has nothing to do, because that list
// applies copies to the device as soon as they are recorded.
class fake_grading_queue final : public rs::command_queue {
public:
    // The list is built on the same device, so its copies land in the textures this device holds.
    explicit fake_grading_queue(fake_grading_device &device) : device_(device), list(device) {}
    uint64_t get_native() const override { return 2; }
    void get_private_data(const uint8_t[16], uint64_t *data) const override { *data = 0; }
    void set_private_data(const uint8_t[16], uint64_t) override {}
    rs::device *get_device() override;
    rs::command_list *get_immediate_command_list() override { return &list; }
    void flush_immediate_command_list() const override {}

private:
    fake_grading_device &device_;

public:
    fake_grading_command_list list;
};

// Device that keeps each texture as a descriptor and a byte vector in a map keyed by handle.
// Handles come from a counter and are not reused after a destroy.
class fake_grading_device final : public rs::device {
public:
    struct texture {
        rs::resource_desc desc;
        std::vector<uint8_t> bytes;
    };

    uint64_t get_native() const override { return 1; }
    void get_private_data(const uint8_t[16], uint64_t *data) const override { *data = 0; }
    void set_private_data(const uint8_t[16], uint64_t) override {}

    bool create_resource(const rs::resource_desc &desc, const rs::subresource_data *initial_data, rs::resource_usage,
                         rs::resource *out) override {
        // Every attempt is counted, including failed ones. When the count reaches
        // fail_creation_at, the call fails before a handle is taken; with 0 it never matches,
        // since the count is at least 1 after the increment. For example, fail_creation_at = 2
        // makes only the second creation fail.
        if (++creations == fail_creation_at)
            return false;
        // The size covers a single level of width × height texels and ignores depth, layers and
        // mip levels. For example, 256 × 1 at four bytes per texel gives 1024 bytes.
        const size_t size = size_t(desc.texture.width) * desc.texture.height * rs::format_texel_size(desc.texture.format);
        // Without initial data the bytes keep this fill pattern, so tests can tell untouched
        // texels from written ones.
        texture t{desc, std::vector<uint8_t>(size, 0xCD)};
        // Initial data is read as one tightly packed block of exactly that size; its row pitch is
        // not consulted.
        if (initial_data && initial_data->data)
            std::memcpy(t.bytes.data(), initial_data->data, size);
        // Handles start at 1, so zero stays free for the empty resource.
        out->handle = ++last_handle;
        textures[out->handle] = std::move(t);
        return true;
    }
    void destroy_resource(rs::resource resource) override {
        // Erasing a handle that is not in the map does nothing, but destroyed is counted anyway.
        textures.erase(resource.handle);
        ++destroyed;
    }
    rs::resource_desc get_resource_desc(rs::resource resource) const override {
        const auto found = textures.find(resource.handle);
        // An unknown or destroyed handle gives a default descriptor.
        return found == textures.end() ? rs::resource_desc{} : found->second.desc;
    }
    bool create_resource_view(rs::resource, rs::resource_usage, const rs::resource_view_desc &, rs::resource_view *) override {
        // View creation always fails; the tests create views themselves as handles equal to
        // resource handles.
        return false;
    }
    void destroy_resource_view(rs::resource_view) override {}
    // Views are made by the test: a view handle names the resource with the same handle.
    rs::resource get_resource_from_view(rs::resource_view view) const override {
        return textures.count(view.handle) ? rs::resource{view.handle} : rs::resource{};
    }
    bool map_texture_region(rs::resource resource, uint32_t, const rs::subresource_box *, rs::map_access,
                            rs::subresource_data *out) override {
        const auto found = textures.find(resource.handle);
        // fail_maps is checked after the lookup and makes every map fail, including maps of
        // textures that exist.
        if (found == textures.end() || fail_maps)
            return false;
        // Only the first 64 maps are recorded. Later maps still succeed but leave the array as it
        // was, so recording never allocates.
        if (mapped_count < mapped.size())
            mapped[mapped_count++] = resource.handle;
        // Points into the texture's own storage, so writes through the mapping change the texture
        // directly and unmap has nothing to copy back.
        out->data = found->second.bytes.data();
        // Rows are tightly packed: the row pitch is width times texel size, and the slice pitch is
        // the whole buffer.
        out->row_pitch = found->second.desc.texture.width * rs::format_texel_size(found->second.desc.texture.format);
        out->slice_pitch = uint32_t(found->second.bytes.size());
        return true;
    }
    void unmap_texture_region(rs::resource, uint32_t) override {}
    // Ignored, so the texture's bytes stay as they were.
    void update_texture_region(const rs::subresource_data &, rs::resource, uint32_t, const rs::subresource_box *) override {}

    // Makes a texture the way the host makes an effect's: the returned handle
    // is both the resource and its view.
    uint64_t add_effect_texture(uint32_t width, uint32_t height, rs::format format) {
        rs::resource resource;
        // One level and one layer with shader-resource usage and no initial data, so the bytes
        // start as the fill pattern. The result of the creation is not checked.
        create_resource(rs::resource_desc(width, height, 1, 1, format, 1, rs::memory_heap::gpu_only,
                                          rs::resource_usage::shader_resource),
                        nullptr, rs::resource_usage::shader_resource, &resource);
        return resource.handle;
    }

    std::map<uint64_t, texture> textures;
    uint64_t last_handle = 0;
    size_t creations = 0, fail_creation_at = 0;   // fail the n-th creation (1-based); 0 never
    size_t destroyed = 0;
    bool fail_maps = false;
    std::array<uint64_t, 64> copied_to{}, mapped{};   // first 64 copy destinations and maps
    size_t copied_count = 0, mapped_count = 0;
    // Constructed after the fields above it. The queue and its list hold references to this
    // device, so the device has to stay at one address while they are in use.
    fake_grading_queue queue{*this};
};

inline rs::device *fake_grading_command_list::get_device() { return &device_; }
inline rs::device *fake_grading_queue::get_device() { return &device_; }

inline void fake_grading_command_list::copy_texture_region(rs::resource source, uint32_t, const rs::subresource_box *,
                                                           rs::resource dest, uint32_t, const rs::subresource_box *,
                                                           rs::filter_mode) {
    auto &textures = device_.textures;
    // The destination is recorded before any check, so a copy skipped below still appears; only
    // the first 64 are kept.
    if (device_.copied_count < device_.copied_to.size())
        device_.copied_to[device_.copied_count++] = dest.handle;
    const auto from = textures.find(source.handle), to = textures.find(dest.handle);
    // Copies only when both textures exist and hold the same number of bytes. Regions,
    // subresources and filter are ignored, so it always replaces the whole destination; 256 × 1
    // into 128 × 2 of the same format also copies, since both hold 1024 bytes.
    if (from != textures.end() && to != textures.end() && from->second.bytes.size() == to->second.bytes.size())
        to->second.bytes = from->second.bytes;
}

// Effect runtime for the single named effect, bound to a fake_grading_device. It stores uniforms
// of every type as doubles, binds texture variables to device textures and counts lookups, writes,
// uploads and preset saves so tests can check what one pass cost.
class fake_grading_runtime final : public rs::effect_runtime {
public:
    static constexpr const char *effect = "Tarnwick_KELVANE+.fx";

    struct uniform {
        std::string name;
        // Values are kept as double whichever typed setter wrote them, and each getter casts them
        // back to its own type.
        std::array<double, 4> values{};
        // Counts setter calls, not changed values.
        size_t writes = 0;
    };
    struct texture_variable {
        std::string name;
        uint64_t view = 0;   // 0: unbound
        uint32_t width = 0, height = 0;
        // Replaced in full by each upload.
        std::vector<uint8_t> last_upload;
        size_t uploads = 0;
    };

    // Texture variables are created on this device, so the device must outlive the runtime.
    explicit fake_grading_runtime(fake_grading_device &device) : device_(device) {}

    // Declares a uniform with up to four initial values.
    uniform &declare_uniform(const std::string &name, std::initializer_list<double> values = {}) {
        uniform u;
        u.name = name;
        // Fewer than four values leave the rest at zero.
        std::copy(values.begin(), values.end(), u.values.begin());
        uniforms.push_back(std::move(u));
        // The reference refers into uniforms, so the next declare may leave it dangling if the
        // vector reallocates.
        return uniforms.back();
    }
    // Every uniform the grading plug-in mirrors, holding its defaults.
    void declare_grading_uniforms();
    // A texture variable, bound to a fresh device texture unless unbound.
    texture_variable &declare_texture(const std::string &name, uint32_t width, uint32_t height, rs::format format,
                                      bool bound = true) {
        texture_variable t;
        t.name = name;
        t.width = width;
        t.height = height;
        // An unbound variable keeps view 0, which get_texture_binding passes on as an empty view.
        if (bound)
            t.view = device_.add_effect_texture(width, height, format);
        textures.push_back(std::move(t));
        return textures.back();
    }
    uniform *find(const std::string &name) {
        for (uniform &u : uniforms)
            if (u.name == name)
                return &u;
        return nullptr;
    }
    texture_variable *find_texture(const std::string &name) {
        for (texture_variable &t : textures)
            if (t.name == name)
                return &t;
        return nullptr;
    }
    // Resets the counters but keeps values and last uploads, so a test can measure a single pass
    // against state already built.
    void clear_counters() {
        uniform_lookups = texture_lookups = presets_saved = 0;
        for (uniform &u : uniforms)
            u.writes = 0;
        for (texture_variable &t : textures)
            t.uploads = 0;
    }

    std::vector<uniform> uniforms;           // handle = index + 1
    std::vector<texture_variable> textures;  // handle = index + 1
    // Mutable because the lookups and preset save are const overrides that still have to count.
    mutable size_t uniform_lookups = 0, texture_lookups = 0, presets_saved = 0;

    // api_object / device_child
    uint64_t get_native() const override { return 42; }
    void get_private_data(const uint8_t[16], uint64_t *data) const override { *data = 0; }
    void set_private_data(const uint8_t[16], uint64_t) override {}
    rs::device *get_device() override { return &device_; }

    // effect_runtime
    rs::command_queue *get_command_queue() override { return &device_.queue; }
    bool is_key_down(uint32_t) const override { return false; }
    void get_mouse_cursor_position(uint32_t *x, uint32_t *y, int16_t *wheel) const override {
        if (x) *x = 0;
        if (y) *y = 0;
        if (wheel) *wheel = 0;
    }
    void enumerate_uniform_variables(const char *, uniform_callback, void *) override {}
    rs::effect_uniform_variable find_uniform_variable(const char *effect_name, const char *name) const override {
        // Counted before the effect name is checked, so lookups for other effects count as well.
        ++uniform_lookups;
        // Compares contents with strcmp, so effect_name must not be null.
        if (std::strcmp(effect_name, effect) != 0)
            return {};
        for (size_t i = 0; i < uniforms.size(); ++i)
            if (uniforms[i].name == name)
                return {i + 1};
        return {};
    }
    bool get_annotation_string_from_uniform_variable(rs::effect_uniform_variable, const char *, char *,
                                                     size_t *) const override {
        return false;
    }
    void get_uniform_value_bool(rs::effect_uniform_variable v, bool *values, size_t count, size_t) const override { get(v, values, count); }
    void get_uniform_value_float(rs::effect_uniform_variable v, float *values, size_t count, size_t) const override { get(v, values, count); }
    void get_uniform_value_int(rs::effect_uniform_variable v, int32_t *values, size_t count, size_t) const override { get(v, values, count); }
    void get_uniform_value_uint(rs::effect_uniform_variable v, uint32_t *values, size_t count, size_t) const override { get(v, values, count); }
    void set_uniform_value_bool(rs::effect_uniform_variable v, const bool *values, size_t count, size_t) override { set(v, values, count); }
    void set_uniform_value_float(rs::effect_uniform_variable v, const float *values, size_t count, size_t) override { set(v, values, count); }
    void set_uniform_value_int(rs::effect_uniform_variable v, const int32_t *values, size_t count, size_t) override { set(v, values, count); }
    void set_uniform_value_uint(rs::effect_uniform_variable v, const uint32_t *values, size_t count, size_t) override { set(v, values, count); }

    rs::effect_texture_variable find_texture_variable(const char *effect_name, const char *name) const override {
        ++texture_lookups;
        if (std::strcmp(effect_name, effect) != 0)
            return {};
        for (size_t i = 0; i < textures.size(); ++i)
            if (textures[i].name == name)
                return {i + 1};
        return {};
    }
    void update_texture(rs::effect_texture_variable variable, uint32_t width, uint32_t height, const void *pixels) override {
        texture_variable &t = textures.at(variable.handle - 1);
        const auto *bytes = static_cast<const uint8_t *>(pixels);
        // The size passed in is used as given and not checked against the declared width and
        // height; four bytes per texel are read.
        t.last_upload.assign(bytes, bytes + size_t(width) * height * 4);
        ++t.uploads;
    }
    void get_texture_binding(rs::effect_texture_variable variable, rs::resource_view *srv,
                             rs::resource_view *srv_srgb) const override {
        const texture_variable &t = textures.at(variable.handle - 1);
        // The plain and sRGB views both get the same handle.
        if (srv) srv->handle = t.view;
        if (srv_srgb) srv_srgb->handle = t.view;
    }
    void update_texture_bindings(const char *, rs::resource_view, rs::resource_view) override {}
    rs::effect_technique find_technique(const char *, const char *) override { return {}; }
    bool get_technique_state(rs::effect_technique) const override { return false; }
    bool get_effects_state() const override { return true; }
    void save_current_preset() const override { ++presets_saved; }

private:
    template <typename T>
    void get(rs::effect_uniform_variable v, T *values, size_t count) const {
        const uniform &u = uniforms.at(v.handle - 1);
        // Reads at most four values; for a larger count the caller's elements beyond four are left
        // as they were.
        for (size_t i = 0; i < count && i < u.values.size(); ++i)
            values[i] = static_cast<T>(u.values[i]);
    }
    template <typename T>
    void set(rs::effect_uniform_variable v, const T *values, size_t count) {
        uniform &u = uniforms.at(v.handle - 1);
        for (size_t i = 0; i < count && i < u.values.size(); ++i)
            u.values[i] = double(values[i]);
        // Counted once per call, whatever the count.
        ++u.writes;
    }

    fake_grading_device &device_;
};

// Declares 30 scalar uniforms, 8 hue-band uniforms and 4 curves of one count and ten coordinates
// each, 82 uniforms in all.
inline void fake_grading_runtime::declare_grading_uniforms() {
    for (const char *name : {"EXT_BW_ENABLE", "E_BYPASS_WHITEBALANCE", "E_BYPASS_EXPOSURE", "E_BYPASS_HDR",
                             "E_BYPASS_CURVES", "E_BYPASS_SPLITTONE", "E_BYPASS_COLORISTA"})
        declare_uniform(name, {0});
    // The scope mode starts at 1, its monochrome switch at 0, the curves mode at 3 and the
    // temperature at 6500; the other scalars start at zero.
    declare_uniform("EXT_SCOPE_MODE", {1});
    declare_uniform("EXT_SCOPE_MODE_MONOCHROME", {0});
    declare_uniform("EXT_CURVES_MODE", {3});
    declare_uniform("E_TEMP", {6500});
    for (const char *name : {"E_TINT", "E_EXPOSURE", "E_CONTRAST", "E_GAMMA", "E_FILMICGAMMA", "E_SATURATION",
                             "E_VIBRANCE", "E_SHADOWS", "E_DARKS", "E_LIGHTS", "E_HIGHLIGHTS", "E_SHADOWS_HUE",
                             "E_MIDTONES_HUE", "E_HIGHLIGHTS_HUE", "E_SHADOWS_SAT", "E_MIDTONES_SAT",
                             "E_HIGHLIGHTS_SAT", "E_BW_PRE_HUE", "E_BW_PRE_SAT"})
        declare_uniform(name, {0});
    // Each band gets its hue, in [0, 1), as its first value, followed by two zeros.
    const std::pair<const char *, double> bands[] = {{"RED", 0.0},        {"ORANGE", 1.0 / 12}, {"YELLOW", 1.0 / 6},
                                                     {"GREEN", 1.0 / 3},  {"CYAN", 0.5},        {"BLUE", 2.0 / 3},
                                                     {"PURPLE", 0.75},    {"MAGENTA", 5.0 / 6}};
    for (const auto &[band, hue] : bands)
        declare_uniform(std::string("E_COLORISTA_HSL_") + band + "_V2", {hue, 0, 0});
    for (const char *curve : {"RGB", "R", "G", "B"}) {
        // Each curve starts with a count of 2 (second value 1), node 1 holding 65535 and every
        // other node zero.
        declare_uniform(std::string("EXT_CURVES_NODE_COUNT_") + curve, {2, 1});
        for (int i = 0; i < 10; ++i)
            declare_uniform(std::string("EXT_CURVES_NODE_COORDS_") + curve + std::to_string(i), {i == 1 ? 65535.0 : 0.0});
    }
}
