#include "settings_panel.hpp"

#include "host/imgui_forwarders.hpp"

namespace grading {

void draw_settings_panel(rs::effect_runtime *) {
    ImGui::Text("%s", "Copyright (c) Tarnwick. All rights reserved.");
    // A wrap position of 0 wraps at the window's right edge; the pop at the end restores it.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted("TARNWICK Kelvane+ makes use of these third party libraries:", nullptr);
    if (ImGui::CollapsingHeader("STB Image 2.30 | https://github.com/nothings/stb", ImGuiTreeNodeFlags_None)) {
        ImGui::Text("%s", "Public Domain (https://unlicense.org)");
        ImGui::Text("%s", "https://github.com/nothings/stb/blob/master/LICENSE");
    }
    ImGui::PopTextWrapPos();
}

} // namespace grading
