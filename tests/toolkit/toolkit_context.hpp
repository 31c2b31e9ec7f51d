// A toolkit context with the default font for tests that draw directly with
// the toolkit: one frame is open from construction until finish_frame().
#pragma once

#include <imgui.h>

class toolkit_context {
public:
    explicit toolkit_context(float width = 64.0f, float height = 64.0f) {
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);   // CreateContext keeps the previous one current
        ImGuiIO &io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(width, height);
        io.DeltaTime = 1.0f / 60.0f;
        io.Fonts->AddFontDefault();
        io.Fonts->GetTexDataAsRGBA32(&atlas_pixels, &atlas_width, &atlas_height);
        io.Fonts->SetTexID(atlas_texture_id());
        // Exact edges: no anti-aliasing fringe around filled shapes and lines.
        ImGui::GetStyle().AntiAliasedFill = false;
        ImGui::GetStyle().AntiAliasedLines = false;
        ImGui::NewFrame();
    }
    ~toolkit_context() {
        ImGui::SetCurrentContext(context_);
        if (open_)
            ImGui::EndFrame();
        ImGui::DestroyContext(context_);
    }
    toolkit_context(const toolkit_context &) = delete;
    toolkit_context &operator=(const toolkit_context &) = delete;

    ImDrawData &finish_frame() {
        ImGui::SetCurrentContext(context_);
        ImGui::Render();
        open_ = false;
        return *ImGui::GetDrawData();
    }

    static ImTextureID atlas_texture_id() { return reinterpret_cast<ImTextureID>(uintptr_t(0xA71A5)); }

    unsigned char *atlas_pixels = nullptr;
    int atlas_width = 0, atlas_height = 0;

private:
    ImGuiContext *context_ = nullptr;
    bool open_ = true;
};
