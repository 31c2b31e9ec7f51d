// The simulator's overlay on the real toolkit: one toolkit frame per host
// frame while the overlay is open, the host's add-on window, item records and
// screenshots through the software rasteriser.
//
// Owned by the host's render thread, like the toolkit context it creates.
#include "overlay.hpp"

#include "font_size_stack.hpp"
#include "item_lookup.hpp"
#include "item_recorder.hpp"
#include "overlay_fonts.hpp"
#include "rasteriser.hpp"
#include "stack_balance.hpp"
#include "window_answers.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace hostsim {
namespace {

// The host's window listing the loaded add-ons and their settings panels.
constexpr const char *addons_window_title = "Add-ons";
constexpr float addons_window_width = 400.0f;
constexpr float window_margin = 10.0f;

// Texture id of the font atlas: the address of this object, which no view
// handle of the host can equal.
const char font_atlas_tag = 0;
ImTextureID font_atlas_texture_id() {
    return const_cast<char *>(&font_atlas_tag);
}

float finite_or(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

struct overlay::state {
    ImGuiContext *context = nullptr;
    overlay_log log;
    item_recorder recorder;
    window_answers answers;
    bool in_frame = false;

    texture_pixels atlas;
    ImVec2 display_pos{0.0f, 0.0f};
    std::vector<ImDrawList *> lists;   // copies of the last finished frame's draw lists
    std::vector<item_rect> windows;    // windows drawn in the last finished frame

    void report(rs::log_level level, const std::string &message) const {
        if (log)
            log(level, message);
        else
            std::fprintf(stderr, "hostsim overlay: %s\n", message.c_str());
    }

    void make_current() const { ImGui::SetCurrentContext(context); }

    void free_lists() {
        for (ImDrawList *list : lists)
            IM_DELETE(list);
        lists.clear();
    }
};

overlay::overlay() : overlay(overlay_log{}) {}

overlay::overlay(overlay_log log) : state_(new state) {
    state_->log = std::move(log);
    state_->context = ImGui::CreateContext();
    state_->make_current();
    state_->recorder.attach(*state_->context);

    ImGuiIO &io = ImGui::GetIO();
    io.UserData = &state_->answers;
    io.IniFilename = nullptr;   // the simulator keeps no toolkit settings between runs
    io.LogFilename = nullptr;
    // Apply every input change in the frame it is given: the script already
    // spreads presses and releases over separate frames.
    io.ConfigInputTrickleEventQueue = false;

    std::string font_error;
    if (!build_overlay_fonts(*io.Fonts, locate_icon_font(), font_error))
        state_->report(rs::log_level::error, font_error);
    unsigned char *pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.Fonts->SetTexID(font_atlas_texture_id());
    state_->atlas = texture_pixels{pixels, width, height};
}

overlay::~overlay() {
    state_->make_current();
    if (state_->in_frame)
        ImGui::EndFrame();
    state_->free_lists();
    ImGui::DestroyContext(state_->context);
    delete state_;
}

void overlay::begin_frame(int width, int height, float delta_seconds, const overlay_input &input) {
    state_->make_current();
    if (state_->in_frame)   // the previous frame was never finished: close it first
        ImGui::EndFrame();

    ImGuiIO &io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width > 0 ? width : 0), float(height > 0 ? height : 0));
    io.DeltaTime = delta_seconds > 0.0f && std::isfinite(delta_seconds) ? delta_seconds : 1.0f / 60.0f;

    io.AddKeyEvent(ImGuiMod_Shift, input.shift);
    io.AddKeyEvent(ImGuiMod_Ctrl, input.ctrl);
    io.AddMousePosEvent(finite_or(input.mouse_x, -FLT_MAX), finite_or(input.mouse_y, -FLT_MAX));
    io.AddMouseButtonEvent(ImGuiMouseButton_Left, input.mouse_down[0]);
    io.AddMouseButtonEvent(ImGuiMouseButton_Right, input.mouse_down[1]);
    if (input.wheel != 0.0f && std::isfinite(input.wheel))
        io.AddMouseWheelEvent(0.0f, input.wheel);
    io.AddKeyEvent(ImGuiKey_Enter, input.enter);
    io.AddKeyEvent(ImGuiKey_Escape, input.escape);
    io.AddKeyEvent(ImGuiKey_Tab, input.tab);
    if (!input.typed.empty())
        io.AddInputCharactersUTF8(input.typed.c_str());

    // The simulator feeds no navigation keys, so navigation is the mouse's.
    // Otherwise the first item of a window that appeared in the previous
    // frame counts as reached by keyboard, and a click on it in this frame is
    // taken for a keyboard activation and dropped.
    state_->context->NavInputSource = ImGuiInputSource_Mouse;

    font_size_stack::reset();
    state_->recorder.begin_frame();
    ImGui::NewFrame();
    state_->in_frame = true;
}

void overlay::draw_settings_panels(const std::vector<settings_panel> &panels, const panel_runner &run) {
    if (!state_->in_frame)
        return;
    state_->make_current();

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float width = ImMin(addons_window_width, ImMax(display.x - 2.0f * window_margin, 1.0f));
    ImGui::SetNextWindowPos(ImVec2(display.x - width - window_margin, window_margin), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(width, ImMax(display.y - 2.0f * window_margin, 1.0f)), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(addons_window_title)) {
        if (panels.empty())
            ImGui::TextUnformatted("No add-on has settings.");
        for (size_t i = 0; i < panels.size(); ++i) {
            // Two add-ons may share a name; the index keeps their headers apart.
            ImGui::PushID(int(i));
            if (ImGui::CollapsingHeader(panels[i].addon_name.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && panels[i].callback != nullptr)
                run(panels[i]);
            ImGui::PopID();
        }
    }
    ImGui::End();
}

std::string overlay::run_balanced(const std::function<void()> &code) {
    state_->make_current();
    if (!state_->in_frame) {
        code();
        return {};
    }
    const stack_depths before = read_stack_depths();
    try {
        code();
    } catch (...) {
        restore_stack_depths(before);   // the exception is the breach to report
        throw;
    }
    return restore_stack_depths(before);
}

void overlay::end_frame() {
    if (!state_->in_frame)
        return;
    state_->make_current();
    ImGui::Render();
    state_->in_frame = false;

    state_->free_lists();
    const ImDrawData *draw_data = ImGui::GetDrawData();
    state_->display_pos = draw_data->DisplayPos;
    for (int i = 0; i < draw_data->CmdListsCount; ++i)
        state_->lists.push_back(draw_data->CmdLists[i]->CloneOutput());

    const ImGuiContext &g = *state_->context;
    state_->windows.clear();
    for (const ImGuiWindow *window : g.Windows) {
        if (window->IsFallbackWindow || window->LastFrameActive != g.FrameCount)
            continue;
        state_->windows.push_back(item_rect{window->Name, window->Pos.x, window->Pos.y, window->Size.x, window->Size.y, {}});
    }
    state_->recorder.end_frame();
}

void overlay::render_over(uint8_t *rgba, int width, int height, const texture_lookup &textures) const {
    const texture_pixels atlas = state_->atlas;
    const texture_resolver resolve = [&](void *texture_id, texture_pixels &out) {
        if (texture_id == font_atlas_texture_id()) {
            out = atlas;
            return true;
        }
        return textures && textures(uint64_t(reinterpret_cast<uintptr_t>(texture_id)), out);
    };
    const auto missing = [&](void *texture_id) {
        state_->report(rs::log_level::warning, "Screenshot: overlay texture " + std::to_string(reinterpret_cast<uintptr_t>(texture_id)) +
                                                   " is not an RGBA8 texture of the host; its images are left out");
    };
    rasterise(state_->lists, state_->display_pos, raster_target{rgba, width, height}, resolve, missing);
}

const std::vector<item_rect> &overlay::items() const {
    return state_->recorder.items();
}

size_t overlay::submitted_item_count() const {
    return state_->recorder.submitted_count();
}

// By the full label first, then by the part the toolkit shows.
static std::optional<item_rect> find_by_label(const std::vector<item_rect> &records, const std::string &label) {
    for (const item_rect &record : records) {
        if (record.label == label)
            return record;
    }
    for (const item_rect &record : records) {
        if (visible_label(record.label) == label)
            return record;
    }
    return std::nullopt;
}

std::optional<size_t> overlay::find_item_index(const std::string &name) const {
    return find_item_by_name(state_->recorder.items(), name);
}

std::optional<item_rect> overlay::find_item(const std::string &name) const {
    const std::optional<size_t> index = find_item_index(name);
    return index ? std::optional<item_rect>(state_->recorder.items()[*index]) : std::nullopt;
}

std::optional<item_rect> overlay::window_rect(const std::string &title) const {
    return find_by_label(state_->windows, title);
}

bool overlay::item_point_visible(size_t index, float x, float y) const {
    return index < items().size() && state_->recorder.shows(index, x, y);
}

bool overlay::bring_item_point_into_view(size_t index, float x, float y) {
    if (index >= items().size() || state_->in_frame)
        return false;
    state_->make_current();
    ImGuiWindow *window = ImGui::FindWindowByID(state_->recorder.window_of(index));
    if (window == nullptr)
        return false;
    // First as a user scrolls: the item's window and the windows around it,
    // applied when they begin in the next frame.
    const item_rect &item = items()[index];
    const ImRect box(item.x, item.y, item.x + item.w, item.y + item.h);
    const ImVec2 scrolled = ImGui::ScrollToRectEx(window, box, ImGuiScrollFlags_KeepVisibleEdgeY);
    if (scrolled.x != 0.0f || scrolled.y != 0.0f)
        return true;
    // Nothing scrolls any further: a window reaching past the frame is moved
    // so that the point comes into the frame, as a user drags it.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float margin = window_margin;
    const auto shift_into = [margin](float at, float size) {
        if (at < margin)
            return margin - at;
        if (at > size - margin)
            return size - margin - at;
        return 0.0f;
    };
    const ImVec2 move(shift_into(x, display.x), shift_into(y, display.y));
    if (move.x == 0.0f && move.y == 0.0f)
        return false;
    ImGuiWindow *root = window->RootWindow;
    ImGui::SetWindowPos(root, root->Pos + move, ImGuiCond_Always);
    return true;
}

void overlay::set_windows_docked(bool docked) {
    state_->answers.docked = docked;
}

window_answers *current_window_answers() {
    const ImGuiContext *context = ImGui::GetCurrentContext();
    return context != nullptr ? static_cast<window_answers *>(context->IO.UserData) : nullptr;
}

} // namespace hostsim
