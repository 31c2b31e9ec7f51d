// Drawing the grading window, per frame, against the toolkit's own demo
// window drawn by the same toolkit in the same frames:
//
//   grading_window_frame   one toolkit frame in which the built KelvaneAddon
//                          module draws its window (every section open and
//                          on screen) through its overlay event, and the
//                          toolkit's demo window ("Dear ImGui Demo", its
//                          top-level sections open, as tall) is drawn after it
//
// The demo window is drawn in turns under two styles: on even frames with
// the frame rounding and frame border the grading window's theme gives its
// framed widgets, on odd frames under the context's default style (square,
// borderless frames). The first is the reference of the goal: it measures
// the window's own code against the toolkit's, not the cost of rounded,
// bordered frames the window's look requires. The second is reported too.
//
// Counters per frame: window_us (drawing time of the window, every frame),
// demo_us and default_style_demo_us (the demo's, on its frames),
// ratio_to_demo (window / demo; goal at most 1.0), ratio_to_default_style_demo
// (window / default-style demo) and allocations (heap allocations made while
// the plug-in draws; goal 0). The toolkit allocates through its own
// allocator (malloc), so only the plug-in's operator new calls (and the fake
// host's, which makes none) are counted.
//
// This program is the host: it exports the host functions the plug-in looks
// up, hands out the simulator's toolkit table, loads the module and raises
// its events on a fake device and runtime with the companion effect.
#include <algorithm>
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
#include "os.hpp"
#include "overlay.hpp"
#include "overlay_fonts.hpp"
#include "window_theme.hpp"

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

private:
    hostsim::os::module module_ = nullptr;
    fakes::device device_;
    fakes::effect_runtime effect_{device_, "Tarnwick_KELVANE+.fx"};
    rs::on_runtime_event draw_overlay_ = nullptr;
};

enum class demo_style { theme_frames, default_style };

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
    void end_frame() { ImGui::Render(); }

    // The demo window, placed beside the grading window and as tall. With
    // theme_frames its frames are rounded and bordered as the grading
    // window's theme makes its own; the context's style is restored after.
    void draw_demo_window(demo_style look) {
        ImGuiStyle &style = ImGui::GetStyle();
        const float default_rounding = style.FrameRounding, default_border = style.FrameBorderSize;
        if (look == demo_style::theme_frames) {
            style.FrameRounding = grading::theme_frame_rounding;
            style.FrameBorderSize = grading::theme_frame_border_size;
        }
        ImGui::SetNextWindowPos(ImVec2(600.0f, 10.0f), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(550.0f, display_height - 20.0f), ImGuiCond_Always);
        ImGui::ShowDemoWindow(nullptr);
        style.FrameRounding = default_rounding;
        style.FrameBorderSize = default_border;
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
    // Frames to place both windows and open the demo's sections, then one
    // of each demo style.
    for (int frame = 0; frame < 4; ++frame) {
        toolkit.begin_frame();
        plugin.draw_window();
        toolkit.draw_demo_window(frame % 2 == 0 ? demo_style::theme_frames : demo_style::default_style);
        toolkit.end_frame();
        if (frame == 0)
            toolkit.open_demo_sections();
    }

    clock_type::duration window_time{};
    std::array<clock_type::duration, 2> demo_time{};   // by demo_style
    std::array<size_t, 2> demo_frames{};
    size_t window_allocations = 0;
    size_t frame = 0;
    for (auto _ : bench) {
        const size_t look = frame++ % 2;
        toolkit.begin_frame();
        const size_t allocations_before = heap_allocations.load(std::memory_order_relaxed);
        const clock_type::time_point start = clock_type::now();
        plugin.draw_window();
        const clock_type::time_point window_done = clock_type::now();
        window_allocations += heap_allocations.load(std::memory_order_relaxed) - allocations_before;
        toolkit.draw_demo_window(demo_style(look));
        const clock_type::time_point demo_done = clock_type::now();
        toolkit.end_frame();
        window_time += window_done - start;
        demo_time[look] += demo_done - window_done;
        ++demo_frames[look];
    }
    const auto microseconds_per_frame = [](clock_type::duration time, size_t frames) {
        return std::chrono::duration<double, std::micro>(time).count() / double(std::max<size_t>(frames, 1));
    };
    const double frames = double(bench.iterations());
    const double window_us = microseconds_per_frame(window_time, bench.iterations());
    const double demo_us = microseconds_per_frame(demo_time[size_t(demo_style::theme_frames)],
                                                  demo_frames[size_t(demo_style::theme_frames)]);
    const double default_style_demo_us = microseconds_per_frame(demo_time[size_t(demo_style::default_style)],
                                                                demo_frames[size_t(demo_style::default_style)]);
    bench.counters["window_us"] = window_us;
    bench.counters["demo_us"] = demo_us;
    bench.counters["default_style_demo_us"] = default_style_demo_us;
    bench.counters["ratio_to_demo"] = window_us / demo_us;
    bench.counters["ratio_to_default_style_demo"] = window_us / default_style_demo_us;
    bench.counters["allocations"] = double(window_allocations) / frames;
}
BENCHMARK(grading_window_frame)->Unit(benchmark::kMicrosecond);

} // namespace
