// A plug-in that breaks the host contract in exactly one way, for the
// simulator's catalogue of breaches. The build makes one module per breach:
// MISUSE_CASE names it (see misuse_catalogue_test.cpp for the list and the
// misuse line each must produce). Apart from its breach the module behaves:
// it registers, unregisters and cleans up like the real plug-ins, so the
// breach is the only misuse line of its run.
//
// Where each breach happens:
//   entry point      registration breaches
//   init runtime     device, command list and resource breaches
//   reloaded effects effect variable breaches (the second reload uses what
//                    the first one found)
//   begin effects    destroying the host's back buffer
//   frame tick       an exception from an event callback
//   overlay          a window left open
//   settings panel   an exception, an id left pushed
#include "addon_lifecycle.hpp"
#include "host/imgui_forwarders.hpp"
#include "host_exports.hpp"
#include "log.hpp"
#include "host/export.hpp"
#include "host/module_entry.hpp"

#include <stdexcept>
#include <string_view>

#ifndef MISUSE_CASE
#error "MISUSE_CASE names the breach this module commits"
#endif

extern "C" {
// The host's misuse lines quote this name, which is why the catalogue expects them to start with
// "Misuse <case>".
MODULE_EXPORT const char *NAME = "Misuse " MISUSE_CASE;
MODULE_EXPORT const char *DESCRIPTION = "Test module that breaches the host contract once.";
MODULE_EXPORT const char *AUTHOR = "Tarnwick";
}

namespace {

using namespace addon;

// The module breaches the contract on purpose, so it registers its handlers
// raw: the base's guarded registration would catch what a handler throws.
template <rs::addon_event Event, typename Callback>
void register_raw(Callback callback) {
    // The callback travels as an untyped pointer, so nothing checks that its signature fits the
    // event; each call below pairs an event with a handler written for it.
    register_event(Event, reinterpret_cast<void *>(callback));
}
template <rs::addon_event Event, typename Callback>
void unregister_raw(Callback callback) {
    // The host can only match the pointer given at registration. The unregister_another_* cases
    // pass a different function on purpose so that this match fails.
    unregister_event(Event, reinterpret_cast<void *>(callback));
}

// The breach is fixed at compile time, so each module has exactly one is() test that can ever be
// true and every other branch stays inert.
constexpr std::string_view breach = MISUSE_CASE;
constexpr const char *effect = "misuse.fx";
// A 16-byte key that only the leave_private_data_on_the_runtime case uses. Nothing in the module
// clears the value stored under it, and that is the breach.
constexpr uint8_t record_id[16] = {'M', 'I', 'S', 'U', 'S', 'E', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

bool is(std::string_view name) {
    return breach == name;
}

// Resources -----------------------------------------------------------------------

rs::resource make_texture(rs::device *device, uint32_t size, rs::format format, rs::memory_heap heap,
                          rs::resource_usage usage, rs::resource_usage state) {
    rs::resource texture;
    // Creates a square texture with one mip, one layer and one sample, and no initial data. The
    // initial state is passed apart from the usage so that individual cases can make the two
    // disagree.
    device->create_resource(rs::resource_desc(size, size, 1, 1, format, 1, heap, usage), nullptr, state, &texture);
    return texture;
}

// Runs once per runtime init. Each branch builds only what its breach needs and destroys what it
// made, so the breach is the only thing the host can report.
void resource_breach(rs::effect_runtime *runtime) {
    using enum rs::resource_usage;
    rs::device *device = runtime->get_device();
    rs::command_list *cmd_list = runtime->get_command_queue()->get_immediate_command_list();
    const rs::format rgba8 = rs::format::r8g8b8a8_unorm;
    const rs::memory_heap gpu = rs::memory_heap::gpu_only;
    uint8_t pixels[4 * 4 * 4] = {};
    // Row pitch 16 is 4 pixels of 4 bytes, and slice pitch 64 is 4 such rows, matching the 4 x 4
    // rgba8 textures below.
    const rs::subresource_data data{pixels, 16, 64};

    if (is("stale_resource")) {
        const rs::resource texture = make_texture(device, 4, rgba8, gpu, shader_resource, shader_resource);
        device->destroy_resource(texture);
        device->get_resource_desc(texture);
    } else if (is("never_issued_view")) {
        device->destroy_resource_view(rs::resource_view{424242});
    } else if (is("upload_without_copy_dest")) {
        // The initial state is copy_dest but the usage lacks it, so the upload trips the usage
        // rule rather than the state rule.
        const rs::resource texture = make_texture(device, 4, rgba8, gpu, shader_resource, copy_dest);
        device->update_texture_region(data, texture, 0);
        device->destroy_resource(texture);
    } else if (is("upload_in_shader_resource_state")) {
        // The opposite of the previous case: the usage allows copy_dest but the texture starts in
        // shader_resource, so only the state rule trips.
        const rs::resource texture = make_texture(device, 4, rgba8, gpu, shader_resource | copy_dest, shader_resource);
        device->update_texture_region(data, texture, 0);
        device->destroy_resource(texture);
    } else if (is("render_target_view_of_a_texture_without_it")) {
        const rs::resource texture = make_texture(device, 4, rgba8, gpu, shader_resource, shader_resource);
        rs::resource_view view;
        device->create_resource_view(texture, render_target, {rs::resource_view_type::texture_2d, rgba8, 0, 1, 0, 1}, &view);
        device->destroy_resource(texture);
    } else if (is("barrier_outside_the_usage")) {
        const rs::resource texture = make_texture(device, 4, rgba8, gpu, shader_resource | copy_dest, shader_resource);
        // The barrier starts from the true current state, so the only fault is the target state
        // render_target, which is not among the usages.
        cmd_list->barrier(texture, shader_resource, render_target);
        device->destroy_resource(texture);
    } else if (is("barrier_from_the_wrong_state")) {
        const rs::resource texture = make_texture(device, 4, rgba8, gpu, shader_resource | copy_dest, shader_resource);
        // The usage and the target state are both valid; the only fault is the claimed starting
        // state copy_dest, which is not the real one.
        cmd_list->barrier(texture, copy_dest, shader_resource);
        device->destroy_resource(texture);
    } else if (is("destroy_while_mapped")) {
        // The gpu_to_cpu heap lets the map succeed, so the fault reported is destroying a texture
        // that is still mapped.
        const rs::resource texture = make_texture(device, 4, rgba8, rs::memory_heap::gpu_to_cpu, copy_dest, copy_dest);
        rs::subresource_data mapped;
        device->map_texture_region(texture, 0, nullptr, rs::map_access::read_only, &mapped);
        device->destroy_resource(texture);
    } else if (is("map_twice") || is("unmap_what_is_not_mapped") || is("read_what_the_cpu_cannot_read")) {
        // Three cases share this setup. Only the unreadable-heap case picks gpu_only, which makes
        // its map the breach.
        const rs::memory_heap heap = is("read_what_the_cpu_cannot_read") ? gpu : rs::memory_heap::gpu_to_cpu;
        const rs::resource texture = make_texture(device, 4, rgba8, heap, copy_dest, copy_dest);
        rs::subresource_data mapped;
        // The unmap case never maps. An unmap only follows a map that reported success, so a
        // refused map produces no second line from unmapping.
        if (!is("unmap_what_is_not_mapped") && device->map_texture_region(texture, 0, nullptr, rs::map_access::read_only, &mapped)) {
            if (is("map_twice"))
                device->map_texture_region(texture, 0, nullptr, rs::map_access::read_only, &mapped);
            // In the map_twice case this single unmap follows the second map, and that second map
            // is the breach.
            device->unmap_texture_region(texture, 0);
        }
        if (is("unmap_what_is_not_mapped"))
            device->unmap_texture_region(texture, 0);
        device->destroy_resource(texture);
    } else if (is("copy_between_sizes") || is("copy_between_formats")) {
        const rs::resource source = make_texture(device, 4, rgba8, gpu, copy_source, copy_source);
        // The destination differs from the 4 x 4 rgba8 source in exactly one way, either size (2 x
        // 2) or format (r32_float), so each case reports one mismatch.
        const rs::resource dest = is("copy_between_sizes")
                                      ? make_texture(device, 2, rgba8, gpu, copy_dest, copy_dest)
                                      : make_texture(device, 4, rs::format::r32_float, gpu, copy_dest, copy_dest);
        cmd_list->copy_texture_region(source, 0, nullptr, dest, 0, nullptr);
        device->destroy_resource(source);
        device->destroy_resource(dest);
    } else if (is("copy_without_copy_source_usage")) {
        const rs::resource source = make_texture(device, 4, rgba8, gpu, shader_resource | copy_dest, copy_dest);
        const rs::resource dest = make_texture(device, 4, rgba8, gpu, copy_dest, copy_dest);
        // This barrier is legal, since the source is in copy_dest and its usage includes
        // shader_resource, which leaves the missing copy_source usage as the copy's only fault.
        cmd_list->barrier(source, copy_dest, shader_resource);
        cmd_list->copy_texture_region(source, 0, nullptr, dest, 0, nullptr);
        device->destroy_resource(source);
        device->destroy_resource(dest);
    } else if (is("leave_private_data_on_the_runtime")) {
        runtime->set_private_data(record_id, 1);
    }
}

// Effect variables -----------------------------------------------------------------

struct found_variables {
    // Handles found at the first effect load. By the second load they refer to variables and a
    // technique the runtime has replaced.
    rs::effect_uniform_variable counter;
    rs::effect_texture_variable texture;
    rs::effect_technique technique;
};
// These persist across reloads within one module run, which is how the second reload reaches
// handles from the first.
found_variables first_load;
int reloads = 0;

void effect_breach(rs::effect_runtime *runtime) {
    // Looks up the same three names each time. The effect file written by the catalogue scenario
    // declares all three.
    found_variables now{runtime->find_uniform_variable(effect, "MISUSE_COUNTER"),
                        runtime->find_texture_variable(effect, "MisuseTexture"),
                        runtime->find_technique(effect, "Misuse_Technique")};
    // The first load only records the handles. Every later load reaches the breach branches, and
    // the catalogue scenario loads effects exactly twice.
    if (++reloads == 1) {
        first_load = now;
        return;
    }
    int32_t value = 1;
    // The 2 x 2 upload size does not match MisuseTexture, which the scenario's effect declares as
    // 4 x 4.
    uint8_t pixels[2 * 2 * 4] = {};
    if (is("stale_uniform")) {
        runtime->set_uniform_value_int(first_load.counter, &value, 1);
    } else if (is("stale_annotation")) {
        size_t size = 0;
        runtime->get_annotation_string_from_uniform_variable(first_load.counter, "source", nullptr, &size);
    } else if (is("stale_texture_variable")) {
        rs::resource_view srv, srv_srgb;
        runtime->get_texture_binding(first_load.texture, &srv, &srv_srgb);
    } else if (is("stale_technique")) {
        runtime->get_technique_state(first_load.technique);
    } else if (is("technique_not_found")) {
        // The lookup fails, and the result is still used as though it named a technique.
        runtime->get_technique_state(runtime->find_technique(effect, "No_Such_Technique"));
    } else if (is("uniform_of_the_wrong_type")) {
        const float number = 1.0f;
        // Uses a fresh handle, so the only fault is the float write to a counter declared as an
        // int.
        runtime->set_uniform_value_float(now.counter, &number, 1);
    } else if (is("uniform_with_too_many_values")) {
        const int32_t values[2] = {1, 2};
        // Writes two values into a uniform that holds one.
        runtime->set_uniform_value_int(now.counter, values, 2);
    } else if (is("texture_upload_of_the_wrong_size")) {
        runtime->update_texture(now.texture, 2, 2, pixels);
    } else if (is("binding_to_a_never_issued_view")) {
        // Binds the semantic to a view number that no call ever issued.
        runtime->update_texture_bindings("MISUSE_SEMANTIC", rs::resource_view{777777}, rs::resource_view{});
    }
}

// Events -----------------------------------------------------------------------------

void on_init_runtime(rs::effect_runtime *runtime) {
    resource_breach(runtime);
}

void on_reloaded_effects(rs::effect_runtime *runtime) {
    effect_breach(runtime);
}

// Destroys the resource behind the host's own render target view, which the host must refuse.
void on_begin_effects(rs::effect_runtime *runtime, rs::command_list *, rs::resource_view rtv, rs::resource_view) {
    if (is("destroy_a_host_texture"))
        runtime->get_device()->destroy_resource(runtime->get_device()->get_resource_from_view(rtv));
}

void on_frame_tick(rs::effect_runtime *) {
    // The handler was registered raw, so this exception reaches the host's event dispatch.
    if (is("throw_from_an_event_callback"))
        throw std::runtime_error("frame tick failed");
}

// Never registered; it exists only to be passed to unregister as a callback the host does not
// know.
void on_frame_tick_elsewhere(rs::effect_runtime *) {}

void on_overlay(rs::effect_runtime *) {
    // Begin without a matching End leaves the toolkit's window stack unbalanced when the overlay
    // event returns.
    if (is("leave_a_window_open")) {
        ImGui::Begin("Misuse window");
        ImGui::TextUnformatted("never ended");
    }
}

void draw_settings(rs::effect_runtime *) {
    // The throw comes before any drawing, so the exception is the panel's only effect.
    if (is("throw_from_a_settings_panel"))
        throw std::runtime_error("panel failed");
    // Nothing pops this ID, so the panel returns with one push outstanding.
    if (is("leave_an_id_pushed"))
        ImGui::PushID("never popped");
    ImGui::TextUnformatted("settings");
}

// Like on_frame_tick_elsewhere, it is only ever handed to unregister.
void draw_settings_elsewhere(rs::effect_runtime *) {}

// Entry point ------------------------------------------------------------------------

bool attached = false;

bool attach(platform::module_handle module) {
    using enum rs::addon_event;
    // Registers a frame tick without binding to the host. Returning true keeps attached false, so
    // detach never runs for this case.
    if (is("register_without_being_an_addon")) {
        addon_module(module);
        register_raw<frame_tick>(on_frame_tick);
        return true;
    }
    // When binding fails, the entry point fails before anything is registered, and nothing is left
    // behind.
    if (!bind_to_host(module, 18, 19040))
        return false;
    if (is("register_as_an_addon_twice"))
        register_addon(module, 18);
    // Every case except the unbound one registers this full set. fail_with_registrations_left then
    // returns false with all of it still registered.
    register_overlay(nullptr, draw_settings);
    register_raw<init_effect_runtime>(on_init_runtime);
    register_raw<reshade_reloaded_effects>(on_reloaded_effects);
    register_raw<reshade_begin_effects>(on_begin_effects);
    register_raw<frame_tick>(on_frame_tick);
    register_raw<reshade_overlay>(on_overlay);
    if (is("register_a_callback_twice"))
        register_raw<frame_tick>(on_frame_tick);
    if (is("register_an_unknown_event"))
        register_event(rs::addon_event(999), reinterpret_cast<void *>(&on_frame_tick));
    if (is("fail_with_registrations_left"))
        return false;
    // attached is set only after a full attach, so a failed attach is never followed by detach.
    attached = true;
    return true;
}

// Undoes what attach registered. The two leave_* cases keep the frame tick, and
// leave_registrations_at_unload also skips unbinding, so its leftovers are found only at unload.
void detach() {
    using enum rs::addon_event;
    if (is("unregister_another_event_callback"))
        unregister_raw<frame_tick>(on_frame_tick_elsewhere);
    if (is("unregister_another_overlay_callback"))
        unregister_overlay(nullptr, draw_settings_elsewhere);
    unregister_overlay(nullptr, draw_settings);
    unregister_raw<init_effect_runtime>(on_init_runtime);
    unregister_raw<reshade_reloaded_effects>(on_reloaded_effects);
    unregister_raw<reshade_begin_effects>(on_begin_effects);
    if (!is("leave_a_registration_at_unregister") && !is("leave_registrations_at_unload"))
        unregister_raw<frame_tick>(on_frame_tick);
    unregister_raw<reshade_overlay>(on_overlay);
    if (!is("leave_registrations_at_unload"))
        unbind_from_host();
}

} // namespace

bool rs::addon_main(void *module, entry_reason reason) {
    // Attaches on process_attach. Any other reason returns true.
    if (reason == process_attach)
        return attach(module);
    if (reason == process_detach && attached) {   // nothing to undo after a failed attach
        attached = false;
        detach();
    }
    return true;
}
