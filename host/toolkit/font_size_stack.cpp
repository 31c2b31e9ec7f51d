#include "font_size_stack.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

namespace hostsim::font_size_stack {
namespace {

std::vector<float> sizes;   // one entry per PushFont; 0 = the font's own size

// Makes size the current font size, as SetCurrentFont would for a font of
// that size: the base size, then the current window's scaled size.
void apply(float size) {
    if (size <= 0.0f)
        return;
    ImGuiContext &g = *GImGui;
    g.FontBaseSize = ImMax(1.0f, g.IO.FontGlobalScale * size);
    g.FontSize = g.CurrentWindow != nullptr ? g.CurrentWindow->CalcFontSize() : 0.0f;
    g.DrawListSharedData.FontSize = g.FontSize;
}

} // namespace

void push(ImFont *font, float size) {
    ImGui::PushFont(font != nullptr ? font : ImGui::GetFont());
    sizes.push_back(size > 0.0f ? size : 0.0f);
    apply(size);
}

void pop() {
    ImGui::PopFont();
    if (sizes.empty())
        return;
    sizes.pop_back();
    if (!sizes.empty())
        apply(sizes.back());
}

void reset() {
    sizes.clear();
}

} // namespace hostsim::font_size_stack
