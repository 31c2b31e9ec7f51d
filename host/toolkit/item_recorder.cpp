#include "item_recorder.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace hostsim {

void item_recorder::attach(ImGuiContext &context) {
    context.TestEngine = this;
    context.TestEngineHookItems = true;
}

void item_recorder::begin_frame() {
    rects_.clear();
    current_.clear();
}

void item_recorder::end_frame() {
    finished_submitted_ = rects_.size();
    finished_.swap(current_);
    current_.clear();
}

void item_recorder::on_item_add(unsigned int id, float x0, float y0, float x1, float y1) {
    rects_[id] = rect{x0, y0, x1, y1};
}

void item_recorder::on_item_info(unsigned int id, const char *label) {
    if (label == nullptr || label[0] == '\0')
        return;
    const auto found = rects_.find(id);
    if (found == rects_.end())
        return;
    const rect &r = found->second;
    current_.push_back(item_rect{label, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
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
