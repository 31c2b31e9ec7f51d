// A frame of the LUT manager with nothing to do: the frame-tick and
// begin-effects handlers' work on a runtime whose mirrors were all pushed and
// whose texture binding was sent. It must make no host call besides the two
// record lookups and allocate nothing. A stand-in host counts the calls, and
// this program's own operator new counts the allocations; both are reported
// per frame as benchmark counters.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "runtime_data.hpp"

//-----------------------------------------------------------------------------
// Allocation counting
//-----------------------------------------------------------------------------

namespace {
std::atomic<uint64_t> allocations{0};

void *counted_allocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void *operator new(std::size_t size) { return counted_allocation(size); }
void *operator new[](std::size_t size) { return counted_allocation(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return counted_allocation(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept { return operator new(size, tag); }
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete[](void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void *memory, std::size_t) noexcept { std::free(memory); }

//-----------------------------------------------------------------------------
// A stand-in host that counts what the plug-in asks of it
//-----------------------------------------------------------------------------

namespace {

struct call_counts {
    uint64_t record_lookups = 0;   // get_private_data
    uint64_t other = 0;            // every other host call
};

class counting_device final : public rs::device {
public:
    explicit counting_device(call_counts &calls) : calls_(calls) {}

    uint64_t get_native() const override { return ++calls_.other, 1; }
    void get_private_data(const uint8_t *, uint64_t *data) const override { ++calls_.other, *data = 0; }
    void set_private_data(const uint8_t *, uint64_t) override { ++calls_.other; }
    bool create_resource(const rs::resource_desc &, const rs::subresource_data *, rs::resource_usage, rs::resource *) override { return ++calls_.other, false; }
    void destroy_resource(rs::resource) override { ++calls_.other; }
    rs::resource_desc get_resource_desc(rs::resource) const override { return ++calls_.other, rs::resource_desc{}; }
    bool create_resource_view(rs::resource, rs::resource_usage, const rs::resource_view_desc &, rs::resource_view *) override { return ++calls_.other, false; }
    void destroy_resource_view(rs::resource_view) override { ++calls_.other; }
    rs::resource get_resource_from_view(rs::resource_view) const override { return ++calls_.other, rs::resource{}; }
    bool map_texture_region(rs::resource, uint32_t, const rs::subresource_box *, rs::map_access, rs::subresource_data *) override { return ++calls_.other, false; }
    void unmap_texture_region(rs::resource, uint32_t) override { ++calls_.other; }
    void update_texture_region(const rs::subresource_data &, rs::resource, uint32_t, const rs::subresource_box *) override { ++calls_.other; }

private:
    call_counts &calls_;
};

class counting_runtime final : public rs::effect_runtime {
public:
    counting_runtime(call_counts &calls, rs::device &device) : calls_(calls), device_(device) {}

    uint64_t get_native() const override { return ++calls_.other, 2; }
    void get_private_data(const uint8_t *, uint64_t *data) const override { ++calls_.record_lookups, *data = record_; }
    void set_private_data(const uint8_t *, uint64_t data) override { ++calls_.other, record_ = data; }
    rs::device *get_device() override { return ++calls_.other, &device_; }
    rs::command_queue *get_command_queue() override { return ++calls_.other, nullptr; }
    bool is_key_down(uint32_t) const override { return ++calls_.other, false; }
    void get_mouse_cursor_position(uint32_t *, uint32_t *, int16_t *) const override { ++calls_.other; }
    void enumerate_uniform_variables(const char *, uniform_callback, void *) override { ++calls_.other; }
    // Every uniform exists, so the first push after the pull writes all four.
    rs::effect_uniform_variable find_uniform_variable(const char *, const char *) const override { return ++calls_.other, rs::effect_uniform_variable{7}; }
    bool get_annotation_string_from_uniform_variable(rs::effect_uniform_variable, const char *, char *, size_t *) const override { return ++calls_.other, false; }
    void get_uniform_value_bool(rs::effect_uniform_variable, bool *, size_t, size_t) const override { ++calls_.other; }
    void get_uniform_value_float(rs::effect_uniform_variable, float *, size_t, size_t) const override { ++calls_.other; }
    void get_uniform_value_int(rs::effect_uniform_variable, int32_t *, size_t, size_t) const override { ++calls_.other; }
    void get_uniform_value_uint(rs::effect_uniform_variable, uint32_t *, size_t, size_t) const override { ++calls_.other; }
    void set_uniform_value_bool(rs::effect_uniform_variable, const bool *, size_t, size_t) override { ++calls_.other; }
    void set_uniform_value_float(rs::effect_uniform_variable, const float *, size_t, size_t) override { ++calls_.other; }
    void set_uniform_value_int(rs::effect_uniform_variable, const int32_t *, size_t, size_t) override { ++calls_.other; }
    void set_uniform_value_uint(rs::effect_uniform_variable, const uint32_t *, size_t, size_t) override { ++calls_.other; }
    rs::effect_texture_variable find_texture_variable(const char *, const char *) const override { return ++calls_.other, rs::effect_texture_variable{}; }
    void update_texture(rs::effect_texture_variable, uint32_t, uint32_t, const void *) override { ++calls_.other; }
    void get_texture_binding(rs::effect_texture_variable, rs::resource_view *, rs::resource_view *) const override { ++calls_.other; }
    void update_texture_bindings(const char *, rs::resource_view, rs::resource_view) override { ++calls_.other; }
    rs::effect_technique find_technique(const char *, const char *) override { return ++calls_.other, rs::effect_technique{}; }
    bool get_technique_state(rs::effect_technique) const override { return ++calls_.other, false; }
    bool get_effects_state() const override { return ++calls_.other, true; }
    void save_current_preset() const override { ++calls_.other; }

private:
    call_counts &calls_;
    rs::device &device_;
    uint64_t record_ = 0;
};

void idle_frame(benchmark::State &state) {
    call_counts calls;
    counting_device device(calls);
    counting_runtime runtime(calls, device);

    // A runtime as it is after a reload: every mirror found and pushed, the
    // (null) texture binding sent.
    init_runtime(&runtime);
    runtime_data &data = *find_runtime_data(&runtime);
    data.source_atlas.pull_by_name(&runtime, mosaik_effect_file);
    data.atlas_index.pull_by_name(&runtime, mosaik_effect_file);
    data.tile_size.pull_by_name(&runtime, mosaik_effect_file);
    data.tile_amount.pull_by_name(&runtime, mosaik_effect_file);
    push_uniforms(data);

    calls = {};
    const uint64_t allocations_before = allocations.load();
    for (auto _ : state) {
        frame_tick(&runtime);     // event 75
        begin_effects(&runtime);  // event 76
    }
    const double frames = double(state.iterations());
    const uint64_t allocated = allocations.load() - allocations_before;
    state.counters["host_calls_per_frame"] = double(calls.record_lookups + calls.other) / frames;
    state.counters["record_lookups_per_frame"] = double(calls.record_lookups) / frames;
    state.counters["other_host_calls"] = double(calls.other);
    state.counters["allocations"] = double(allocated);
    if (calls.other != 0 || allocated != 0)
        state.SkipWithError("an idle frame called the host beyond its record lookups or allocated");

    destroy_runtime(&runtime);
}
BENCHMARK(idle_frame);

} // namespace

BENCHMARK_MAIN();
