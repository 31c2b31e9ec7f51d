// The script commands, in the order of the table below:
//   set-up       base-path, config, load, unload, refuse-addons, cut-long-text,
//                device, runtime, destroy-runtime, destroy-device
//   effects      effects, preset, save-preset, uniform, set-uniform, binding,
//                texture, technique, effects-state
//   frames       frame, overlay
//   inspection   log, calls, gpu-objects, resources, save-resource,
//                resource-floats, save-frame, screenshot, items, window
//   control      set, echo, try, run, expect-misuse
//   input        mouse, mouse-down, mouse-up, click, wheel, key, type, dock,
//                click-item, drag-item, mouse-item (the last five in
//                script_overlay_commands.cpp)
//   camera       camera-tools, scene (camera_tools_commands.cpp)
#include "script_runner.hpp"

#include "effect_declaration.hpp"
#include "image_file.hpp"
#include "script_arguments.hpp"
#include "script_tokenizer.hpp"

#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>

#include <fmt/format.h>

namespace hostsim {
namespace {

// Bounds the count one `frame N` command accepts, so a mistyped count fails at parsing instead of
// running for a very long time.
constexpr int max_frames_per_command = 100000;

// Concatenates words[first..] with the separator between them, and gives an empty string when
// first is at or past the end. For example, config's words {"sec", "key", "a", "b"} joined from 2
// give "a b", which restores a value the tokenizer split at spaces.
std::string join(const std::vector<std::string> &words, size_t first, const char *separator = " ") {
    std::string text;
    for (size_t i = first; i < words.size(); ++i)
        text += (i > first ? separator : "") + words[i];
    return text;
}

// The three 8-bit RGBA formats whose subresource bytes go to write_png as they are. save-resource
// and the screenshot's texture lookup refuse every other format.
bool is_rgba8(rs::format f) {
    return f == rs::format::r8g8b8a8_unorm || f == rs::format::r8g8b8a8_unorm_srgb || f == rs::format::r8g8b8a8_typeless;
}

// Formats whose bytes resource-floats reads four at a time as floats. Every other format is
// printed one byte per value.
bool is_float_format(rs::format f) {
    return f == rs::format::r32g32b32a32_float || f == rs::format::r32_float;
}

} // namespace

// Each entry is the name, the least and most argument words after the name, the usage text, and
// the handler. SIZE_MAX means no upper limit. execute takes the first entry whose name matches and
// checks the counts before calling, so a handler may index a[0] up to a[min_args - 1] without
// checking.
const script_runner::command script_runner::commands_[] = {
    {"base-path", 1, 1, "base-path DIR", &script_runner::cmd_base_path},
    {"config", 2, SIZE_MAX, "config SECTION KEY [VALUE]", &script_runner::cmd_config},
    {"load", 1, 1, "load PATH", &script_runner::cmd_load},
    {"unload", 1, 1, "unload NAME", &script_runner::cmd_unload},
    {"refuse-addons", 1, 1, "refuse-addons on|off", &script_runner::cmd_refuse_addons},
    {"cut-long-text", 1, 1, "cut-long-text on|off", &script_runner::cmd_cut_long_text},
    {"device", 0, 0, "device", &script_runner::cmd_device},
    {"runtime", 0, 0, "runtime", &script_runner::cmd_runtime},
    {"destroy-runtime", 0, 0, "destroy-runtime", &script_runner::cmd_destroy_runtime},
    {"destroy-device", 0, 0, "destroy-device", &script_runner::cmd_destroy_device},
    {"effects", 1, SIZE_MAX, "effects FILE...", &script_runner::cmd_effects},
    {"preset", 1, 1, "preset FILE", &script_runner::cmd_preset},
    {"save-preset", 0, 0, "save-preset", &script_runner::cmd_save_preset},
    {"frame", 0, 1, "frame [N]", &script_runner::cmd_frame},
    {"overlay", 1, 1, "overlay open|close", &script_runner::cmd_overlay},
    {"uniform", 2, 2, "uniform EFFECT NAME", &script_runner::cmd_uniform},
    {"set-uniform", 3, SIZE_MAX, "set-uniform EFFECT NAME V...", &script_runner::cmd_set_uniform},
    {"binding", 1, 1, "binding SEMANTIC", &script_runner::cmd_binding},
    {"texture", 2, 2, "texture EFFECT NAME", &script_runner::cmd_texture},
    {"technique", 3, 3, "technique EFFECT NAME on|off", &script_runner::cmd_technique},
    {"effects-state", 1, 1, "effects-state on|off", &script_runner::cmd_effects_state},
    {"log", 0, 1, "log [modules]", &script_runner::cmd_log},
    {"calls", 0, 0, "calls", &script_runner::cmd_calls},
    {"gpu-objects", 0, 0, "gpu-objects", &script_runner::cmd_gpu_objects},
    {"resources", 0, 0, "resources", &script_runner::cmd_resources},
    {"save-resource", 3, 3, "save-resource HANDLE LEVEL FILE", &script_runner::cmd_save_resource},
    {"resource-floats", 2, 3, "resource-floats HANDLE LEVEL [COUNT]", &script_runner::cmd_resource_floats},
    {"save-frame", 1, 1, "save-frame FILE", &script_runner::cmd_save_frame},
    {"screenshot", 1, 1, "screenshot FILE", &script_runner::cmd_screenshot},
    {"set", 2, 2, "set VAR VALUE", &script_runner::cmd_set},
    {"echo", 0, SIZE_MAX, "echo TEXT...", &script_runner::cmd_echo},
    {"try", 1, SIZE_MAX, "try COMMAND...", &script_runner::cmd_try},
    {"run", 1, 1, "run FILE", &script_runner::cmd_run},
    {"expect-misuse", 1, 1, "expect-misuse COUNT", &script_runner::cmd_expect_misuse},
    {"mouse", 2, 2, "mouse X Y", &script_runner::cmd_mouse},
    {"mouse-down", 1, 1, "mouse-down left|right", &script_runner::cmd_mouse_down},
    {"mouse-up", 1, 1, "mouse-up left|right", &script_runner::cmd_mouse_up},
    {"click", 2, 3, "click X Y [left|right]", &script_runner::cmd_click},
    {"wheel", 1, 1, "wheel DELTA", &script_runner::cmd_wheel},
    {"key", 2, 2, "key shift|ctrl|enter|escape|tab down|up", &script_runner::cmd_key},
    {"type", 1, SIZE_MAX, "type TEXT", &script_runner::cmd_type},
    {"dock", 1, 1, "dock on|off", &script_runner::cmd_dock},
    {"click-item", 1, 2, "click-item ITEM [left|right]", &script_runner::cmd_click_item},
    {"drag-item", 3, 4, "drag-item ITEM DX DY [FRAMES]", &script_runner::cmd_drag_item},
    {"mouse-item", 3, 3, "mouse-item ITEM FX FY", &script_runner::cmd_mouse_item},
    {"items", 0, 0, "items", &script_runner::cmd_items},
    {"submitted-items", 0, 0, "submitted-items", &script_runner::cmd_submitted_items},
    {"window", 1, 1, "window TITLE", &script_runner::cmd_window},
    {"camera-tools", 1, SIZE_MAX, "camera-tools SUBCOMMAND ... (see host/README.md)", &script_runner::cmd_camera_tools},
    {"scene", 1, SIZE_MAX, "scene on|off | scene lens FOCUS PNG PFM disk RADIUS COUNT|points X Y...", &script_runner::cmd_scene},
};

// Both references are kept, not copied, so the simulator and the stream must outlive the runner.
script_runner::script_runner(simulator &host, std::ostream &out) : host_(host), out_(out) {}

// Returns 0 when every line ran and 1 otherwise. The failure is reported once, as the outermost
// script's line number and the error; failures inside `run` files arrive already prefixed with
// their file and line.
int script_runner::run(std::istream &in) {
    std::string error;
    const int failed_line = run_lines(in, error);
    if (failed_line != 0)
        out_ << "line " << failed_line << ": " << error << '\n';
    out_.flush();
    return failed_line != 0 ? 1 : 0;
}

// Returns the 1-based number of the first failing line, or 0 at end of input.
int script_runner::run_lines(std::istream &in, std::string &error) {
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        // Tokenizing line by line with the current variables makes a `set` take effect from the
        // next line on.
        const tokenized_line tokens = tokenize_script_line(line, variables_);
        error = tokens.error;
        // A tokenizer error stops the line before execution. A line that yields no words runs
        // nothing and is not a failure.
        if (error.empty() && !tokens.words.empty())
            execute(tokens.words, error);
        // Misuse reports are drained after every line, the failing one included, so they print
        // next to the command that caused them and before the final error.
        for (const std::string &misuse : host_.log.take_misuse())
            out_ << misuse << '\n';
        if (!error.empty())
            return line_number;
    }
    return 0;
}

// words must hold at least the command name: run_lines skips empty lines, and try's table entry
// demands one word. Returns the handler's result, with error set on failure.
bool script_runner::execute(const std::vector<std::string> &words, std::string &error) {
    for (const command &c : commands_) {
        if (words[0] != c.name)
            continue;
        const size_t count = words.size() - 1;
        // A wrong count reports the table's usage text rather than calling the handler. For
        // example, `frame 1 2` gives 2 > max 1, which reports "usage: frame [N]".
        if (count < c.min_args || count > c.max_args) {
            error = fmt::format("usage: {}", c.usage);
            return false;
        }
        const args arguments(words.begin() + 1, words.end());
        // An exception from a handler becomes an ordinary failure naming the command, so under
        // `try` it is printed and the script goes on.
        try {
            return (this->*c.run)(arguments, error);
        } catch (const std::exception &e) {
            error = fmt::format("{} failed: {}", c.name, e.what());
            return false;
        }
    }
    error = "unknown command \"" + words[0] + "\"";
    return false;
}

// Commands that need a runtime call this first; on null, error already holds the message to
// return.
sim_effect_runtime *script_runner::need_runtime(std::string &error) {
    sim_effect_runtime *runtime = host_.current_runtime();
    if (!runtime)
        error = "no effect runtime (use the runtime command first)";
    return runtime;
}

// The newest device, or null with error set.
sim_device *script_runner::need_device(std::string &error) {
    sim_device *device = host_.newest_device();
    if (!device)
        error = "no device (use the device command first)";
    return device;
}

// Set-up ------------------------------------------------------------------------

bool script_runner::cmd_base_path(const args &a, std::string &error) {
    return host_.set_base_path(a[0], &error);
}

// With three or more words, everything after the key is the value, spaces included. With two words
// it only prints `section.key=value` or `section.key absent`, so it never fails.
bool script_runner::cmd_config(const args &a, std::string &) {
    if (a.size() >= 3) {
        host_.set_config_value(a[0], a[1], join(a, 2));
        return true;
    }
    const std::optional<std::string> value = host_.config_value(a[0], a[1]);
    if (value)
        out_ << a[0] << '.' << a[1] << '=' << *value << '\n';
    else
        out_ << a[0] << '.' << a[1] << " absent\n";
    return true;
}

bool script_runner::cmd_load(const args &a, std::string &error) {
    // A module that does not load ends the script with the loader's reason
    // (under try, the script goes on).
    const loaded_addon *addon = host_.addons.load(a[0], &error);
    if (!addon)
        return false;
    out_ << "loaded " << addon->name << '\n';
    return true;
}

bool script_runner::cmd_unload(const args &a, std::string &error) {
    // Looks the add-on up by the name it reported when loaded, not by its path.
    loaded_addon *addon = host_.addons.find_by_name(a[0]);
    if (!addon) {
        error = "no loaded add-on named \"" + a[0] + "\"";
        return false;
    }
    // Unloading now would strand the add-on's records (and its memory) on
    // objects that outlive its code; the host unloads add-ons only after
    // their runtimes and devices are gone.
    const std::vector<std::string> records = host_.records_owned_by(addon->name);
    if (!records.empty()) {
        // Lists every record that blocks the unload, comma-separated, so a script shows all of
        // them at once.
        error = fmt::format("{} still owns {}; destroy its runtimes and devices before unloading it", addon->name,
                            join(records, 0, ", "));
        return false;
    }
    host_.addons.unload(addon);
    return true;
}

bool script_runner::cmd_refuse_addons(const args &a, std::string &error) {
    // parse_on_off writes the host flag directly and leaves it unchanged on a word other than on
    // or off.
    return parse_on_off(a[0], host_.refuse_addons, error);
}

bool script_runner::cmd_cut_long_text(const args &a, std::string &error) {
    return parse_on_off(a[0], host_.cut_long_text, error);
}

bool script_runner::cmd_device(const args &, std::string &) {
    // Never fails; each call adds another device, and later commands use the newest one.
    host_.create_device();
    return true;
}

bool script_runner::cmd_runtime(const args &, std::string &error) {
    sim_device *device = need_device(error);
    if (!device)
        return false;
    // The runtime is made on the newest device, which becomes the one need_runtime returns.
    host_.create_runtime(*device);
    return true;
}

bool script_runner::cmd_destroy_runtime(const args &, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    // Only the current runtime is destroyed; without one this fails with need_runtime's message.
    if (runtime)
        host_.destroy_runtime(*runtime);
    return runtime != nullptr;
}

bool script_runner::cmd_destroy_device(const args &, std::string &error) {
    sim_device *device = need_device(error);
    if (device)
        host_.destroy_device(*device);
    return device != nullptr;
}

// Effects and presets -------------------------------------------------------------

bool script_runner::cmd_effects(const args &a, std::string &error) {
    // All the named files go to load_effects in one call.
    sim_effect_runtime *runtime = need_runtime(error);
    if (!runtime)
        return false;
    if (!host_.load_effects(*runtime, a, &error)) {
        host_.log.error(error);   // the runtime keeps its previous effects
        return false;
    }
    return true;
}

bool script_runner::cmd_preset(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    // Fails only when there is no runtime; the preset file is passed on as given.
    if (runtime)
        host_.set_preset(*runtime, a[0]);
    return runtime != nullptr;
}

bool script_runner::cmd_save_preset(const args &, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    // Short-circuits: save_preset is not called without a runtime, and it sets error itself on
    // failure.
    return runtime && runtime->save_preset(&error);
}

// A missing effect or uniform prints "NAME missing" and succeeds, so scripts can assert absence.
// set-uniform instead treats the same case as an error.
bool script_runner::cmd_uniform(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    if (!runtime)
        return false;
    effect_instance *effect = runtime->find_effect(a[0]);
    const uniform_instance *uniform = effect ? effect->find_uniform(a[1]) : nullptr;
    if (uniform)
        out_ << a[1] << '=' << format_uniform_values(*uniform) << '\n';
    else
        out_ << a[1] << " missing\n";
    return true;
}

bool script_runner::cmd_set_uniform(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    if (!runtime)
        return false;
    effect_instance *effect = runtime->find_effect(a[0]);
    uniform_instance *uniform = effect ? effect->find_uniform(a[1]) : nullptr;
    if (!uniform) {
        error = fmt::format("no uniform {} in effect {}", a[1], a[0]);
        return false;
    }
    std::vector<double> values;
    // The value words are rejoined and parsed against the uniform's declaration into a separate
    // vector. A bad value therefore leaves the old values untouched.
    if (!parse_uniform_values(uniform->declaration, join(a, 2), values, error))
        return false;
    uniform->values = std::move(values);
    return true;
}

bool script_runner::cmd_binding(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    if (runtime)
        out_ << a[0] << '=' << runtime->binding(a[0]) << '\n';
    return runtime != nullptr;
}

// Like uniform: a missing effect or texture prints "NAME missing" and succeeds; otherwise prints
// the resource and view handles.
bool script_runner::cmd_texture(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    if (!runtime)
        return false;
    effect_instance *effect = runtime->find_effect(a[0]);
    const texture_instance *texture = effect ? effect->find_texture(a[1]) : nullptr;
    if (texture)
        out_ << fmt::format("{} resource={} view={}\n", a[1], texture->resource, texture->view);
    else
        out_ << a[1] << " missing\n";
    return true;
}

bool script_runner::cmd_technique(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    if (!runtime)
        return false;
    effect_instance *effect = runtime->find_effect(a[0]);
    technique_instance *technique = effect ? effect->find_technique(a[1]) : nullptr;
    if (!technique) {
        error = fmt::format("no technique {} in effect {}", a[1], a[0]);
        return false;
    }
    // enabled is written through parse_on_off, so a word other than on or off fails and leaves the
    // technique as it was.
    return parse_on_off(a[2], technique->enabled, error);
}

bool script_runner::cmd_effects_state(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    // The initial true is never applied: on a missing runtime or a bad word the function returns
    // before set_effects_enabled.
    bool enabled = true;
    if (!runtime || !parse_on_off(a[0], enabled, error))
        return false;
    runtime->set_effects_enabled(enabled);
    return true;
}

// Frames and overlay ----------------------------------------------------------------

bool script_runner::cmd_frame(const args &a, std::string &error) {
    int frames = 1;
    // The count is checked before the runtime, so `frame 0` reports the count range even when no
    // runtime exists. The accepted range is 1 to max_frames_per_command.
    if (!a.empty() && !parse_number(a[0], 1, max_frames_per_command, frames, "frame count", error))
        return false;
    if (!need_runtime(error))   // a frame without a runtime would raise nothing
        return false;
    for (int i = 0; i < frames; ++i)
        host_.run_frame();
    return true;
}

bool script_runner::cmd_overlay(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    if (!runtime)
        return false;
    if (a[0] != "open" && a[0] != "close") {
        error = "expected open or close, not \"" + a[0] + "\"";
        return false;
    }
    // The runtime must exist even to close the overlay; only open and close are accepted.
    host_.set_overlay_open(*runtime, a[0] == "open");
    return true;
}

// Inspection ----------------------------------------------------------------------

bool script_runner::cmd_log(const args &a, std::string &error) {
    const bool with_modules = !a.empty();
    if (with_modules && a[0] != "modules") {
        error = "expected modules, not \"" + a[0] + "\"";
        return false;
    }
    // take_log drains the log, so each line prints once. Each line is `level|text`, or
    // `level|module|text` with `log modules`.
    for (const log_line &line : host_.log.take_log()) {
        out_ << log_level_name(line.level) << '|';
        if (with_modules)
            out_ << line.module << '|';
        out_ << line.text << '\n';
    }
    return true;
}

bool script_runner::cmd_calls(const args &, std::string &) {
    // Drains the call trace, so a second `calls` prints only calls made since the first.
    for (const trace_line &line : host_.log.take_trace())
        out_ << line.text << '\n';
    return true;
}

bool script_runner::cmd_gpu_objects(const args &, std::string &) {
    // Totals of live resources and views, on one line.
    out_ << "resources=" << host_.live_resources() << " views=" << host_.live_views() << '\n';
    return true;
}

bool script_runner::cmd_resources(const args &, std::string &) {
    // Every device in turn, its resources first and then its views, in the store's iteration
    // order.
    for (const auto &device : host_.devices()) {
        for (const auto &[handle, resource] : device->store.resources())
            out_ << device->store.describe_resource(handle) << '\n';
        for (const auto &[handle, view] : device->store.views())
            out_ << device->store.describe_view(handle) << '\n';
    }
    return true;
}

bool script_runner::cmd_save_resource(const args &a, std::string &error) {
    uint64_t handle = 0;
    uint32_t level = 0;
    // Handle 0 is rejected by the parser; the level is capped at 15 here and then by the
    // resource's own level count below.
    if (!parse_number(a[0], uint64_t(1), UINT64_MAX, handle, "resource handle", error) ||
        !parse_number(a[1], uint32_t(0), uint32_t(15), level, "level", error))
        return false;
    sim_device *device = host_.device_owning(handle);
    const stored_resource *r = device ? device->store.find_resource(handle) : nullptr;
    // A handle no device owns and a level past the resource's levels share one message.
    if (!r || level >= r->desc.texture.levels) {
        error = fmt::format("no resource {} with level {}", handle, level);
        return false;
    }
    if (!is_rgba8(r->desc.texture.format)) {
        error = fmt::format("resource {} is {}, not rgba8", handle, format_name(r->desc.texture.format));
        return false;
    }
    // The level's own width and height are used, so a mip level writes its smaller image.
    if (!write_png(a[2], r->subresources[level].data(), r->width_of(level), r->height_of(level))) {
        error = "cannot write " + a[2];
        return false;
    }
    return true;
}

bool script_runner::cmd_resource_floats(const args &a, std::string &error) {
    uint64_t handle = 0;
    uint32_t level = 0;
    // Prints 16 values unless a count from 1 to 2^26 is given.
    size_t count = 16;
    if (!parse_number(a[0], uint64_t(1), UINT64_MAX, handle, "resource handle", error) ||
        !parse_number(a[1], uint32_t(0), uint32_t(15), level, "level", error) ||
        (a.size() > 2 && !parse_number(a[2], size_t(1), size_t(1) << 26, count, "count", error)))
        return false;
    sim_device *device = host_.device_owning(handle);
    const stored_resource *r = device ? device->store.find_resource(handle) : nullptr;
    if (!r || level >= r->desc.texture.levels) {
        error = fmt::format("no resource {} with level {}", handle, level);
        return false;
    }
    const std::vector<uint8_t> &bytes = r->subresources[level];
    std::string line;
    if (is_float_format(r->desc.texture.format)) {
        // Capping at bytes.size() / 4 keeps reads inside the level, and a trailing partial float
        // is skipped. For example, 10 bytes with count 16 print 2 floats.
        for (size_t i = 0; i < std::min(count, bytes.size() / 4); ++i) {
            float value = 0;
            std::memcpy(&value, bytes.data() + i * 4, 4);
            line += fmt::format("{}{}", i ? " " : "", value);
        }
    } else {
        // Non-float formats print raw bytes as integers, capped at the level's byte count.
        for (size_t i = 0; i < std::min(count, bytes.size()); ++i)
            line += fmt::format("{}{}", i ? " " : "", bytes[i]);
    }
    // Always succeeds once the resource is found, printing an empty line for an empty level.
    out_ << line << '\n';
    return true;
}

bool script_runner::cmd_save_frame(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    if (!runtime)
        return false;
    // Level 0 of the back buffer is written exactly as stored, with the desc's width and height
    // and without the overlay, unlike screenshot.
    const stored_resource *r = runtime->device().store.find_resource(runtime->back_buffer());
    if (!r || !write_png(a[0], r->subresources[0].data(), r->desc.texture.width, r->desc.texture.height)) {
        error = "cannot write " + a[0];
        return false;
    }
    return true;
}

bool script_runner::cmd_screenshot(const args &a, std::string &error) {
    sim_effect_runtime *runtime = need_runtime(error);
    if (!runtime)
        return false;
    const stored_resource *r = runtime->device().store.find_resource(runtime->back_buffer());
    if (!r)
        return false;
    // Works on a copy, so drawing the overlay never changes the stored back buffer that later
    // frames and save-frame read.
    std::vector<uint8_t> picture = r->subresources[0];
    const int width = int(r->desc.texture.width), height = int(r->desc.texture.height);
    // The toolkit samples plug-in textures by the view handle it was given.
    const texture_lookup lookup = [this](uint64_t view_handle, texture_pixels &out) {
        // Resolves the view handle to its owning device, the view, and then the viewed resource.
        // Only rgba8 textures are sampled, at the view's first level.
        sim_device *device = host_.device_owning(view_handle);
        const stored_view *view = device ? device->store.find_view(view_handle) : nullptr;
        const stored_resource *texture = view ? device->store.find_resource(view->resource) : nullptr;
        if (!texture || !is_rgba8(texture->desc.texture.format))
            return false;
        const uint32_t level = view->desc.texture.first_level;
        out = {texture->subresources[level].data(), int(texture->width_of(level)), int(texture->height_of(level))};
        return true;
    };
    // A closed overlay draws nothing; its last frame must not linger.
    if (runtime->overlay_open)
        host_.overlay_instance().render_over(picture.data(), width, height, lookup);
    if (!write_png(a[0], picture.data(), uint32_t(width), uint32_t(height))) {
        error = "cannot write " + a[0];
        return false;
    }
    return true;
}

bool script_runner::cmd_items(const args &, std::string &) {
    // One line per item: label, path, x, y, w, h.
    for (const item_rect &item : host_.overlay_instance().items())
        out_ << fmt::format("{} {} {} {} {} {}\n", item.label, item.path, item.x, item.y, item.w, item.h);
    return true;
}

bool script_runner::cmd_submitted_items(const args &, std::string &) {
    // Prints the overlay's submitted item count on one line.
    out_ << "submitted-items=" << host_.overlay_instance().submitted_item_count() << '\n';
    return true;
}

bool script_runner::cmd_window(const args &a, std::string &) {
    // Prints the window's x, y, w and h, or "TITLE absent" when no window has that title.
    if (const std::optional<item_rect> window = host_.overlay_instance().window_rect(a[0]))
        out_ << fmt::format("{} {} {} {} {}\n", a[0], window->x, window->y, window->w, window->h);
    else
        out_ << a[0] << " absent\n";
    return true;
}

// Script control ------------------------------------------------------------------

bool script_runner::cmd_set(const args &a, std::string &) {
    // Overwrites any earlier value. The current line was already tokenized, so the new value
    // applies from the next line on, including in files started by `run`.
    variables_[a[0]] = a[1];
    return true;
}

bool script_runner::cmd_echo(const args &a, std::string &) {
    // Words are rejoined with single spaces, so runs of spaces in the original line collapse; with
    // no words it prints an empty line.
    out_ << join(a, 0) << '\n';
    return true;
}

bool script_runner::cmd_run(const args &a, std::string &error) {
    // Runs another script file with the same variables, so scenarios can be
    // shared (the demo runs one file per plug-in).
    if (++run_depth_ > max_run_depth) {
        // The depth is raised before the check and lowered on every exit, so sibling `run`s at the
        // same level each get the full nesting allowance.
        --run_depth_;
        error = "run nested too deeply";
        return false;
    }
    std::ifstream file(a[0]);
    std::string inner_error;
    int failed_line = 0;
    // A file that cannot be opened reports without a line number. An inner failure is prefixed
    // with the file name and its line, and the outer run_lines then adds the line of this `run`.
    if (!file)
        inner_error = "cannot open " + a[0];
    else
        failed_line = run_lines(file, inner_error);
    --run_depth_;
    if (!inner_error.empty()) {
        error = failed_line != 0 ? fmt::format("{} line {}: {}", a[0], failed_line, inner_error) : inner_error;
        return false;
    }
    return true;
}

bool script_runner::cmd_expect_misuse(const args &a, std::string &error) {
    // For tests of the misuse channel itself: the run succeeds when exactly
    // this many breaches were reported, from start to shutdown.
    size_t count = 0;
    // Accepts 0 to 2^20 and only records the count, so a later expect-misuse replaces an earlier
    // one.
    if (!parse_number(a[0], size_t(0), size_t(1) << 20, count, "misuse count", error))
        return false;
    expected_misuse_ = count;
    return true;
}

bool script_runner::cmd_try(const args &a, std::string &) {
    // Runs a command that is expected to fail without ending the script.
    std::string reason;
    // The inner command's failure is printed as "failed: reason" and try itself succeeds. A
    // success prints nothing, and a wrong argument count reports the inner command's usage.
    if (!execute(a, reason))
        out_ << "failed: " << reason << '\n';
    return true;
}

// Input ---------------------------------------------------------------------------

bool script_runner::cmd_mouse(const args &a, std::string &error) {
    float x = 0, y = 0;
    // The range check rejects non-numbers and extreme values; coordinates are stored for the next
    // frame, and no frame runs here.
    if (!parse_number(a[0], -1e6f, 1e6f, x, "X", error) || !parse_number(a[1], -1e6f, 1e6f, y, "Y", error))
        return false;
    host_.input.state.mouse_x = x;
    host_.input.state.mouse_y = y;
    return true;
}

bool script_runner::cmd_mouse_down(const args &a, std::string &error) {
    int button = 0;
    if (!parse_button(a[0], button, error))
        return false;
    // parse_button maps left to 0 and right to 1; the button stays down until mouse-up.
    host_.input.state.mouse_down[button] = true;
    return true;
}

bool script_runner::cmd_mouse_up(const args &a, std::string &error) {
    int button = 0;
    if (!parse_button(a[0], button, error))
        return false;
    host_.input.state.mouse_down[button] = false;
    return true;
}

// Runs two frames, and leaves the pointer at (x, y) with the button up.
bool script_runner::click_at(float x, float y, int button, std::string &) {
    // Press in one frame and release in the next, as a real click arrives.
    host_.input.state.mouse_x = x;
    host_.input.state.mouse_y = y;
    host_.input.state.mouse_down[button] = true;
    host_.run_frame();
    host_.input.state.mouse_down[button] = false;
    host_.run_frame();
    return true;
}

bool script_runner::cmd_click(const args &a, std::string &error) {
    float x = 0, y = 0;
    int button = 0;
    // The button defaults to left (0) when the third word is absent.
    if (!parse_number(a[0], -1e6f, 1e6f, x, "X", error) || !parse_number(a[1], -1e6f, 1e6f, y, "Y", error) ||
        (a.size() > 2 && !parse_button(a[2], button, error)))
        return false;
    return click_at(x, y, button, error);
}

bool script_runner::cmd_wheel(const args &a, std::string &error) {
    int delta = 0;
    // Accepts the int16 range, for example -120 or 120. The value is stored as a float for the
    // next frame, and no frame runs here.
    if (!parse_number(a[0], int(INT16_MIN), int(INT16_MAX), delta, "wheel delta", error))
        return false;
    host_.input.state.wheel = float(delta);
    return true;
}

} // namespace hostsim
