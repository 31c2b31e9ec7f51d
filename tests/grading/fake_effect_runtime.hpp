// A minimal effect runtime for unit tests of the grading algorithms: named
// unsigned uniforms of up to four elements and named textures in one effect,
// with every write and upload recorded. Everything else is inert.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/host_api.hpp"

// Stands in for the effect runtime in grading tests. It answers lookups for one effect only, keeps
// each uniform as four unsigned values and logs every uniform write and texture upload for tests
// to inspect; the other overrides return fixed values or do nothing.
class fake_effect_runtime final : public rs::effect_runtime {
public:
    // Only the first value is set by declare_uniform; the other three start at zero.
    struct uniform {
        std::string name;
        std::array<uint32_t, 4> values{};
    };
    struct texture_upload {
        std::string name;
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> pixels;
    };

    // The name is compared in full with the effect name of every lookup, and a lookup for any
    // other effect gets the empty handle.
    explicit fake_effect_runtime(std::string effect = "Tarnwick_KELVANE+.fx") : effect(std::move(effect)) {}
    ~fake_effect_runtime() = default;

    // Appends without checking for a name already declared; lookups return the first match, so a
    // second uniform with the same name is never found.
    void declare_uniform(const std::string &name, uint32_t first_value = 0) {
        uniforms.push_back({name, {first_value, 0, 0, 0}});
    }
    void declare_texture(const std::string &name) { textures.push_back(name); }
    // Declares the count and all ten coordinate uniforms of a curve, holding
    // the given packed nodes.
    void declare_curve(const std::string &curve, const std::vector<uint32_t> &packed_nodes) {
        // The count uniform holds the number of nodes given, even above ten, while only the first
        // ten go into coordinate uniforms. For example, three nodes give a count of 3, coordinates
        // 0 to 2 filled and 3 to 9 zero.
        declare_uniform("EXT_CURVES_NODE_COUNT_" + curve, uint32_t(packed_nodes.size()));
        for (size_t i = 0; i < 10; ++i)
            declare_uniform("EXT_CURVES_NODE_COORDS_" + curve + std::to_string(i),
                            i < packed_nodes.size() ? packed_nodes[i] : 0);
    }
    // The pointer refers into uniforms, so a later declare that makes the vector reallocate leaves
    // it dangling.
    uniform *find(const std::string &name) {
        for (uniform &u : uniforms)
            if (u.name == name)
                return &u;
        return nullptr;
    }

    std::string effect;
    std::vector<uniform> uniforms;         // handle = index + 1
    std::vector<std::string> textures;     // handle = index + 1
    std::vector<std::string> written;      // names of uniforms written, in order
    std::vector<texture_upload> uploads;

    // api_object / device_child
    uint64_t get_native() const override { return 1; }
    // The out pointer is written unconditionally, so callers must pass a valid one.
    void get_private_data(const uint8_t[16], uint64_t *data) const override { *data = 0; }
    void set_private_data(const uint8_t[16], uint64_t) override {}
    rs::device *get_device() override { return nullptr; }

    // effect_runtime
    rs::command_queue *get_command_queue() override { return nullptr; }
    bool is_key_down(uint32_t) const override { return false; }
    void get_mouse_cursor_position(uint32_t *x, uint32_t *y, int16_t *wheel) const override {
        if (x) *x = 0;
        if (y) *y = 0;
        if (wheel) *wheel = 0;
    }
    void enumerate_uniform_variables(const char *, uniform_callback, void *) override {}
    // Handles are the index plus one, so the value-initialised handle returned on a miss is zero
    // and is never a valid handle.
    rs::effect_uniform_variable find_uniform_variable(const char *effect_name, const char *name) const override {
        if (effect != effect_name)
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
    void get_uniform_value_bool(rs::effect_uniform_variable, bool *, size_t, size_t) const override {}
    void get_uniform_value_float(rs::effect_uniform_variable, float *, size_t, size_t) const override {}
    void get_uniform_value_int(rs::effect_uniform_variable, int32_t *, size_t, size_t) const override {}
    void get_uniform_value_uint(rs::effect_uniform_variable variable, uint32_t *values, size_t count,
                                size_t) const override {
        // A zero handle makes at() throw std::out_of_range, because handle - 1 converted to an
        // index is far past the end.
        const uniform &u = uniforms.at(variable.handle - 1);
        // Copies at most four values; a larger count is cut to four, and the caller's elements
        // beyond that are left as they were.
        std::memcpy(values, u.values.data(), std::min(count, u.values.size()) * sizeof(uint32_t));
    }
    void set_uniform_value_bool(rs::effect_uniform_variable, const bool *, size_t, size_t) override {}
    void set_uniform_value_float(rs::effect_uniform_variable, const float *, size_t, size_t) override {}
    void set_uniform_value_int(rs::effect_uniform_variable, const int32_t *, size_t, size_t) override {}
    void set_uniform_value_uint(rs::effect_uniform_variable variable, const uint32_t *values, size_t count,
                                size_t) override {
        uniform &u = uniforms.at(variable.handle - 1);
        // The trailing array offset is ignored, so every write starts at the first element.
        std::memcpy(u.values.data(), values, std::min(count, u.values.size()) * sizeof(uint32_t));
        // Logged on every call, including one with a count of zero, so tests can check both the
        // order and the repetition of writes.
        written.push_back(u.name);
    }
    rs::effect_texture_variable find_texture_variable(const char *effect_name, const char *name) const override {
        if (effect != effect_name)
            return {};
        for (size_t i = 0; i < textures.size(); ++i)
            if (textures[i] == name)
                return {i + 1};
        return {};
    }
    void update_texture(rs::effect_texture_variable variable, uint32_t width, uint32_t height,
                        const void *pixels) override {
        const auto *bytes = static_cast<const uint8_t *>(pixels);
        // Reads width × height × 4 bytes, so pixels must hold four bytes per texel. The product is
        // taken in size_t, so a large texture does not overflow 32 bits.
        uploads.push_back({textures.at(variable.handle - 1), width, height,
                           std::vector<uint8_t>(bytes, bytes + size_t(width) * height * 4)});
    }
    void get_texture_binding(rs::effect_texture_variable, rs::resource_view *srv,
                             rs::resource_view *srv_srgb) const override {
        // Both views come back empty, with no binding reported.
        if (srv) *srv = {};
        if (srv_srgb) *srv_srgb = {};
    }
    void update_texture_bindings(const char *, rs::resource_view, rs::resource_view) override {}
    rs::effect_technique find_technique(const char *, const char *) override { return {}; }
    bool get_technique_state(rs::effect_technique) const override { return false; }
    bool get_effects_state() const override { return true; }
    void save_current_preset() const override {}
};
