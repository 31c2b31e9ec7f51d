/*
 * Simulates the effect runtime that plug-ins talk to: loaded effects with uniforms, textures and
 * techniques, a test back buffer, texture bindings kept per semantic, and a current preset path.
 * Plug-in calls each trace one line and look objects up by the handles drawn from next_handle_.
 * Bad arguments become misuse lines instead of actions. Host calls load declarations, apply and
 * save presets, repaint the back buffer and run enabled techniques through a pass_context. That
 * context reads uniforms and texels straight from the device store. The back buffer and effect
 * textures are created host-owned, so sim_device refuses plug-in destroys of them.
 */
#include "sim_effect_runtime.hpp"

#include "effect_passes.hpp"
#include "preset_file.hpp"
#include "running_module.hpp"
#include "test_frame.hpp"
#include "text_buffer.hpp"

#include <cstring>
#include <filesystem>
#include <type_traits>

#include <fmt/format.h>

namespace hostsim {
namespace {

// Lets a null name print as null in traces and misuse lines.
const char *or_null(const char *text) { return text ? text : "null"; }

// Maps the C++ element type of a get or set call to a uniform value type; any type other than
// bool, int32_t and uint32_t, in practice float, counts as float32.
template <typename T>
constexpr value_type value_type_of() {
    if constexpr (std::is_same_v<T, bool>) return value_type::boolean;
    else if constexpr (std::is_same_v<T, int32_t>) return value_type::int32;
    else if constexpr (std::is_same_v<T, uint32_t>) return value_type::uint32;
    else return value_type::float32;
}

// Formats written values for the trace, separated by commas. Each value is widened to double and
// formatted as the element type.
template <typename T>
std::string values_text(const T *values, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i != 0)
            text += ',';
        text += format_value(value_type_of<T>(), double(values[i]));
    }
    return text;
}

// Describes one subresource of a stored resource for a pass. An unknown resource or an index past
// the last subresource gives an empty pass_texture. The pointer aims into the store's own pixel
// data, so a pass works on the stored texture itself.
pass_texture level_of(resource_store &store, uint64_t resource, uint32_t subresource) {
    stored_resource *r = store.find_resource(resource);
    if (!r || subresource >= r->subresource_count())
        return {};
    return {r->subresources[subresource].data(), r->width_of(subresource), r->height_of(subresource),
            r->row_pitch_of(subresource), r->desc.texture.format};
}

} // namespace

// What a pass sees of its effect and of this runtime.
class sim_effect_runtime::pass_context final : public effect_pass_context {
public:
    // Holds only references. It is built for a single pass call in run_effect_passes, during which
    // the effect and the technique name it refers to stay alive.
    pass_context(sim_effect_runtime &runtime, effect_instance &effect, const std::string &technique)
        : runtime_(runtime), effect_(effect), technique_(technique) {}

    const std::string &effect_name() const override { return effect_.name; }
    const std::string &technique_name() const override { return technique_; }
    std::vector<double> uniform(std::string_view name) const override {
        const uniform_instance *u = effect_.find_uniform(name);
        return u ? u->values : std::vector<double>{};
    }
    // Level 0 of the effect's own texture of that name, or an empty texture when the effect has
    // none.
    pass_texture texture(std::string_view name) override {
        const texture_instance *t = effect_.find_texture(name);
        return t ? level_of(runtime_.device_.store, t->resource, 0) : pass_texture{};
    }
    // A binding with a nonzero srv for the semantic wins over the effect's own textures, and its
    // view's first level is used. If that view is no longer in the store the result is empty, with
    // no fallback. With no binding, the first effect texture declaring the semantic is used.
    pass_texture bound_texture(std::string_view semantic) override {
        const auto bound = runtime_.bindings_.find(std::string(semantic));
        if (bound != runtime_.bindings_.end() && bound->second.srv) {
            const stored_view *v = runtime_.device_.store.find_view(bound->second.srv);
            if (!v)
                return {};
            return level_of(runtime_.device_.store, v->resource, v->desc.texture.first_level);
        }
        for (const texture_instance &t : effect_.textures)
            if (t.declaration.semantic == semantic)
                return level_of(runtime_.device_.store, t.resource, 0);
        return {};
    }
    pass_texture back_buffer() override { return level_of(runtime_.device_.store, runtime_.back_buffer_, 0); }

private:
    sim_effect_runtime &runtime_;
    effect_instance &effect_;
    const std::string &technique_;
};

// Creates the host-owned back buffer at test_frame_width by test_frame_height in RGBA8 with one
// level. It then adds a plain and an sRGB render-target view over that level and paints the
// initial frame.
sim_effect_runtime::sim_effect_runtime(uint64_t native, sim_device &device, host_log &log, const host_input &input,
                                       std::function<uint64_t()> next_handle)
    : native_(native), device_(device), log_(log), input_(input), next_handle_(std::move(next_handle)) {
    const rs::resource_desc desc(test_frame_width, test_frame_height, 1, 1, rs::format::r8g8b8a8_unorm, 1,
                                 rs::memory_heap::gpu_only,
                                 rs::resource_usage::render_target | rs::resource_usage::copy_source |
                                     rs::resource_usage::copy_dest | rs::resource_usage::shader_resource);
    back_buffer_ = device_.store.create_resource(desc, nullptr, rs::resource_usage::render_target, true);
    const rs::resource_view_desc rtv(rs::resource_view_type::texture_2d, rs::format::r8g8b8a8_unorm, 0, 1, 0, 1);
    const rs::resource_view_desc rtv_srgb(rs::resource_view_type::texture_2d, rs::format::r8g8b8a8_unorm_srgb, 0, 1, 0, 1);
    back_buffer_rtv_ = device_.store.create_view(back_buffer_, rs::resource_usage::render_target, rtv, true);
    back_buffer_rtv_srgb_ = device_.store.create_view(back_buffer_, rs::resource_usage::render_target, rtv_srgb, true);
    reset_back_buffer();
}

// Effect textures are released first, then the back buffer's two views before the resource they
// view.
sim_effect_runtime::~sim_effect_runtime() {
    destroy_effects();
    device_.store.destroy_view(back_buffer_rtv_);
    device_.store.destroy_view(back_buffer_rtv_srgb_);
    device_.store.destroy_resource(back_buffer_);
}

// Plug-in side -------------------------------------------------------------------

uint64_t sim_effect_runtime::get_native() const {
    trace("get_native runtime");
    return native_;
}

void sim_effect_runtime::get_private_data(const uint8_t id[16], uint64_t *data) const {
    trace("get_private_data runtime");
    if (data) *data = private_data_.get(id);
}

// A zero value is traced as clear but is still stored, with the current add-on as owner.
void sim_effect_runtime::set_private_data(const uint8_t id[16], uint64_t data) {
    trace(fmt::format("set_private_data runtime {}", data ? "set" : "clear"));
    private_data_.set(id, data, running_module::current());
}

rs::device *sim_effect_runtime::get_device() {
    trace("get_device runtime");
    return &device_;
}

rs::command_queue *sim_effect_runtime::get_command_queue() {
    trace("get_command_queue");
    return &device_.queue();
}

// Each listed code reads one field of the host input state, e.g. 0x10 reads shift; any other code
// reports the key as up.
bool sim_effect_runtime::is_key_down(uint32_t keycode) const {
    trace(fmt::format("is_key_down 0x{:02x}", keycode));
    switch (keycode) {
    case 0x01: return input_.state.mouse_down[0];
    case 0x02: return input_.state.mouse_down[1];
    case 0x09: return input_.state.tab;
    case 0x0D: return input_.state.enter;
    case 0x10: return input_.state.shift;
    case 0x11: return input_.state.ctrl;
    case 0x1B: return input_.state.escape;
    default:   return false;
    }
}

// Negative coordinates, such as a cursor left of the window, are clamped to 0, since the interface
// reports unsigned positions.
void sim_effect_runtime::get_mouse_cursor_position(uint32_t *x, uint32_t *y, int16_t *wheel_delta) const {
    trace("get_mouse_cursor_position");
    if (x) *x = input_.state.mouse_x > 0 ? uint32_t(input_.state.mouse_x) : 0;
    if (y) *y = input_.state.mouse_y > 0 ? uint32_t(input_.state.mouse_y) : 0;
    if (wheel_delta) *wheel_delta = input_.wheel_this_frame;
}

void sim_effect_runtime::enumerate_uniform_variables(const char *effect_name, uniform_callback callback, void *user_data) {
    trace(fmt::format("enumerate_uniform_variables {}", or_null(effect_name)));
    if (!callback)
        return;
    // Snapshot the handles: the callback may call back into the runtime.
    std::vector<uint64_t> handles;
    // A null effect name gathers the uniforms of every effect, in load order.
    for (const auto &effect : effects_)
        if (!effect_name || effect->name == effect_name)
            for (const uniform_instance &u : effect->uniforms)
                handles.push_back(u.handle);
    // The callback is the plug-in's code: nothing it throws may unwind
    // through the host.
    try {
        for (uint64_t handle : handles)
            callback(this, rs::effect_uniform_variable{handle}, user_data);
    } catch (...) {
        log_.misuse("an exception escaped its enumerate_uniform_variables callback");
    }
}

rs::effect_uniform_variable sim_effect_runtime::find_uniform_variable(const char *effect_name,
                                                                      const char *variable_name) const {
    trace(fmt::format("find_uniform_variable {} {}", or_null(effect_name), or_null(variable_name)));
    // A null variable name is misuse. A name that matches nothing returns the empty variable
    // quietly. A null effect name searches all effects and returns the first match in load order.
    if (!variable_name) {
        log_.misuse("find_uniform_variable with a null variable name");
        return {};
    }
    for (const auto &effect : effects_)
        if (!effect_name || effect->name == effect_name)
            if (const uniform_instance *u = effect->find_uniform(variable_name))
                return {u->handle};
    return {};
}

bool sim_effect_runtime::get_annotation_string_from_uniform_variable(rs::effect_uniform_variable variable,
                                                                     const char *name, char *value, size_t *size) const {
    const uniform_instance *u = uniform_by_handle(variable.handle);
    trace(fmt::format("get_annotation_string_from_uniform_variable {} {}",
                      u ? u->declaration.name : std::to_string(variable.handle), or_null(name)));
    // Each bad argument adds a misuse line, yet the call still reaches copy_text_to_buffer with no
    // text, which then decides what is written and returned.
    if (!u)
        log_.misuse(fmt::format("get_annotation_string_from_uniform_variable: unknown uniform variable {}", variable.handle));
    if (!name || !size)
        log_.misuse("get_annotation_string_from_uniform_variable with a null name or size");
    std::optional<std::string_view> text;
    // The loop does not stop at a match, so when a key appears twice the last annotation wins.
    if (u && name)
        for (const auto &[key, annotation] : u->declaration.annotations)
            if (key == name)
                text = annotation;
    return copy_text_to_buffer(text, value, size);
}

// Reads count values starting at element array_index and converts each stored double to T. Offsets
// are in components, so element 2 of a float3 array starts at value 6. Unlike write_values, the
// types need not match: an int uniform can be read as float.
template <typename T>
void sim_effect_runtime::read_values(const char *method, uint64_t variable, T *values, size_t count,
                                     size_t array_index) const {
    const uniform_instance *u = uniform_by_handle(variable);
    trace(fmt::format("{} {}{}", method, u ? u->declaration.name : std::to_string(variable),
                      array_index ? fmt::format(" [{}]", array_index) : std::string()));
    if (!u) {
        log_.misuse(fmt::format("{}: unknown uniform variable {}", method, variable));
        return;
    }
    if (!check_value_range(method, *u, values != nullptr, count, array_index))
        return;
    const size_t offset = array_index * u->declaration.components;
    const size_t available = u->values.size() - offset;
    for (size_t i = 0; i < std::min(count, available); ++i)
        values[i] = static_cast<T>(convert_to(value_type_of<T>(), u->values[offset + i]));
}

// The trace shows the values before any check, so refused writes are visible too. Writes need the
// uniform's exact element type, so set_uniform_value_float on an int uniform is refused. Accepted
// values are converted to the declared type and stored as doubles.
template <typename T>
void sim_effect_runtime::write_values(const char *method, uint64_t variable, const T *values, size_t count,
                                      size_t array_index) {
    uniform_instance *u = uniform_by_handle(variable);
    trace(fmt::format("{} {} {}{}", method, u ? u->declaration.name : std::to_string(variable),
                      values ? values_text(values, count) : std::string("null"),
                      array_index ? fmt::format(" [{}]", array_index) : std::string()));
    if (!u) {
        log_.misuse(fmt::format("{}: unknown uniform variable {}", method, variable));
        return;
    }
    if (value_type_of<T>() != u->declaration.type) {
        log_.misuse(fmt::format("{}: {} holds {} values", method, u->declaration.name, value_type_name(u->declaration.type)));
        return;
    }
    if (!check_value_range(method, *u, values != nullptr, count, array_index))
        return;
    const size_t offset = array_index * u->declaration.components;
    const size_t available = u->values.size() - offset;
    for (size_t i = 0; i < std::min(count, available); ++i)
        u->values[offset + i] = convert_to(u->declaration.type, double(values[i]));
}

// Three checks, each ending the call with a misuse line: a null array with a nonzero count, an
// element index at or past the element count, and a count beyond what remains from that element.
// E.g. for four float2 elements holding 8 values, index 3 leaves 2, so count 3 fails and count 2
// passes. A null array with count 0 passes and copies nothing.
bool sim_effect_runtime::check_value_range(const char *method, const uniform_instance &u, bool has_values, size_t count,
                                           size_t array_index) const {
    if (!has_values && count != 0) {
        log_.misuse(fmt::format("{}: {} values of {} with a null array", method, count, u.declaration.name));
        return false;
    }
    if (array_index >= u.declaration.element_count()) {
        log_.misuse(fmt::format("{}: element {} of {}, which has {}", method, array_index, u.declaration.name,
                                u.declaration.element_count()));
        return false;
    }
    const size_t available = u.values.size() - array_index * u.declaration.components;
    if (count > available) {
        log_.misuse(fmt::format("{}: {} values of {} from element {}, which has {}", method, count, u.declaration.name,
                                array_index, available));
        return false;
    }
    return true;
}

// The eight accessors below differ only in element type; the method name string labels their trace
// and misuse lines.
void sim_effect_runtime::get_uniform_value_bool(rs::effect_uniform_variable v, bool *values, size_t count, size_t index) const {
    read_values("get_uniform_value_bool", v.handle, values, count, index);
}
void sim_effect_runtime::get_uniform_value_float(rs::effect_uniform_variable v, float *values, size_t count, size_t index) const {
    read_values("get_uniform_value_float", v.handle, values, count, index);
}
void sim_effect_runtime::get_uniform_value_int(rs::effect_uniform_variable v, int32_t *values, size_t count, size_t index) const {
    read_values("get_uniform_value_int", v.handle, values, count, index);
}
void sim_effect_runtime::get_uniform_value_uint(rs::effect_uniform_variable v, uint32_t *values, size_t count, size_t index) const {
    read_values("get_uniform_value_uint", v.handle, values, count, index);
}
void sim_effect_runtime::set_uniform_value_bool(rs::effect_uniform_variable v, const bool *values, size_t count, size_t index) {
    write_values("set_uniform_value_bool", v.handle, values, count, index);
}
void sim_effect_runtime::set_uniform_value_float(rs::effect_uniform_variable v, const float *values, size_t count, size_t index) {
    write_values("set_uniform_value_float", v.handle, values, count, index);
}
void sim_effect_runtime::set_uniform_value_int(rs::effect_uniform_variable v, const int32_t *values, size_t count, size_t index) {
    write_values("set_uniform_value_int", v.handle, values, count, index);
}
void sim_effect_runtime::set_uniform_value_uint(rs::effect_uniform_variable v, const uint32_t *values, size_t count, size_t index) {
    write_values("set_uniform_value_uint", v.handle, values, count, index);
}

rs::effect_texture_variable sim_effect_runtime::find_texture_variable(const char *effect_name,
                                                                      const char *variable_name) const {
    trace(fmt::format("find_texture_variable {} {}", or_null(effect_name), or_null(variable_name)));
    // Same search rules as find_uniform_variable: a null name is misuse, and a null effect name
    // takes the first match in load order.
    if (!variable_name) {
        log_.misuse("find_texture_variable with a null variable name");
        return {};
    }
    for (const auto &effect : effects_)
        if (!effect_name || effect->name == effect_name)
            if (const texture_instance *t = effect->find_texture(variable_name))
                return {t->handle};
    return {};
}

// Only a full upload is accepted. Pixels must be present and match the declared size exactly, and
// the texture must be RGBA8. width*height*4 bytes are then copied into level 0 as one block, e.g.
// 1024 bytes for a 16x16 texture.
void sim_effect_runtime::update_texture(rs::effect_texture_variable variable, uint32_t width, uint32_t height,
                                        const void *pixels) {
    texture_instance *t = texture_by_handle(variable.handle);
    trace(fmt::format("update_texture {} {}x{}", t ? t->declaration.name : std::to_string(variable.handle), width, height));
    if (!t) {
        log_.misuse(fmt::format("update_texture: unknown texture variable {}", variable.handle));
        return;
    }
    if (!pixels || width != t->declaration.width || height != t->declaration.height) {
        log_.misuse(fmt::format("update_texture: {} is {}x{}; got {}x{}{}", t->declaration.name, t->declaration.width,
                                t->declaration.height, width, height, pixels ? "" : " without pixels"));
        return;
    }
    // The upload is RGBA8 texels; a texture of another format cannot take them.
    if (t->declaration.format != rs::format::r8g8b8a8_unorm) {
        log_.misuse(fmt::format("update_texture: {} is {}, not rgba8", t->declaration.name,
                                format_name(t->declaration.format)));
        return;
    }
    stored_resource *r = device_.store.find_resource(t->resource);
    // A texture whose resource is no longer in the store is skipped without a message.
    if (!r)
        return;
    std::memcpy(r->subresources[0].data(), pixels, size_t(width) * height * 4);
}

// Both outputs get the effect's own view unless the texture's semantic has a binding with a
// nonzero srv; then both come from that binding. An unknown variable yields 0 in both outputs
// after the misuse line.
void sim_effect_runtime::get_texture_binding(rs::effect_texture_variable variable, rs::resource_view *out_srv,
                                             rs::resource_view *out_srv_srgb) const {
    const texture_instance *t = texture_by_handle(variable.handle);
    trace(fmt::format("get_texture_binding {}", t ? t->declaration.name : std::to_string(variable.handle)));
    if (!t)
        log_.misuse(fmt::format("get_texture_binding: unknown texture variable {}", variable.handle));
    binding_views views;
    if (t) {
        views = {t->view, t->view};
        if (!t->declaration.semantic.empty()) {
            const auto bound = bindings_.find(t->declaration.semantic);
            if (bound != bindings_.end() && bound->second.srv)
                views = bound->second;
        }
    }
    if (out_srv) out_srv->handle = views.srv;
    if (out_srv_srgb) out_srv_srgb->handle = views.srv_srgb;
}

void sim_effect_runtime::update_texture_bindings(const char *semantic, rs::resource_view srv, rs::resource_view srv_srgb) {
    trace(fmt::format("update_texture_bindings {} {} {}", or_null(semantic), srv.handle, srv_srgb.handle));
    if (!semantic) {
        log_.misuse("update_texture_bindings with a null semantic");
        return;
    }
    // Unknown views are reported but still stored; only a null semantic stops the call. Handle 0
    // is not checked, and a binding whose srv is 0 is passed over by the readers that require a
    // nonzero srv.
    for (const uint64_t view : {srv.handle, srv_srgb.handle})
        if (view && !device_.store.find_view(view))
            log_.misuse(fmt::format("update_texture_bindings: {} is bound to unknown view {}", semantic, view));
    // Kept per semantic, so effects loaded later see the binding too.
    bindings_[semantic] = {srv.handle, srv_srgb.handle};
}

rs::effect_technique sim_effect_runtime::find_technique(const char *effect_name, const char *technique_name) {
    trace(fmt::format("find_technique {} {}", or_null(effect_name), or_null(technique_name)));
    // Same search rules as the uniform and texture lookups, returning the first technique match in
    // load order.
    if (!technique_name) {
        log_.misuse("find_technique with a null technique name");
        return {};
    }
    for (const auto &effect : effects_)
        if (!effect_name || effect->name == effect_name)
            if (const technique_instance *t = effect->find_technique(technique_name))
                return {t->handle};
    return {};
}

// An unknown handle reads as disabled, after a misuse line.
bool sim_effect_runtime::get_technique_state(rs::effect_technique technique) const {
    const technique_instance *t = technique_by_handle(technique.handle);
    trace(fmt::format("get_technique_state {}", t ? t->name : std::to_string(technique.handle)));
    if (!t)
        log_.misuse(fmt::format("get_technique_state: unknown technique {}", technique.handle));
    return t && t->enabled;
}

bool sim_effect_runtime::get_effects_state() const {
    trace("get_effects_state");
    return effects_enabled_;
}

// A failed save only becomes a warning; the plug-in's call returns nothing.
void sim_effect_runtime::save_current_preset() const {
    trace("save_current_preset");
    std::string error;
    if (!save_preset(&error))
        log_.warning("save_current_preset: " + error);
}

// Host side ----------------------------------------------------------------------

bool sim_effect_runtime::load_effects(const std::vector<std::string> &paths, std::string *error) {
    // Every declaration is read and checked before anything is replaced, so a bad path or an
    // effect name listed twice leaves the current effects untouched.
    std::vector<effect_declaration> declarations;
    for (const std::string &path : paths) {
        declaration_result result = load_effect_declaration(path);
        if (!result.effect) {
            if (error) *error = format_declaration_error(path, result);
            return false;
        }
        for (const effect_declaration &other : declarations) {
            if (other.name == result.effect->name) {
                if (error) *error = fmt::format("{}: effect {} is listed twice", path, other.name);
                return false;
            }
        }
        declarations.push_back(std::move(*result.effect));
    }

    // The old effects and their textures are destroyed only now. Every new uniform, texture and
    // technique then takes a fresh value from next_handle_.
    destroy_effects();
    for (effect_declaration &declaration : declarations) {
        auto effect = std::make_unique<effect_instance>();
        effect->name = declaration.name;
        for (uniform_declaration &u : declaration.uniforms) {
            // Copied before the declaration is moved into the instance, since the move takes the
            // initial values with it.
            std::vector<double> values = u.initial;
            effect->uniforms.push_back({std::move(u), next_handle_(), std::move(values)});
        }
        for (texture_declaration &t : declaration.textures) {
            // Each effect texture is host-owned, with one level and one sample, and usable as
            // shader resource, render target and copy source or destination.
            const rs::resource_desc desc(t.width, t.height, 1, 1, t.format, 1, rs::memory_heap::gpu_only,
                                         rs::resource_usage::shader_resource | rs::resource_usage::render_target |
                                             rs::resource_usage::copy_source | rs::resource_usage::copy_dest);
            const uint64_t resource = device_.store.create_resource(desc, nullptr, rs::resource_usage::shader_resource, true);
            const rs::resource_view_desc view_desc(rs::resource_view_type::texture_2d, t.format, 0, 1, 0, 1);
            const uint64_t view = device_.store.create_view(resource, rs::resource_usage::shader_resource, view_desc, true);
            effect->textures.push_back({std::move(t), next_handle_(), resource, view});
        }
        for (technique_declaration &t : declaration.techniques)
            effect->techniques.push_back({std::move(t.name), next_handle_(), t.enabled});
        effects_.push_back(std::move(effect));
    }

    // As the host does after compiling effects: the current preset's values.
    if (!preset_path_.empty() && std::filesystem::exists(preset_path_))
        set_preset(preset_path_);
    return true;
}

// Raw pointers only; effects_ keeps ownership, and the pointers go stale at the next load_effects
// or destroy_effects.
std::vector<effect_instance *> sim_effect_runtime::effects() {
    std::vector<effect_instance *> list;
    for (const auto &effect : effects_)
        list.push_back(effect.get());
    return list;
}

effect_instance *sim_effect_runtime::find_effect(std::string_view name) {
    for (const auto &effect : effects_)
        if (effect->name == name)
            return effect.get();
    return nullptr;
}

void sim_effect_runtime::set_preset(const std::string &path) {
    // The path becomes current even when the file is missing, so the next save_preset creates the
    // file there.
    preset_path_ = path;
    ini_file preset;
    std::vector<int> bad_lines;
    if (!preset.load(path, &bad_lines)) {
        log_.info(fmt::format("preset {} does not exist yet; the next save creates it", path));
        return;
    }
    // Lines that failed to parse are reported as warnings, and the rest of the preset is still
    // applied.
    for (int line : bad_lines)
        log_.warning(fmt::format("{}:{}: not a section header or KEY=VALUE line; skipped", path, line));
    apply_preset(preset, effects(), [this](const std::string &text) { log_.warning(text); });
}

bool sim_effect_runtime::save_preset(std::string *error) const {
    if (preset_path_.empty()) {
        if (error) *error = "no current preset";
        return false;
    }
    // Read what is there first so sections of effects not loaded now survive.
    ini_file preset;
    // A failed load is not treated as an error here; store_preset then adds the values of the
    // effects loaded now.
    preset.load(preset_path_);
    std::vector<effect_instance *> list;
    for (const auto &effect : effects_)
        list.push_back(effect.get());
    store_preset(preset, list);
    return preset.save(preset_path_, error);
}

// 0 when the semantic was never bound.
uint64_t sim_effect_runtime::binding(const std::string &semantic) const {
    const auto found = bindings_.find(semantic);
    return found == bindings_.end() ? 0 : found->second.srv;
}

// A non-empty painter fills level 0 of the back buffer in place at the buffer's own size;
// otherwise the test frame is drawn.
void sim_effect_runtime::reset_back_buffer(const frame_painter &paint) {
    stored_resource *r = device_.store.find_resource(back_buffer_);
    if (!r)
        return;
    if (paint)
        paint(r->subresources[0].data(), r->desc.texture.width, r->desc.texture.height);
    else
        draw_test_frame(r->subresources[0].data(), r->desc.texture.width, r->desc.texture.height);
}

// Passes run in effect load order and, within an effect, in technique order. Techniques are
// matched to passes by name, and those without a pass are skipped. A throwing pass is logged as an
// error, and the remaining techniques still run.
void sim_effect_runtime::run_effect_passes() {
    for (const auto &effect : effects_) {
        for (const technique_instance &technique : effect->techniques) {
            if (!technique.enabled)
                continue;
            const effect_pass pass = find_effect_pass(technique.name);
            if (!pass)
                continue;
            pass_context context(*this, *effect, technique.name);
            try {
                pass(context);
            } catch (const std::exception &e) {
                log_.error(fmt::format("effect pass {} failed: {}", technique.name, e.what()));
            } catch (...) {
                log_.error(fmt::format("effect pass {} failed", technique.name));
            }
        }
    }
}

// Linear search over every effect, and handle 0 never matches. The method is const yet returns a
// mutable pointer, because effects_ holds unique_ptrs whose targets stay non-const.
uniform_instance *sim_effect_runtime::uniform_by_handle(uint64_t handle) const {
    if (handle)
        for (const auto &effect : effects_)
            for (uniform_instance &u : effect->uniforms)
                if (u.handle == handle)
                    return &u;
    return nullptr;
}

texture_instance *sim_effect_runtime::texture_by_handle(uint64_t handle) const {
    if (handle)
        for (const auto &effect : effects_)
            for (texture_instance &t : effect->textures)
                if (t.handle == handle)
                    return &t;
    return nullptr;
}

technique_instance *sim_effect_runtime::technique_by_handle(uint64_t handle) const {
    if (handle)
        for (const auto &effect : effects_)
            for (technique_instance &t : effect->techniques)
                if (t.handle == handle)
                    return &t;
    return nullptr;
}

// Views go before their resources, and both go straight to the store, so the host-owned refusal in
// sim_device does not apply.
void sim_effect_runtime::destroy_effects() {
    for (const auto &effect : effects_) {
        for (const texture_instance &t : effect->textures) {
            device_.store.destroy_view(t.view);
            device_.store.destroy_resource(t.resource);
        }
    }
    effects_.clear();
}

} // namespace hostsim
