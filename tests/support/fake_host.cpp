/*
 * In-memory fakes of the host device, its command queue and immediate command list, and the effect
 * runtime. Their methods count calls, optionally log them, and keep state that tests can inspect.
 * Every queue and list call increments the owning device's host_calls and writes to its log, so
 * one device sees all traffic below it. Resources and views draw handles from the device's single
 * last_handle counter. Textures are CPU byte vectors that copies, maps and uploads read and write
 * directly. The runtime addresses uniforms, textures and techniques by handle = index + 1, leaving
 * 0 as "not found".
 */
#include "fake_host.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "effect_declaration.hpp"

namespace fakes {

//-----------------------------------------------------------------------------
// Private data
//-----------------------------------------------------------------------------

uint64_t private_data_store::get(const uint8_t id[16]) const {
    // Linear scan of every slot. An unknown id returns 0, the same as a stored 0, so callers
    // cannot tell the two apart.
    for (const slot &s : slots_)
        if (s.used && std::memcmp(s.id.data(), id, 16) == 0)
            return s.data;
    return 0;
}

bool private_data_store::set(const uint8_t id[16], uint64_t data) {
    // Remembers the first unused slot while still scanning the rest, because an existing entry for
    // the id must be overwritten rather than duplicated.
    slot *free_slot = nullptr;
    for (slot &s : slots_) {
        if (s.used && std::memcmp(s.id.data(), id, 16) == 0) {
            s.data = data;
            return true;
        }
        if (!s.used && free_slot == nullptr)
            free_slot = &s;
    }
    // All slots are used and the id is new, so nothing is stored and false is returned. The host
    // objects in this file ignore that result.
    if (free_slot == nullptr)
        return false;
    std::memcpy(free_slot->id.data(), id, 16);
    free_slot->data = data;
    free_slot->used = true;
    return true;
}

//-----------------------------------------------------------------------------
// Command list and queue
//-----------------------------------------------------------------------------

uint64_t command_list::get_native() const { return ++device_.host_calls, 3; }
void command_list::get_private_data(const uint8_t id[16], uint64_t *data) const {
    // Each list call is charged to the owning device's host_calls, so a test reads one counter for
    // device, queue and list.
    ++device_.host_calls;
    *data = private_data_.get(id);
}
void command_list::set_private_data(const uint8_t id[16], uint64_t data) {
    ++device_.host_calls;
    private_data_.set(id, data);
}
// Comma expression: counts the call, then yields the owning device.
rs::device *command_list::get_device() { return ++device_.host_calls, &device_; }

void command_list::barrier(uint32_t count, const rs::resource *resources, const rs::resource_usage *old_states,
                           const rs::resource_usage *new_states) {
    ++device_.host_calls;
    // Counts transitioned resources even when not recording, so a barrier over 3 resources adds 3.
    barriers += count;
    if (!device_.recording)
        return;
    // Writes one log line per resource, with both usages printed as their numeric values.
    for (uint32_t i = 0; i < count; ++i)
        device_.record("barrier " + std::to_string(resources[i].handle) + " " + std::to_string(uint32_t(old_states[i])) +
                       "->" + std::to_string(uint32_t(new_states[i])));
}

void command_list::copy_texture_region(rs::resource source, uint32_t, const rs::subresource_box *, rs::resource dest,
                                       uint32_t, const rs::subresource_box *, rs::filter_mode) {
    ++device_.host_calls;
    if (device_.recording)
        device_.record("copy_texture_region " + std::to_string(source.handle) + " " + std::to_string(dest.handle));
    // Destinations past copied_to's capacity are dropped and copied_count stops growing;
    // clear_counters resets it.
    if (device_.copied_count < device_.copied_to.size())
        device_.copied_to[device_.copied_count++] = dest.handle;
    auto &textures = device_.textures;
    const auto from = textures.find(source.handle), to = textures.find(dest.handle);
    // Bytes move only when both handles are live textures of equal byte size. Subresources, boxes
    // and filter are ignored, so any copy between such textures replaces the whole destination.
    if (from != textures.end() && to != textures.end() && from->second.bytes.size() == to->second.bytes.size())
        to->second.bytes = from->second.bytes;
}

void command_list::generate_mipmaps(rs::resource_view view) {
    ++device_.host_calls;
    if (device_.recording)
        device_.record("generate_mipmaps " + std::to_string(view.handle));
}

uint64_t command_queue::get_native() const { return ++device_.host_calls, 2; }
void command_queue::get_private_data(const uint8_t id[16], uint64_t *data) const {
    ++device_.host_calls;
    *data = private_data_.get(id);
}
void command_queue::set_private_data(const uint8_t id[16], uint64_t data) {
    ++device_.host_calls;
    private_data_.set(id, data);
}
rs::device *command_queue::get_device() { return ++device_.host_calls, &device_; }

rs::command_list *command_queue::get_immediate_command_list() {
    ++device_.host_calls;
    if (device_.recording)
        device_.record("get_immediate_command_list");
    // Always returns the queue's own list, so repeated calls return the same object and its
    // barriers counter accumulates.
    return &list;
}

void command_queue::flush_immediate_command_list() const {
    ++device_.host_calls;
    if (device_.recording)
        device_.record("flush");
}

//-----------------------------------------------------------------------------
// Device
//-----------------------------------------------------------------------------

void device::record(std::string call) const { calls.push_back(std::move(call)); }

uint64_t device::get_native() const { return ++host_calls, 1; }
void device::get_private_data(const uint8_t id[16], uint64_t *data) const {
    ++host_calls;
    *data = private_data_.get(id);
}
void device::set_private_data(const uint8_t id[16], uint64_t data) {
    ++host_calls;
    private_data_.set(id, data);
}

bool device::create_resource(const rs::resource_desc &desc, const rs::subresource_data *initial_data,
                             rs::resource_usage initial_state, rs::resource *out) {
    ++host_calls;
    if (recording)
        record(initial_data == nullptr ? "create_resource" : "create_resource with data");
    // Desc and state are captured before the failure check, so a refused creation still shows what
    // the plug-in asked for.
    created_desc = desc;
    created_state = initial_state;
    // creations counts every attempt and clear_counters never resets it. With fail_creation_at =
    // 2, the first call succeeds and the second returns false with a zero handle. A value of 0
    // never matches, because creations is at least 1 here.
    if (++creations == fail_creation_at) {
        *out = {0};
        return false;
    }
    // Level 0 only, tightly packed: a 4x2 texture whose format has 4 bytes per texel gets 32
    // bytes, filled with 0xCD unless initial data is given.
    const size_t size = size_t(desc.texture.width) * desc.texture.height * rs::format_texel_size(desc.texture.format);
    texture made{desc, std::vector<uint8_t>(size, 0xCD)};
    // Initial data is read as exactly size contiguous bytes; its pitches are not consulted.
    if (initial_data != nullptr && initial_data->data != nullptr)
        std::memcpy(made.bytes.data(), initial_data->data, size);
    // Resources and views share last_handle, so handles are unique across both maps and never
    // reused.
    out->handle = ++last_handle;
    textures[out->handle] = std::move(made);
    return true;
}

void device::destroy_resource(rs::resource resource) {
    ++host_calls;
    if (recording)
        record("destroy_resource " + std::to_string(resource.handle));
    // Erasing an unknown handle does nothing but still counts in destroyed. Views of the texture
    // stay in views, and get_resource_from_view then resolves them to an empty resource.
    textures.erase(resource.handle);
    ++destroyed;
}

rs::resource_desc device::get_resource_desc(rs::resource resource) const {
    ++host_calls;
    const auto found = textures.find(resource.handle);
    // An unknown handle yields a default-constructed desc.
    return found == textures.end() ? rs::resource_desc{} : found->second.desc;
}

bool device::create_resource_view(rs::resource resource, rs::resource_usage usage, const rs::resource_view_desc &desc,
                                  rs::resource_view *out) {
    ++host_calls;
    if (recording)
        record("create_resource_view " + std::to_string(resource.handle) + " usage " + std::to_string(uint32_t(usage)));
    created_view_desc = desc;
    // Fails on the n-th view attempt, counted like creations, or when the resource is not a live
    // texture. created_view_desc already holds the request either way.
    if (++view_creations == fail_view_creation_at || textures.count(resource.handle) == 0) {
        *out = {0};
        return false;
    }
    out->handle = ++last_handle;
    views[out->handle] = {resource.handle, usage, desc};
    return true;
}

void device::destroy_resource_view(rs::resource_view view) {
    ++host_calls;
    if (recording)
        record("destroy_resource_view " + std::to_string(view.handle));
    views.erase(view.handle);
    ++views_destroyed;
}

rs::resource device::get_resource_from_view(rs::resource_view view) const {
    ++host_calls;
    const auto found = views.find(view.handle);
    if (found == views.end() || textures.count(found->second.resource) == 0)
        return {};
    return {found->second.resource};
}

bool device::map_texture_region(rs::resource resource, uint32_t, const rs::subresource_box *, rs::map_access,
                                rs::subresource_data *out) {
    ++host_calls;
    const auto found = textures.find(resource.handle);
    // fail_maps makes every map fail. Subresource, box and access are ignored, so the whole of
    // level 0 is exposed.
    if (found == textures.end() || fail_maps)
        return false;
    // Records mapped handles up to the array's capacity, in the same way as copied_to.
    if (mapped_count < mapped.size())
        mapped[mapped_count++] = resource.handle;
    out->data = found->second.bytes.data();
    // For a width of 8, a height of 2 and 4 bytes per texel, row_pitch is 32 and slice_pitch is
    // the whole buffer, 64.
    out->row_pitch = found->second.desc.texture.width * rs::format_texel_size(found->second.desc.texture.format);
    out->slice_pitch = uint32_t(found->second.bytes.size());
    return true;
}

// Only counts the call; writes through the mapped pointer have already landed in the texture's
// bytes.
void device::unmap_texture_region(rs::resource, uint32_t) { ++host_calls; }

void device::update_texture_region(const rs::subresource_data &data, rs::resource resource, uint32_t subresource,
                                   const rs::subresource_box *box) {
    ++host_calls;
    if (recording)
        record("update_texture_region " + std::to_string(resource.handle) + " sub " + std::to_string(subresource) +
               (box == nullptr ? " whole" : " box"));
    uploaded_row_pitch = data.row_pitch;
    uploaded_slice_pitch = data.slice_pitch;
    const auto *bytes = static_cast<const uint8_t *>(data.data);
    // Copies slice_pitch bytes from data.data, keeping every upload for inspection whatever its
    // target.
    uploaded.assign(bytes, bytes + data.slice_pitch);
    // Level 0 uploaded whole lands in the texture's bytes.
    const auto found = textures.find(resource.handle);
    // The copy length is the smaller of the two sizes, so a larger upload is truncated and a
    // smaller one leaves the remaining bytes as they were.
    if (found != textures.end() && subresource == 0 && box == nullptr)
        std::copy_n(uploaded.begin(), std::min(uploaded.size(), found->second.bytes.size()), found->second.bytes.begin());
}

uint64_t device::add_effect_texture(uint32_t width, uint32_t height, rs::format format) {
    const bool was_recording = recording;
    // Recording is switched off so fixture setup adds nothing to the call log, then restored to
    // its prior value.
    recording = false;
    rs::resource resource;
    const bool made = create_resource(rs::resource_desc(width, height, 1, 1, format, 1, rs::memory_heap::gpu_only,
                                                        rs::resource_usage::shader_resource),
                                      nullptr, rs::resource_usage::shader_resource, &resource);
    recording = was_recording;
    // A refusal, such as one injected through fail_creation_at, throws std::logic_error instead of
    // returning a zero handle.
    if (!made)
        throw std::logic_error("the device refused an effect texture");
    // Registers a view under the resource's own handle without drawing a new one, which lets
    // get_resource_from_view map the returned value back to the texture.
    views[resource.handle] = {resource.handle, rs::resource_usage::shader_resource, {}};
    return resource.handle;
}

void device::clear_counters() {
    // Resets counters and the log only. creations, view_creations and the failure settings remain,
    // so injected failures keep counting across clears.
    host_calls = destroyed = views_destroyed = copied_count = mapped_count = 0;
    queue.list.barriers = 0;
    calls.clear();
}

//-----------------------------------------------------------------------------
// Effect runtime: declarations and inspection
//-----------------------------------------------------------------------------

effect_runtime::uniform &effect_runtime::declare_uniform(const std::string &name, std::initializer_list<double> values) {
    uniform u;
    u.name = name;
    // Values beyond the four slots are dropped; missing ones stay 0.
    std::copy_n(values.begin(), std::min(values.size(), u.values.size()), u.values.begin());
    // The returned reference is valid only until the next declaration, which may reallocate the
    // vector.
    uniforms.push_back(std::move(u));
    return uniforms.back();
}

effect_runtime::texture_variable &effect_runtime::declare_texture(const std::string &name, uint32_t width,
                                                                  uint32_t height, rs::format format, bool bound) {
    texture_variable t;
    t.name = name;
    t.width = width;
    t.height = height;
    // An unbound variable keeps view 0, which get_texture_binding then hands out as its binding.
    if (bound)
        t.view = device_.add_effect_texture(width, height, format);
    textures.push_back(std::move(t));
    return textures.back();
}

void effect_runtime::declare_companion_effect() {
    // The path is FAKE_HOST_EFFECTS_DIR joined with this runtime's effect name.
    const std::string path = std::string(FAKE_HOST_EFFECTS_DIR) + "/" + effect;
    const hostsim::declaration_result declared = hostsim::load_effect_declaration(path);
    // A failed load throws std::runtime_error carrying the formatted declaration error, leaving
    // any earlier declarations in place.
    if (!declared.effect)
        throw std::runtime_error(hostsim::format_declaration_error(path, declared));
    for (const hostsim::uniform_declaration &d : declared.effect->uniforms) {
        uniform &u = declare_uniform(d.name);
        // Only the first four initial values are kept. Of the annotations, only "source" is kept,
        // and a later one with that key overwrites an earlier one.
        std::copy_n(d.initial.begin(), std::min(d.initial.size(), u.values.size()), u.values.begin());
        for (const auto &[key, text] : d.annotations)
            if (key == "source")
                u.source = text;
    }
    // Textures are declared bound, so each one creates a device texture with recording off.
    for (const hostsim::texture_declaration &d : declared.effect->textures)
        declare_texture(d.name, d.width, d.height, d.format);
}

effect_runtime::uniform *effect_runtime::find(const std::string &name) {
    // First match by name, removed uniforms included; nullptr when absent.
    for (uniform &u : uniforms)
        if (u.name == name)
            return &u;
    return nullptr;
}

effect_runtime::texture_variable *effect_runtime::find_texture(const std::string &name) {
    for (texture_variable &t : textures)
        if (t.name == name)
            return &t;
    return nullptr;
}

size_t effect_runtime::count_calls(const std::string &kind) const {
    // Counts log entries, so it sees only calls made while recording.
    return size_t(std::count_if(calls.begin(), calls.end(), [&](const call &c) { return c.kind == kind; }));
}

std::vector<std::string> effect_runtime::written_uniforms() const {
    std::vector<std::string> names;
    // Prefix test: any kind starting with "set_" counts, in log order, with duplicates kept.
    for (const call &c : calls)
        if (c.kind.rfind("set_", 0) == 0)
            names.push_back(c.name);
    return names;
}

void effect_runtime::clear_counters() {
    // Uniform values, declarations and techniques survive. Only counters, per-variable writes and
    // uploads, and the log are reset.
    host_calls = uniform_lookups = texture_lookups = private_data_reads = presets_saved = 0;
    for (uniform &u : uniforms)
        u.writes = 0;
    for (texture_variable &t : textures)
        t.uploads = 0;
    calls.clear();
}

//-----------------------------------------------------------------------------
// Effect runtime: host calls
//-----------------------------------------------------------------------------

void effect_runtime::note(const char *kind, const char *name, size_t count, size_t array_index) const {
    // Every runtime call passes through here, so host_calls grows whether or not recording is on.
    ++host_calls;
    if (recording)
        calls.push_back({kind, name, count, array_index});
}

uint64_t effect_runtime::get_native() const { return note("get_native"), 42; }
void effect_runtime::get_private_data(const uint8_t id[16], uint64_t *data) const {
    note("get_private_data");
    // private_data_reads counts this runtime's reads only, on top of host_calls.
    ++private_data_reads;
    *data = private_data_.get(id);
}
void effect_runtime::set_private_data(const uint8_t id[16], uint64_t data) {
    note("set_private_data");
    private_data_.set(id, data);
}
rs::device *effect_runtime::get_device() { return note("get_device"), &device_; }
rs::command_queue *effect_runtime::get_command_queue() { return note("get_command_queue"), &device_.queue; }
// Always reports keys as up, and the cursor as 0,0 with no wheel movement.
bool effect_runtime::is_key_down(uint32_t) const { return note("is_key_down"), false; }
void effect_runtime::get_mouse_cursor_position(uint32_t *x, uint32_t *y, int16_t *wheel) const {
    note("get_mouse_cursor_position");
    if (x) *x = 0;
    if (y) *y = 0;
    if (wheel) *wheel = 0;
}

void effect_runtime::enumerate_uniform_variables(const char *effect_name, uniform_callback callback, void *user_data) {
    note("enumerate_uniform_variables", effect_name);
    // A different effect name gets no callbacks. Otherwise each present uniform is reported with
    // handle index + 1, so removed uniforms leave gaps but keep their handles.
    if (effect != effect_name)
        return;
    for (size_t i = 0; i < uniforms.size(); ++i)
        if (uniforms[i].present)
            callback(this, {i + 1}, user_data);
}

rs::effect_uniform_variable effect_runtime::find_uniform_variable(const char *effect_name, const char *name) const {
    note("find", name);
    // uniform_lookups counts every lookup, even one for another effect or a missing name, both of
    // which return handle 0.
    ++uniform_lookups;
    if (effect != effect_name)
        return {};
    for (size_t i = 0; i < uniforms.size(); ++i)
        if (uniforms[i].present && uniforms[i].name == name)
            return {i + 1};
    return {};
}

bool effect_runtime::get_annotation_string_from_uniform_variable(rs::effect_uniform_variable variable,
                                                                  const char *name, char *value, size_t *size) const {
    // Logs a "get_annotation" call before any check, so refused queries still show in the log.
    const uniform &u = uniform_at(variable, "get_annotation", 0, 0);
    // Only the "source" annotation exists. Any other name, or an empty source, returns false
    // without touching *size.
    if (std::strcmp(name, "source") != 0 || u.source.empty())
        return false;
    const size_t needed = u.source.size() + 1;
    // Size handshake for a source of "abc": needed is 4. A null buffer or *size below 4 sets *size
    // to 4 and fails. A buffer of 4 receives "abc" plus its terminator, and *size is set to 3.
    if (value == nullptr || *size < needed) {
        *size = needed;
        return false;
    }
    std::memcpy(value, u.source.c_str(), needed);
    *size = needed - 1;
    return true;
}

const effect_runtime::uniform &effect_runtime::uniform_at(rs::effect_uniform_variable v, const char *kind,
                                                          size_t count, size_t index) const {
    // A handle of 0 or past the end makes at() throw std::out_of_range. Removed uniforms still
    // resolve, because present is not checked here.
    const uniform &u = uniforms.at(v.handle - 1);
    note(kind, u.name.c_str(), count, index);
    return u;
}

template <typename T>
void effect_runtime::get(const char *kind, rs::effect_uniform_variable v, T *values, size_t count, size_t index) const {
    const uniform &u = uniform_at(v, kind, count, index);
    // Reads at most four values from the start; index is only logged, not used as an offset. Bool
    // reads test for nonzero and other types are cast, so 2.7 reads as int 2.
    for (size_t i = 0; i < count && i < u.values.size(); ++i) {
        if constexpr (std::is_same_v<T, bool>)
            values[i] = u.values[i] != 0.0;
        else
            values[i] = static_cast<T>(u.values[i]);
    }
}

template <typename T>
void effect_runtime::set(const char *kind, rs::effect_uniform_variable v, const T *values, size_t count, size_t index) {
    // uniform_at is const so that get can use it; the cast strips const from an element of the
    // non-const uniforms vector.
    uniform &u = const_cast<uniform &>(uniform_at(v, kind, count, index));
    for (size_t i = 0; i < count && i < u.values.size(); ++i)
        u.values[i] = double(values[i]);
    // writes grows once per call, even when count is 0.
    ++u.writes;
}

void effect_runtime::get_uniform_value_bool(rs::effect_uniform_variable v, bool *values, size_t count, size_t index) const { get("get_bool", v, values, count, index); }
void effect_runtime::get_uniform_value_float(rs::effect_uniform_variable v, float *values, size_t count, size_t index) const { get("get_float", v, values, count, index); }
void effect_runtime::get_uniform_value_int(rs::effect_uniform_variable v, int32_t *values, size_t count, size_t index) const { get("get_int", v, values, count, index); }
void effect_runtime::get_uniform_value_uint(rs::effect_uniform_variable v, uint32_t *values, size_t count, size_t index) const { get("get_uint", v, values, count, index); }
void effect_runtime::set_uniform_value_bool(rs::effect_uniform_variable v, const bool *values, size_t count, size_t index) { set("set_bool", v, values, count, index); }
void effect_runtime::set_uniform_value_float(rs::effect_uniform_variable v, const float *values, size_t count, size_t index) { set("set_float", v, values, count, index); }
void effect_runtime::set_uniform_value_int(rs::effect_uniform_variable v, const int32_t *values, size_t count, size_t index) { set("set_int", v, values, count, index); }
void effect_runtime::set_uniform_value_uint(rs::effect_uniform_variable v, const uint32_t *values, size_t count, size_t index) { set("set_uint", v, values, count, index); }

rs::effect_texture_variable effect_runtime::find_texture_variable(const char *effect_name, const char *name) const {
    note("find_texture", name);
    ++texture_lookups;
    // A name that is absent, or a request for another effect, yields handle 0; texture variables
    // have no present flag, so none are skipped.
    if (effect != effect_name)
        return {};
    for (size_t i = 0; i < textures.size(); ++i)
        if (textures[i].name == name)
            return {i + 1};
    return {};
}

void effect_runtime::update_texture(rs::effect_texture_variable variable, uint32_t width, uint32_t height,
                                    const void *pixels) {
    // Same handle rule as uniforms: 0 or past the end throws.
    texture_variable &t = textures.at(variable.handle - 1);
    note("update_texture", t.name.c_str());
    const auto *bytes = static_cast<const uint8_t *>(pixels);
    // Takes 4 bytes per pixel, so a 2x3 upload copies 24 bytes from pixels. The device texture
    // behind the variable is left unchanged.
    t.last_upload.assign(bytes, bytes + size_t(width) * height * 4);
    t.last_upload_width = width;
    t.last_upload_height = height;
    ++t.uploads;
}

void effect_runtime::get_texture_binding(rs::effect_texture_variable variable, rs::resource_view *srv,
                                         rs::resource_view *srv_srgb) const {
    const texture_variable &t = textures.at(variable.handle - 1);
    note("get_texture_binding", t.name.c_str());
    // Both outputs receive the same view, 0 for an unbound variable; either pointer may be null.
    if (srv) srv->handle = t.view;
    if (srv_srgb) srv_srgb->handle = t.view;
}

void effect_runtime::update_texture_bindings(const char *semantic, rs::resource_view, rs::resource_view) {
    // Only logged; no binding changes.
    note("update_texture_bindings", semantic);
}
rs::effect_technique effect_runtime::find_technique(const char *, const char *name) {
    note("find_technique", name);
    // The effect name is ignored here, and a null name finds nothing.
    for (size_t i = 0; i < techniques.size(); ++i)
        if (name != nullptr && techniques[i].name == name)
            return rs::effect_technique{i + 1};
    return {};
}
bool effect_runtime::get_technique_state(rs::effect_technique technique) const {
    note("get_technique_state");
    // Handle 0 or past the end reads as disabled instead of throwing.
    return technique.handle != 0 && technique.handle <= techniques.size() && techniques[technique.handle - 1].enabled;
}
bool effect_runtime::get_effects_state() const { return note("get_effects_state"), true; }
void effect_runtime::save_current_preset() const {
    note("save_current_preset");
    // Counts in presets_saved even when not recording.
    ++presets_saved;
}

} // namespace fakes
