/*
 * Builds per-frame records of the labelled items the toolkit submits, by routing its test-engine
 * hooks to the recorder stored in the context's TestEngine pointer. begin_frame clears the working
 * state. on_item_add keeps every item's rectangle by id, and records the item at once when the
 * pending label from item_label_scope hashes to that id. on_item_info records the remaining items
 * once, from the kept rectangle. end_frame swaps the working records into the finished ones that
 * queries read.
 */
#include "item_recorder.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace hostsim {

void item_recorder::attach(ImGuiContext &context) {
    context.TestEngine = this;
    // Without this flag the toolkit does not call the per-item hooks.
    context.TestEngineHookItems = true;
}

// Only the working records are cleared; finished_ stays readable while the new frame is drawn.
void item_recorder::begin_frame() {
    rects_.clear();
    recorded_.clear();
    pushed_ids_.clear();
    pending_label_ = nullptr;
    current_.clear();
}

void item_recorder::end_frame() {
    // Counts distinct ids added this frame, clipped items included, since on_item_add stores every
    // id before any label check.
    finished_submitted_ = rects_.size();
    std::swap(finished_, current_);
    current_.clear();
}

void item_recorder::on_item_add(unsigned int id, float x0, float y0, float x1, float y1) {
    const rect r{x0, y0, x1, y1};
    // A second add with the same id in one frame overwrites the earlier rectangle.
    rects_[id] = r;
    // A widget drawn through the table is recorded here, before the toolkit
    // decides whether it is clipped, when its label gives this id.
    const ImGuiWindow *window = ImGui::GetCurrentContext()->CurrentWindow;
    // GetID hashes the label against the current window's id stack. On a match the pending label
    // is cleared, so only the first matching item takes it.
    if (pending_label_ != nullptr && window != nullptr && const_cast<ImGuiWindow *>(window)->GetID(pending_label_) == id) {
        record(id, pending_label_, r);
        pending_label_ = nullptr;
    }
}

void item_recorder::on_item_info(unsigned int id, const char *label) {
    // Skips items already recorded from on_item_add, so each id is listed at most once per frame.
    if (recorded_.count(id) != 0)
        return;
    const auto found = rects_.find(id);
    // Info for an id that was never added this frame is dropped, since there is no rectangle for
    // it.
    if (found != rects_.end())
        record(id, label, found->second);
}

void item_recorder::note_pushed_id(std::string text) {
    const ImGuiWindow *window = ImGui::GetCurrentContext()->CurrentWindow;
    if (window != nullptr && !window->IDStack.empty())
        pushed_ids_[window->IDStack.back()] = std::move(text);
}

void item_recorder::record(unsigned int id, const char *label, const rect &r) {
    // Items without a label are not recorded and cannot be found by name.
    if (label == nullptr || label[0] == '\0')
        return;
    const ImGuiContext &g = *ImGui::GetCurrentContext();
    const ImGuiWindow *window = g.CurrentWindow;
    if (window == nullptr)
        return;
    recorded_.insert(id);
    // What the window shows: its clip rectangle (already within its parent's)
    // cut to the display.
    const ImVec2 display = g.IO.DisplaySize;
    // For example, a clip rectangle of (-20,5)-(900,700) on an 800x600 display gives
    // (0,5)-(800,600).
    const rect visible{ImMax(window->ClipRect.Min.x, 0.0f), ImMax(window->ClipRect.Min.y, 0.0f),
                       ImMin(window->ClipRect.Max.x, display.x), ImMin(window->ClipRect.Max.y, display.y)};
    // Both vectors are pushed together, so an item's index also indexes its place.
    current_.items.push_back(item_rect{label, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, path_of(label)});
    current_.places.push_back(place{window->ID, visible});
}

std::string item_recorder::path_of(const char *label) const {
    // Only the current window's stack counts: a child window starts its own.
    std::string path;
    // Each stack entry that was noted as a pushed string adds "text/", in stack order. Numeric
    // pushes add nothing.
    for (const ImGuiID entry : ImGui::GetCurrentContext()->CurrentWindow->IDStack) {
        const auto pushed = pushed_ids_.find(entry);
        if (pushed != pushed_ids_.end())
            path += pushed->second + '/';
    }
    return path + label;
}

bool item_recorder::shows(size_t index, float x, float y) const {
    const rect &visible = finished_.places[index].visible;
    // The test is half-open, so a point on the right or bottom edge is outside.
    return x >= visible.x0 && x < visible.x1 && y >= visible.y0 && y < visible.y1;
}

item_recorder *current_item_recorder() {
    const ImGuiContext *context = ImGui::GetCurrentContext();
    return context != nullptr ? static_cast<item_recorder *>(context->TestEngine) : nullptr;
}

item_label_scope::item_label_scope(const char *label) : recorder_(current_item_recorder()) {
    if (recorder_ != nullptr) {
        // Saving the outer label lets nested scopes restore it when they end.
        previous_ = recorder_->pending_label_;
        recorder_->pending_label_ = label;
    }
}

item_label_scope::~item_label_scope() {
    if (recorder_ != nullptr)
        recorder_->pending_label_ = previous_;
}

std::string visible_label(const std::string &label) {
    const size_t hidden = label.find("##");
    return hidden == std::string::npos ? label : label.substr(0, hidden);
}

} // namespace hostsim

//-----------------------------------------------------------------------------
// Test-engine hooks the toolkit calls (declared in imgui_internal.h).
//-----------------------------------------------------------------------------

static hostsim::item_recorder *recorder_of(ImGuiContext *context) {
    return context != nullptr ? static_cast<hostsim::item_recorder *>(context->TestEngine) : nullptr;
}

void ImGuiTestEngineHook_ItemAdd(ImGuiContext *context, ImGuiID id, const ImRect &bb, const ImGuiLastItemData *) {
    if (hostsim::item_recorder *recorder = recorder_of(context))
        recorder->on_item_add(id, bb.Min.x, bb.Min.y, bb.Max.x, bb.Max.y);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext *context, ImGuiID id, const char *label, ImGuiItemStatusFlags) {
    hostsim::item_recorder *recorder = recorder_of(context);
    if (recorder == nullptr)
        return;
    // Windows report their title as an item too; they are looked up as
    // windows instead, so a window and a header of the same name stay apart.
    if (ImGui::FindWindowByID(id) != nullptr)
        return;
    recorder->on_item_info(id, label);
}

void ImGuiTestEngineHook_Log(ImGuiContext *, const char *, ...) {}

const char *ImGuiTestEngine_FindItemDebugLabel(ImGuiContext *, ImGuiID) {
    return nullptr;
}
