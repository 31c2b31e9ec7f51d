// The simulated effect runtime: the effects loaded from declaration files, the
// current preset, texture bindings by semantic, the back buffer, and the input
// the host reports to plug-ins. As with the device, the virtual methods are
// the plug-ins' entry and are traced; the host side uses the plain methods.
#pragma once

#include "effect_instance.hpp"
#include "host/host_api.hpp"
#include "host_log.hpp"
#include "overlay.hpp"
#include "private_data.hpp"
#include "sim_device.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hostsim {

// Input as the host sees it this frame; owned by the simulator.
struct host_input {
    overlay_input state;
    int16_t wheel_this_frame = 0;
};

class sim_effect_runtime final : public rs::effect_runtime {
public:
    sim_effect_runtime(uint64_t native, sim_device &device, host_log &log, const host_input &input,
                       std::function<uint64_t()> next_handle);
    ~sim_effect_runtime();
    sim_effect_runtime(const sim_effect_runtime &) = delete;
    sim_effect_runtime &operator=(const sim_effect_runtime &) = delete;

    // Plug-in side -----------------------------------------------------------
    uint64_t get_native() const override;
    void get_private_data(const uint8_t id[16], uint64_t *data) const override;
    void set_private_data(const uint8_t id[16], uint64_t data) override;
    rs::device *get_device() override;
    rs::command_queue *get_command_queue() override;
    bool is_key_down(uint32_t keycode) const override;
    void get_mouse_cursor_position(uint32_t *x, uint32_t *y, int16_t *wheel_delta) const override;
    void enumerate_uniform_variables(const char *effect_name, uniform_callback callback, void *user_data) override;
    rs::effect_uniform_variable find_uniform_variable(const char *effect_name, const char *variable_name) const override;
    bool get_annotation_string_from_uniform_variable(rs::effect_uniform_variable variable, const char *name,
                                                     char *value, size_t *size) const override;
    void get_uniform_value_bool(rs::effect_uniform_variable variable, bool *values, size_t count, size_t array_index) const override;
    void get_uniform_value_float(rs::effect_uniform_variable variable, float *values, size_t count, size_t array_index) const override;
    void get_uniform_value_int(rs::effect_uniform_variable variable, int32_t *values, size_t count, size_t array_index) const override;
    void get_uniform_value_uint(rs::effect_uniform_variable variable, uint32_t *values, size_t count, size_t array_index) const override;
    void set_uniform_value_bool(rs::effect_uniform_variable variable, const bool *values, size_t count, size_t array_index) override;
    void set_uniform_value_float(rs::effect_uniform_variable variable, const float *values, size_t count, size_t array_index) override;
    void set_uniform_value_int(rs::effect_uniform_variable variable, const int32_t *values, size_t count, size_t array_index) override;
    void set_uniform_value_uint(rs::effect_uniform_variable variable, const uint32_t *values, size_t count, size_t array_index) override;
    rs::effect_texture_variable find_texture_variable(const char *effect_name, const char *variable_name) const override;
    void update_texture(rs::effect_texture_variable variable, uint32_t width, uint32_t height, const void *pixels) override;
    void get_texture_binding(rs::effect_texture_variable variable, rs::resource_view *out_srv,
                             rs::resource_view *out_srv_srgb) const override;
    void update_texture_bindings(const char *semantic, rs::resource_view srv, rs::resource_view srv_srgb) override;
    rs::effect_technique find_technique(const char *effect_name, const char *technique_name) override;
    bool get_technique_state(rs::effect_technique technique) const override;
    bool get_effects_state() const override;
    void save_current_preset() const override;

    // Host side --------------------------------------------------------------
    sim_device &device() { return device_; }
    uint64_t native() const { return native_; }   // get_native without a trace line

    // Replaces the loaded effects with these declaration files and applies the
    // current preset to them. All or nothing: on a parse error nothing changes
    // and *error holds "FILE:LINE: reason".
    bool load_effects(const std::vector<std::string> &paths, std::string *error);
    std::vector<effect_instance *> effects();
    effect_instance *find_effect(std::string_view name);

    // Makes the file the current preset and loads its values (a file that does
    // not exist yet is a new, empty preset).
    void set_preset(const std::string &path);
    const std::string &preset_path() const { return preset_path_; }
    // Writes every uniform of the loaded effects into the current preset file.
    bool save_preset(std::string *error) const;

    void set_effects_enabled(bool enabled) { effects_enabled_ = enabled; }
    bool effects_enabled() const { return effects_enabled_; }
    // The view bound to a semantic (0 when none).
    uint64_t binding(const std::string &semantic) const;

    // Redraws the back buffer: the test frame, or what paint draws
    // (width x height RGBA8 texels, rows packed).
    using frame_painter = std::function<void(uint8_t *rgba, uint32_t width, uint32_t height)>;
    void reset_back_buffer(const frame_painter &paint = {});
    uint64_t back_buffer() const { return back_buffer_; }
    uint64_t back_buffer_rtv() const { return back_buffer_rtv_; }
    uint64_t back_buffer_rtv_srgb() const { return back_buffer_rtv_srgb_; }
    // Runs the registered passes of every enabled technique.
    void run_effect_passes();

    bool overlay_open = false;
    // NAME of the add-on behind each private data entry on the runtime.
    std::vector<std::string> private_data_owners() const { return private_data_.owners(); }

private:
    struct binding_views {
        uint64_t srv = 0, srv_srgb = 0;
    };
    class pass_context;

    uniform_instance *uniform_by_handle(uint64_t handle) const;
    texture_instance *texture_by_handle(uint64_t handle) const;
    technique_instance *technique_by_handle(uint64_t handle) const;
    void destroy_effects();
    template <typename T>
    void read_values(const char *method, uint64_t variable, T *values, size_t count, size_t array_index) const;
    template <typename T>
    void write_values(const char *method, uint64_t variable, const T *values, size_t count, size_t array_index);
    // False (reported as misuse) when count values from the element do not fit the uniform.
    bool check_value_range(const char *method, const uniform_instance &u, bool has_values, size_t count,
                           size_t array_index) const;
    void trace(std::string line) const { log_.trace(std::move(line)); }

    uint64_t native_;
    sim_device &device_;
    host_log &log_;
    const host_input &input_;
    std::function<uint64_t()> next_handle_;
    private_data_table private_data_;
    std::vector<std::unique_ptr<effect_instance>> effects_;
    std::map<std::string, binding_views> bindings_;
    std::string preset_path_;
    bool effects_enabled_ = true;
    uint64_t back_buffer_ = 0, back_buffer_rtv_ = 0, back_buffer_rtv_srgb_ = 0;
};

} // namespace hostsim
