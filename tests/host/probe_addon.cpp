// A tiny plug-in for the simulator's own tests. It finds the host exports
// with the dynamic linker (the host library is loaded globally), registers
// every event the plug-ins use and logs what each event delivers, so tests
// can check dispatch order and arguments without the real plug-ins.
#include "host/host_api.hpp"
#include "host/module_entry.hpp"

#include "host/export.hpp"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <string>

// extern "C" keeps the entry point's name unmangled, so the loader can look it up by its plain
// name.
#define PROBE_EXPORT extern "C" MODULE_EXPORT

extern "C" {
MODULE_EXPORT const char *NAME = "Hostsim Probe";
MODULE_EXPORT const char *DESCRIPTION = "Test module of the host simulator.";
MODULE_EXPORT const char *AUTHOR = "Tarnwick";
}

namespace {

// Two different 16-byte keys for runtime private data, so the counter value and the texture
// pointer are kept in separate slots.
constexpr uint8_t probe_id[16] = {0x50, 0x52, 0x4f, 0x42, 0x45, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t texture_id[16] = {0x50, 0x52, 0x4f, 0x42, 0x45, 0x54, 0x45, 0x58, 1, 2, 3, 4, 5, 6, 7, 8};
// The effect file in which every variable lookup below searches. The lookups give a zero handle
// when the file or name is absent.
constexpr const char *probe_effect = "probe.fx";

// Set on attach and passed as the module argument of every log and config call.
void *host_module = nullptr;

// Looks up a host export by name and returns null when no module exports it. Every host call in
// this file goes through here, so nothing is linked against the host at build time.
template <typename Fn>
Fn host_function(const char *name) {
#if defined(_WIN32)
    // Windows has no global symbol scope: ask every module of the process.
    HMODULE modules[1024] = {};
    DWORD needed = 0;
    // needed receives the byte size of the whole module list, which may exceed the array.
    if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof(modules), &needed))
        return nullptr;
    // Dividing by the handle size turns bytes into a count, and the 1024 cap stops the loop at the
    // array's end when the process has more modules. The first module that exports the name wins.
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 1024; ++i)
        if (FARPROC function = GetProcAddress(modules[i], name))
            return reinterpret_cast<Fn>(reinterpret_cast<void *>(function));
    return nullptr;
#else
    // RTLD_DEFAULT searches the global symbol scope, which holds the host library because it was
    // loaded globally.
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
#endif
}

void log_info(const std::string &text) {
    // When the export is missing, the message is dropped.
    if (auto log = host_function<ReShadeLogMessage_fn>("ReShadeLogMessage"))
        log(host_module, 3, text.c_str());
}

// Reads a configuration value the way plug-ins do, with a buffer of the given
// size, and logs what the host reported.
void log_config(const char *key, size_t buffer_size) {
    auto get = host_function<ReShadeGetConfigValue_fn>("ReShadeGetConfigValue");
    // A buffer size of 0 passes a null buffer, so the host reports only the size it needs. The
    // calls with 0, 4 and 64 log the three outcomes of the size contract.
    std::string buffer(buffer_size, '\0');
    size_t size = buffer_size;
    const bool ok = get(host_module, nullptr, "PROBE", key, buffer_size ? buffer.data() : nullptr, &size);
    // The text is logged only on success. c_str() stops at the copied NUL, so the zero padding of
    // the buffer is never printed.
    log_info("config " + std::string(key) + " buffer=" + std::to_string(buffer_size) + " result=" +
             (ok ? "true" : "false") + " size=" + std::to_string(size) + (ok ? " text=" + std::string(buffer.c_str()) : ""));
}

void on_init_device(rs::device *) { log_info("init_device"); }
void on_destroy_device(rs::device *) { log_info("destroy_device"); }

// With 8 bytes, a value of more than 7 characters does not fit and reads as unset. Only the first
// character is checked, so "10" counts as set.
bool config_is_set(const char *key) {
    char value[8] = {};
    size_t size = sizeof(value);
    auto get = host_function<ReShadeGetConfigValue_fn>("ReShadeGetConfigValue");
    return get(host_module, nullptr, "PROBE", key, value, &size) && value[0] == '1';
}

// A 4x4 texture with three mip levels, uploaded the way plug-ins upload
// their pictures: red rises 0, 64, 128, 192 from left to right.
struct probe_texture {
    rs::resource texture;
    rs::resource_view view;
};

// Runs only when PROBE.Texture is set. The generate_mipmaps flag is needed because the store
// refuses mipmap generation on textures created without it.
void create_probe_texture(rs::effect_runtime *runtime) {
    if (!config_is_set("Texture"))
        return;
    rs::device *device = runtime->get_device();
    // Width 4, height 4, one layer and three levels (4x4, 2x2, 1x1), created in the
    // shader_resource state.
    const rs::resource_desc desc(4, 4, 1, 3, rs::format::r8g8b8a8_unorm, 1, rs::memory_heap::gpu_only,
                                 rs::resource_usage::shader_resource | rs::resource_usage::copy_dest,
                                 rs::resource_flags::generate_mipmaps);
    auto *record = new probe_texture{};
    // The view covers levels 0 to UINT32_MAX, which means all of them, so generate_mipmaps on it
    // fills levels 1 and 2.
    if (!device->create_resource(desc, nullptr, rs::resource_usage::shader_resource, &record->texture) ||
        !device->create_resource_view(record->texture, rs::resource_usage::shader_resource,
                                      {rs::resource_view_type::texture_2d, rs::format::r8g8b8a8_unorm, 0, UINT32_MAX, 0, 1},
                                      &record->view)) {
        log_info("probe texture failed");
        // On failure no private data is set, so the destroy path finds nothing to free.
        delete record;
        return;
    }
    uint8_t pixels[4 * 4 * 4] = {};
    for (int i = 0; i < 16; ++i) {
        // i % 4 is the column, so texel 6 (row 1, column 2) gets red 128. Alpha is opaque, and
        // green and blue stay 0.
        pixels[i * 4] = uint8_t((i % 4) * 64);
        pixels[i * 4 + 3] = 255;
    }
    rs::command_list *cmd_list = runtime->get_command_queue()->get_immediate_command_list();
    // The texture was created in shader_resource, and the store warns when a barrier names the
    // wrong old state. So the state is switched to copy_dest around the upload and then switched
    // back.
    cmd_list->barrier(record->texture, rs::resource_usage::shader_resource, rs::resource_usage::copy_dest);
    // Row pitch 16 is 4 texels of 4 bytes, and slice pitch 64 is 4 such rows. Only level 0 is
    // written.
    device->update_texture_region({pixels, 16, 64}, record->texture, 0);
    cmd_list->barrier(record->texture, rs::resource_usage::copy_dest, rs::resource_usage::shader_resource);
    // Runs after the texture is back in shader_resource, and builds levels 1 and 2 from level 0.
    cmd_list->generate_mipmaps(record->view);
    // The heap record lives until destroy_probe_texture, which reads the same slot back.
    runtime->set_private_data(texture_id, reinterpret_cast<uint64_t>(record));
    log_info("probe texture " + std::to_string(record->texture.handle) + " view " + std::to_string(record->view.handle));
}

void destroy_probe_texture(rs::effect_runtime *runtime) {
    uint64_t value = 0;
    runtime->get_private_data(texture_id, &value);
    auto *record = reinterpret_cast<probe_texture *>(value);
    if (!record)
        return;
    // With PROBE.Leak set, the view and resource stay alive and remain counted as live objects of
    // the device. The view goes before its resource, because the store warns when a resource is
    // destroyed while it still has a view.
    if (!config_is_set("Leak")) {
        runtime->get_device()->destroy_resource_view(record->view);
        runtime->get_device()->destroy_resource(record->texture);
    }
    // Clearing the slot makes a second call a no-op.
    runtime->set_private_data(texture_id, 0);
    delete record;
}

void on_init_runtime(rs::effect_runtime *runtime) {
    // Read back and logged as 42 in on_destroy_runtime, which shows that private data lasts from
    // the init event to the destroy event.
    runtime->set_private_data(probe_id, 42);
    log_info("init_runtime");
    create_probe_texture(runtime);
}

void on_destroy_runtime(rs::effect_runtime *runtime) {
    uint64_t value = 0;
    runtime->get_private_data(probe_id, &value);
    log_info("destroy_runtime private=" + std::to_string(value));
    runtime->set_private_data(probe_id, 0);
    destroy_probe_texture(runtime);
}

void on_frame_tick(rs::effect_runtime *) { log_info("frame_tick"); }

void on_begin_effects(rs::effect_runtime *runtime, rs::command_list *cmd_list, rs::resource_view rtv, rs::resource_view) {
    // "target ok" needs both a command list and a non-zero render target view.
    log_info(std::string("begin_effects") + (cmd_list && rtv.handle ? " target ok" : " no target"));
    // A counter the tests can watch and save into presets.
    const rs::effect_uniform_variable counter = runtime->find_uniform_variable(probe_effect, "PROBE_COUNTER");
    // Only when probe.fx declares PROBE_COUNTER. The value then rises by one on each
    // begin_effects, so it counts the frames rendered.
    if (counter.handle) {
        int32_t value = 0;
        runtime->get_uniform_value_int(counter, &value, 1);
        ++value;
        runtime->set_uniform_value_int(counter, &value, 1);
    }
}

void on_finish_effects(rs::effect_runtime *, rs::command_list *, rs::resource_view, rs::resource_view) {
    log_info("finish_effects");
}

// Binds the probe texture (when there is one) to the effect's semantic and
// logs what the effect's texture variable is bound to before and after.
void bind_probe_texture(rs::effect_runtime *runtime) {
    uint64_t value = 0;
    runtime->get_private_data(texture_id, &value);
    const auto *record = reinterpret_cast<const probe_texture *>(value);
    const rs::effect_texture_variable variable = runtime->find_texture_variable(probe_effect, "ProbeTexture");
    if (!record || !variable.handle)
        return;
    rs::resource_view srv, srv_srgb;
    runtime->get_texture_binding(variable, &srv, &srv_srgb);
    // "own" means a non-null view other than the probe view. A null binding logs "other".
    log_info("binding before " + std::string(srv.handle && srv.handle != record->view.handle ? "own" : "other"));
    runtime->update_texture_bindings("PROBE_SEMANTIC", record->view, record->view);
    runtime->get_texture_binding(variable, &srv, &srv_srgb);
    // "probe" requires both the plain and the sRGB view to be the probe view.
    log_info("binding after " + std::string(srv == record->view && srv_srgb == record->view ? "probe" : "other"));
}

void on_reloaded_effects(rs::effect_runtime *runtime) {
    log_info("reloaded_effects");
    bind_probe_texture(runtime);
    // Each uniform of probe.fx is asked twice: first with a null buffer to learn the size of its
    // "source" annotation, then with a buffer of that size.
    runtime->enumerate_uniform_variables(probe_effect, [](rs::effect_runtime *rt, rs::effect_uniform_variable variable) {
        size_t size = 0;
        // A failed call that reports size 0 means the uniform has no such annotation.
        if (!rt->get_annotation_string_from_uniform_variable(variable, "source", nullptr, &size) && size == 0)
            return;
        std::string text(size, '\0');
        if (rt->get_annotation_string_from_uniform_variable(variable, "source", text.data(), &size))
            log_info("source annotation " + std::string(text.c_str()) + " length=" + std::to_string(size));
    });
    log_config("Value", 0);
    log_config("Value", 4);
    log_config("Value", 64);
    // Called with the runtime, whereas the reads above pass null.
    if (auto set = host_function<ReShadeSetConfigValue_fn>("ReShadeSetConfigValue"))
        set(host_module, runtime, "PROBE", "Written", "yes");
}

// The input the host reports while the overlay is open.
void on_overlay(rs::effect_runtime *runtime) {
    uint32_t x = 0, y = 0;
    int16_t wheel = 0;
    runtime->get_mouse_cursor_position(&x, &y, &wheel);
    // is_key_down results print as 1 or 0. The codes are the ones the log labels left, shift and
    // ctrl.
    log_info("overlay mouse=" + std::to_string(x) + "," + std::to_string(y) + " wheel=" + std::to_string(wheel) +
             " left=" + std::to_string(runtime->is_key_down(0x01)) + " shift=" + std::to_string(runtime->is_key_down(0x10)) +
             " ctrl=" + std::to_string(runtime->is_key_down(0x11)));
}
// With PROBE.SaveOnPreset=1, stores 99 into the counter and asks the host to
// save the preset, as plug-ins with automatic saving do.
void on_preset(rs::effect_runtime *runtime, const char *path) {
    log_info(std::string("preset ") + path);
    if (!config_is_set("SaveOnPreset"))
        return;
    const rs::effect_uniform_variable counter = runtime->find_uniform_variable(probe_effect, "PROBE_COUNTER");
    const int32_t value = 99;
    // The value is set before the save, so the saved preset holds 99 for PROBE_COUNTER.
    runtime->set_uniform_value_int(counter, &value, 1);
    runtime->save_current_preset();
}

bool on_open_overlay(rs::effect_runtime *, bool open, rs::input_source source) {
    log_info("open_overlay " + std::to_string(open) + " " + std::to_string(uint32_t(source)));
    // Always returns false, whether the overlay opens or closes.
    return false;
}

// Empty. Its address is the key that both the overlay registration and its removal use.
void settings_panel(rs::effect_runtime *) {}

struct registration {
    rs::addon_event event;
    void *callback;
};

// One table serves both registering and unregistering, so detach removes exactly the callbacks
// that attach added.
const registration registrations[] = {
    {rs::addon_event::init_device, reinterpret_cast<void *>(&on_init_device)},
    {rs::addon_event::destroy_device, reinterpret_cast<void *>(&on_destroy_device)},
    {rs::addon_event::init_effect_runtime, reinterpret_cast<void *>(&on_init_runtime)},
    {rs::addon_event::destroy_effect_runtime, reinterpret_cast<void *>(&on_destroy_runtime)},
    {rs::addon_event::frame_tick, reinterpret_cast<void *>(&on_frame_tick)},
    {rs::addon_event::reshade_begin_effects, reinterpret_cast<void *>(&on_begin_effects)},
    {rs::addon_event::reshade_finish_effects, reinterpret_cast<void *>(&on_finish_effects)},
    {rs::addon_event::reshade_reloaded_effects, reinterpret_cast<void *>(&on_reloaded_effects)},
    {rs::addon_event::reshade_overlay, reinterpret_cast<void *>(&on_overlay)},
    {rs::addon_event::reshade_set_current_preset_path, reinterpret_cast<void *>(&on_preset)},
    {rs::addon_event::reshade_open_overlay, reinterpret_cast<void *>(&on_open_overlay)},
};

// True only after a complete attach, so a detach that follows a failed attach skips all
// unregistering.
bool attached = false;

} // namespace

PROBE_EXPORT bool addon_entry_point(void *module, uint32_t reason) {
    if (reason == rs::process_attach) {
        host_module = module;
        auto register_addon = host_function<ReShadeRegisterAddon_fn>("ReShadeRegisterAddon");
        auto get_table = host_function<ReShadeGetImGuiFunctionTable_fn>("ReShadeGetImGuiFunctionTable");
        // A missing export or a refused call stops the attach before any event is registered.
        if (!register_addon || !register_addon(module, 18) || !get_table || !get_table(19040))
            return false;
        auto register_event = host_function<ReShadeRegisterEvent_fn>("ReShadeRegisterEvent");
        for (const registration &r : registrations)
            register_event(r.event, r.callback);
        host_function<ReShadeRegisterOverlay_fn>("ReShadeRegisterOverlay")(nullptr, &settings_panel);
        // Set last, after every registration has been made.
        attached = true;
    } else if (reason == rs::process_detach && attached) {
        // Windows follows a failed attach with a detach: nothing to undo then.
        attached = false;
        // Undoes the attach in reverse: overlay first, then events, then the add-on itself.
        host_function<ReShadeUnregisterOverlay_fn>("ReShadeUnregisterOverlay")(nullptr, &settings_panel);
        auto unregister_event = host_function<ReShadeUnregisterEvent_fn>("ReShadeUnregisterEvent");
        for (const registration &r : registrations)
            unregister_event(r.event, r.callback);
        host_function<ReShadeUnregisterAddon_fn>("ReShadeUnregisterAddon")(module);
    }
    // Returns true for detach and for any other reason.
    return true;
}

#if defined(_WIN32)
// The loader runs the same start-up and shut-down from DllMain.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return addon_entry_point(instance, reason) ? TRUE : FALSE;
}
#endif
