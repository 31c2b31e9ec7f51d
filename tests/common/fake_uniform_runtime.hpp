// An effect runtime with named uniforms of one effect and a record of every
// uniform call made on it, for tests of the mirrors. Values are kept as raw
// 32-bit words; each uniform remembers which accessor type last touched it.
#pragma once

#include "host/host_api.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Keeps the uniforms of one effect as named entries of four raw 32-bit words and answers the
// runtime's uniform lookup and typed get and set calls from them, appending a record of each such
// call to calls for tests to inspect or count. find_uniform_variable hands out handles (index plus
// one) only for present uniforms of the matching effect. Each typed getter and setter passes such
// a handle to read or write, which copy up to four elements bit for bit, or as 0 and 1 for bool.
// declare, remove and restore shape the list before or between calls, and the other runtime
// overrides return fixed values.
class fake_uniform_runtime final : public rs::effect_runtime {
public:
    struct uniform {
        std::string name;
        std::array<uint32_t, 4> words{};
        // A uniform with present false keeps its place, and so its handle, but
        // find_uniform_variable stops returning it.
        bool present = true;
    };
    struct call {
        std::string kind;       // "find", "get_float", "set_uint", ...
        std::string name;
        // count and array_index are stored as the caller passed them; find records leave both at
        // 0.
        size_t count = 0;
        size_t array_index = 0;
    };

    explicit fake_uniform_runtime(std::string effect) : effect(std::move(effect)) {}

    // Duplicates are not rejected: lookup then returns the first entry of that name, and find
    // returns the first one still present.
    void declare(const std::string &name, std::array<uint32_t, 4> words = {}) { uniforms.push_back({name, words, true}); }
    // lookup's result is dereferenced unchecked, so the name must have been declared first.
    void remove(const std::string &name) { lookup(name)->present = false; }
    void restore(const std::string &name) { lookup(name)->present = true; }
    uniform *lookup(const std::string &name) {
        for (uniform &u : uniforms)
            if (u.name == name)
                return &u;
        return nullptr;
    }
    // Reinterprets word i of the named uniform as a float; the name must exist and i must be below
    // 4.
    float float_at(const std::string &name, size_t i) const {
        float value;
        std::memcpy(&value, &const_cast<fake_uniform_runtime *>(this)->lookup(name)->words[i], 4);
        return value;
    }
    // Gives the bit pattern of a float for comparing against stored words, e.g. 1.0f gives
    // 0x3F800000.
    static uint32_t word_of(float value) {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        return word;
    }
    size_t count_calls(const std::string &kind) const {
        size_t n = 0;
        for (const call &c : calls)
            n += c.kind == kind;
        return n;
    }

    std::string effect;
    // Handles start at 1, so the empty value returned on a failed find never names a uniform.
    std::vector<uniform> uniforms;   // handle = index + 1
    // mutable because find and the getters are const yet still log their calls.
    mutable std::vector<call> calls;

    uint64_t get_native() const override { return 0x1234; }
    void get_private_data(const uint8_t[16], uint64_t *data) const override { *data = 0; }
    void set_private_data(const uint8_t[16], uint64_t) override {}
    rs::device *get_device() override { return nullptr; }
    rs::command_queue *get_command_queue() override { return nullptr; }
    bool is_key_down(uint32_t) const override { return false; }
    void get_mouse_cursor_position(uint32_t *, uint32_t *, int16_t *) const override {}
    void enumerate_uniform_variables(const char *, uniform_callback, void *) override {}

    rs::effect_uniform_variable find_uniform_variable(const char *effect_name, const char *name) const override {
        // The find is recorded before the effect check, so lookups that fail are counted too.
        calls.push_back({"find", name});
        // Only the effect name given at construction resolves; any other effect finds nothing.
        if (effect != effect_name)
            return {};
        for (size_t i = 0; i < uniforms.size(); ++i)
            if (uniforms[i].present && uniforms[i].name == name)
                return {i + 1};
        return {};
    }
    bool get_annotation_string_from_uniform_variable(rs::effect_uniform_variable, const char *, char *, size_t *) const override {
        return false;
    }

    void get_uniform_value_bool(rs::effect_uniform_variable v, bool *values, size_t count, size_t index) const override { read("get_bool", v, values, count, index); }
    void get_uniform_value_float(rs::effect_uniform_variable v, float *values, size_t count, size_t index) const override { read("get_float", v, values, count, index); }
    void get_uniform_value_int(rs::effect_uniform_variable v, int32_t *values, size_t count, size_t index) const override { read("get_int", v, values, count, index); }
    void get_uniform_value_uint(rs::effect_uniform_variable v, uint32_t *values, size_t count, size_t index) const override { read("get_uint", v, values, count, index); }
    void set_uniform_value_bool(rs::effect_uniform_variable v, const bool *values, size_t count, size_t index) override { write("set_bool", v, values, count, index); }
    void set_uniform_value_float(rs::effect_uniform_variable v, const float *values, size_t count, size_t index) override { write("set_float", v, values, count, index); }
    void set_uniform_value_int(rs::effect_uniform_variable v, const int32_t *values, size_t count, size_t index) override { write("set_int", v, values, count, index); }
    void set_uniform_value_uint(rs::effect_uniform_variable v, const uint32_t *values, size_t count, size_t index) override { write("set_uint", v, values, count, index); }

    rs::effect_texture_variable find_texture_variable(const char *, const char *) const override { return {}; }
    void update_texture(rs::effect_texture_variable, uint32_t, uint32_t, const void *) override {}
    void get_texture_binding(rs::effect_texture_variable, rs::resource_view *, rs::resource_view *) const override {}
    void update_texture_bindings(const char *, rs::resource_view, rs::resource_view) override {}
    rs::effect_technique find_technique(const char *, const char *) override { return {}; }
    bool get_technique_state(rs::effect_technique) const override { return false; }
    bool get_effects_state() const override { return true; }
    void save_current_preset() const override {}

private:
    template <typename T>
    void read(const char *kind, rs::effect_uniform_variable v, T *values, size_t count, size_t index) const {
        // at() throws std::out_of_range for a handle of 0 or one past the list; present is not
        // checked, so a handle obtained before remove still reads.
        const uniform &u = uniforms.at(v.handle - 1);
        calls.push_back({kind, u.name, count, index});
        // Copies at most four elements; anything the caller's array holds beyond that is left
        // untouched.
        for (size_t i = 0; i < count && i < 4; ++i) {
            // A bool reads true for any nonzero word, so a stored 2 comes back as true.
            if constexpr (std::is_same_v<T, bool>)
                values[i] = u.words[i] != 0;
            else
                std::memcpy(&values[i], &u.words[i], 4);
        }
    }
    template <typename T>
    void write(const char *kind, rs::effect_uniform_variable v, const T *values, size_t count, size_t index) {
        uniform &u = uniforms.at(v.handle - 1);
        calls.push_back({kind, u.name, count, index});
        // Writes at most four words; with count 3, the fourth word keeps its old value.
        for (size_t i = 0; i < count && i < 4; ++i) {
            // bool is stored as 1 or 0; other types are copied bitwise, so an int32_t of -1
            // becomes the word 0xFFFFFFFF.
            if constexpr (std::is_same_v<T, bool>)
                u.words[i] = values[i] ? 1 : 0;
            else
                std::memcpy(&u.words[i], &values[i], 4);
        }
    }
};
