// Drawing the grading window, per frame, against the toolkit's own demo
// window drawn by the same toolkit in the same frames:
//
//   grading_window_frame   one toolkit frame in which the built KelvaneAddon
//                          module draws its window (every section open and
//                          on screen) through its overlay event, and the
//                          toolkit's demo window ("Dear ImGui Demo", its
//                          top-level sections open, as tall) is drawn after it
//
//   curve_drag_frame       one frame of dragging a node of the master curve
//                          with the window drawn: the toolkit frame in which
//                          the editor moves the node and re-solves the curve,
//                          then the begin-effects event that pushes the
//                          nodes, bakes the lookup texture and uploads it;
//                          against the same frames with the button up
//
// Counters per frame: window_us and demo_us (drawing time of each),
// ratio_to_demo (window / demo; goal at most 1.0) and allocations (heap
// allocations made while the plug-in draws; goal 0); for the drag,
// drag_frame_us, still_frame_us, ratio_to_still and allocations (in the
// plug-in's drawing and begin-effects; goal 0). The toolkit allocates
// through its own allocator (malloc), so only the plug-in's operator new
// calls (and the fake host's, which makes none once its buffers exist) are
// counted.
//
// This program is the host: it exports the host functions the plug-in looks
// up, hands out the simulator's toolkit table, loads the module and raises
// its events on a fake device and runtime with the companion effect.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "counting_new.hpp"

#include "fake_host.hpp"
#include "font_size_stack.hpp"
#include "host/export.hpp"
#include "host/host_api.hpp"
#include "host/module_entry.hpp"
#include "item_recorder.hpp"
#include "os.hpp"
#include "overlay.hpp"
#include "overlay_fonts.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace {


// Event callbacks and the settings panel the module registered.
std::array<void *, 128> event_callbacks{};

} // namespace


extern "C" {
MODULE_EXPORT bool ReShadeRegisterAddon(rs::module_handle, uint32_t) { return true; }
MODULE_EXPORT void ReShadeUnregisterAddon(rs::module_handle) {}
MODULE_EXPORT void ReShadeRegisterEvent(rs::addon_event event, void *callback) {
    if (size_t(event) < event_callbacks.size())
        event_callbacks[size_t(event)] = callback;
}
MODULE_EXPORT void ReShadeUnregisterEvent(rs::addon_event event, void *) {
    if (size_t(event) < event_callbacks.size())
        event_callbacks[size_t(event)] = nullptr;
}
MODULE_EXPORT void ReShadeRegisterOverlay(const char *, rs::overlay_callback) {}
MODULE_EXPORT void ReShadeUnregisterOverlay(const char *, rs::overlay_callback) {}
MODULE_EXPORT const void *ReShadeGetImGuiFunctionTable(uint32_t version) { return hostsim::toolkit_function_table(version); }
MODULE_EXPORT void ReShadeLogMessage(rs::module_handle, int, const char *) {}
MODULE_EXPORT bool ReShadeGetConfigValue(rs::module_handle, rs::effect_runtime *, const char *, const char *, char *,
                                           size_t *size) {
    if (size)
        *size = 0;
    return false;
}
MODULE_EXPORT void ReShadeSetConfigValue(rs::module_handle, rs::effect_runtime *, const char *, const char *, const char *) {}
}

namespace {

using clock_type = std::chrono::steady_clock;

// Tall enough for every section of both windows to be on screen.
constexpr float display_width = 1280.0f, display_height = 4000.0f;

template <typename Callback>
Callback callback_of(rs::addon_event event) {
    void *callback = event_callbacks[size_t(event)];
    if (callback == nullptr)
        throw std::runtime_error("the module registered no callback for an event it needs");
    return reinterpret_cast<Callback>(callback);
}

// The built module loaded into this process, on a device and a runtime with
// the whole companion effect, the overlay open.
class loaded_plugin {
public:
    loaded_plugin() {
        std::string error;
        module_ = hostsim::os::open_module(KELVANE_MODULE_PATH, &error);
        if (module_ == nullptr)
            throw std::runtime_error("cannot load the module: " + error);
        if (!hostsim::os::loader_runs_entry_points()) {
            auto entry = reinterpret_cast<addon_entry_point_fn>(hostsim::os::find_symbol(module_, "addon_entry_point"));
            if (entry == nullptr || !entry(module_, rs::process_attach))
                throw std::runtime_error("the module refused to start");
        }
        effect_.declare_companion_effect();
        effect_.declare_technique("Tarnwick_KelvanePlus");
        effect_.declare_technique("Tarnwick_KelvanePlusHistogram");
        callback_of<rs::on_device_event>(rs::addon_event::init_device)(&device_);
        callback_of<rs::on_runtime_event>(rs::addon_event::init_effect_runtime)(&effect_);
        callback_of<rs::on_runtime_event>(rs::addon_event::reshade_reloaded_effects)(&effect_);
        callback_of<rs::on_open_overlay_event>(rs::addon_event::reshade_open_overlay)(&effect_, true, rs::input_source::keyboard);
        draw_overlay_ = callback_of<rs::on_runtime_event>(rs::addon_event::reshade_overlay);
        begin_effects_ = callback_of<begin_effects_callback>(rs::addon_event::reshade_begin_effects);
    }
    ~loaded_plugin() {
        callback_of<rs::on_runtime_event>(rs::addon_event::destroy_effect_runtime)(&effect_);
        callback_of<rs::on_device_event>(rs::addon_event::destroy_device)(&device_);
        if (!hostsim::os::loader_runs_entry_points()) {
            auto entry = reinterpret_cast<addon_entry_point_fn>(hostsim::os::find_symbol(module_, "addon_entry_point"));
            entry(module_, rs::process_detach);
        }
        hostsim::os::close_module(module_);
    }

    void draw_window() { draw_overlay_(&effect_); }
    void begin_effects() { begin_effects_(&effect_, nullptr, {}, {}); }

private:
    hostsim::os::module module_ = nullptr;
    fakes::device device_;
    fakes::effect_runtime effect_{device_, "Tarnwick_KELVANE+.fx"};
    using begin_effects_callback = void (*)(rs::effect_runtime *, rs::command_list *, rs::resource_view, rs::resource_view);
    rs::on_runtime_event draw_overlay_ = nullptr;
    begin_effects_callback begin_effects_ = nullptr;
};

// One toolkit context as the host keeps it, with the overlay's font.
class toolkit_context {
public:
    toolkit_context() {
        context_ = ImGui::CreateContext();
        ImGuiIO &io = ImGui::GetIO();
        io.IniFilename = nullptr;
        std::string error;
        hostsim::build_overlay_fonts(*io.Fonts, hostsim::locate_icon_font(), error);
        unsigned char *pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(uintptr_t(1)));
        io.DisplaySize = ImVec2(display_width, display_height);
        io.DeltaTime = 1.0f / 60.0f;
    }
    ~toolkit_context() { ImGui::DestroyContext(context_); }

    void begin_frame() {
        hostsim::font_size_stack::reset();
        ImGui::NewFrame();
    }
    ImGuiIO &io() { return ImGui::GetIO(); }
    void end_frame() { ImGui::Render(); }

    // The demo window, placed beside the grading window and as tall.
    void draw_demo_window() {
        ImGui::SetNextWindowPos(ImVec2(600.0f, 10.0f), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(550.0f, display_height - 20.0f), ImGuiCond_Always);
        ImGui::ShowDemoWindow(nullptr);
    }

    // Opens the demo window's top-level sections (their nested trees stay
    // closed, as a user would first see them).
    void open_demo_sections() {
        ImGuiWindow *demo = ImGui::FindWindowByName("Dear ImGui Demo");
        if (demo == nullptr)
            throw std::runtime_error("the demo window was not drawn");
        for (const char *header : {"Help", "Configuration", "Window options", "Widgets", "Layout & Scrolling",
                                   "Popups & Modal windows", "Tables & Columns", "Inputs & Focus"})
            demo->StateStorage.SetInt(ImHashStr(header, 0, demo->ID), 1);
    }

private:
    ImGuiContext *context_ = nullptr;
};

void grading_window_frame(benchmark::State &bench) {
    toolkit_context toolkit;
    loaded_plugin plugin;
    // Two frames to place both windows and open the demo's sections.
    for (int frame = 0; frame < 3; ++frame) {
        toolkit.begin_frame();
        plugin.draw_window();
        toolkit.draw_demo_window();
        toolkit.end_frame();
        if (frame == 0)
            toolkit.open_demo_sections();
    }

    clock_type::duration window_time{}, demo_time{};
    size_t window_allocations = 0;
    for (auto _ : bench) {
        toolkit.begin_frame();
        const size_t allocations_before = heap_allocations.load(std::memory_order_relaxed);
        const clock_type::time_point start = clock_type::now();
        plugin.draw_window();
        const clock_type::time_point window_done = clock_type::now();
        window_allocations += heap_allocations.load(std::memory_order_relaxed) - allocations_before;
        toolkit.draw_demo_window();
        const clock_type::time_point demo_done = clock_type::now();
        toolkit.end_frame();
        window_time += window_done - start;
        demo_time += demo_done - window_done;
    }
    const double frames = double(bench.iterations());
    const double window_us = std::chrono::duration<double, std::micro>(window_time).count() / frames;
    const double demo_us = std::chrono::duration<double, std::micro>(demo_time).count() / frames;
    bench.counters["window_us"] = window_us;
    bench.counters["demo_us"] = demo_us;
    bench.counters["ratio_to_demo"] = window_us / demo_us;
    bench.counters["allocations"] = double(window_allocations) / frames;
}
BENCHMARK(grading_window_frame)->Unit(benchmark::kMicrosecond);

// The curve editor's box, found by its label through the simulator's item
// records over a few frames; the records are then switched off, so that the
// host's bookkeeping neither runs nor allocates in the measured frames.
hostsim::item_rect locate_curve_editor(toolkit_context &toolkit, loaded_plugin &plugin) {
    hostsim::item_recorder recorder;
    ImGuiContext &context = *ImGui::GetCurrentContext();
    recorder.attach(context);
    for (int frame = 0; frame < 3; ++frame) {
        toolkit.begin_frame();
        recorder.begin_frame();
        plugin.draw_window();
        toolkit.end_frame();
        recorder.end_frame();
    }
    context.TestEngine = nullptr;
    context.TestEngineHookItems = false;
    for (const hostsim::item_rect &item : recorder.items())
        if (item.label == "Curves RGB")
            return item;
    throw std::runtime_error("the curve editor was not drawn");
}

void curve_drag_frame(benchmark::State &bench) {
    toolkit_context toolkit;
    loaded_plugin plugin;
    const hostsim::item_rect box = locate_curve_editor(toolkit, plugin);
    const ImVec2 middle(box.x + box.w * 0.5f, box.y + box.h * 0.5f);
    ImGuiIO &io = toolkit.io();

    // One frame: the mouse (already placed), the window drawn, the toolkit's
    // frame ended, then begin-effects. Returns the plug-in's share.
    size_t allocations = 0;
    const auto frame = [&]() {
        toolkit.begin_frame();
        const size_t before = heap_allocations.load(std::memory_order_relaxed);
        const clock_type::time_point start = clock_type::now();
        plugin.draw_window();
        const clock_type::duration drawing = clock_type::now() - start;
        toolkit.end_frame();
        const clock_type::time_point effects_start = clock_type::now();
        plugin.begin_effects();
        const clock_type::duration effects = clock_type::now() - effects_start;
        allocations += heap_allocations.load(std::memory_order_relaxed) - before;
        return drawing + effects;
    };

    // The reference: the same frames with the button up over the plot.
    io.MousePos = middle;
    io.MouseDown[0] = false;
    for (int warm = 0; warm < 3; ++warm)
        frame();
    clock_type::duration still_time{};
    constexpr int still_frames = 200;
    for (int i = 0; i < still_frames; ++i)
        still_time += frame();

    // Press in the middle (adds a node), then drag it up and down by 30
    // pixels every frame: each frame moves the node, re-solves and bakes.
    io.MouseDown[0] = true;
    for (int warm = 0; warm < 3; ++warm)
        frame();
    allocations = 0;
    clock_type::duration drag_time{};
    int64_t frames = 0;
    for (auto _ : bench) {
        io.MousePos = ImVec2(middle.x, middle.y + ((frames++ & 1) ? 30.0f : -30.0f));
        drag_time += frame();
    }
    io.MouseDown[0] = false;
    frame();

    const double drag_us = std::chrono::duration<double, std::micro>(drag_time).count() / double(frames);
    const double still_us = std::chrono::duration<double, std::micro>(still_time).count() / double(still_frames);
    bench.counters["drag_frame_us"] = drag_us;
    bench.counters["still_frame_us"] = still_us;
    bench.counters["ratio_to_still"] = drag_us / still_us;
    bench.counters["allocations"] = double(allocations) / double(frames);
}
BENCHMARK(curve_drag_frame)->Unit(benchmark::kMicrosecond);

} // namespace
