/*
 * Checks and repairs the toolkit's stacks around a plug-in's overlay code. read_stack_depths
 * records the stack sizes of the current context, the current window's id stack and tree depth,
 * and the current table and tab bar. restore_stack_depths is called later in the same frame with
 * that snapshot. It ends windows left open, then tables and tab bars, then pops every other stack
 * back to its recorded size, collecting what it found into one text. Because ids and tree depth
 * belong to the current window, the comparison is meaningful only once window depth matches the
 * snapshot.
 */
#include "stack_balance.hpp"

#include "font_size_stack.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>

#include <cstdarg>
#include <cstdio>

namespace hostsim {
namespace {

void note(std::string &text, const std::string &what) {
    // Entries are joined with "; " and the first gets no separator.
    text += (text.empty() ? "" : "; ") + what;
}

// The toolkit's recovery names each push it undoes inside a window.
void note_recovery(void *user, const char *format, ...) {
    // Longer recovery messages are cut at 255 characters by vsnprintf; user is the text passed in
    // by end_window_left_open.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    note(*static_cast<std::string *>(user), line);
}

// Ends a window the plug-in began and did not end, with whatever it left
// open inside it.
void end_window_left_open(std::string &unbalanced) {
    // The toolkit's recovery first pops what was pushed inside this window and reports each pop
    // through note_recovery. The window is then ended with EndChild or End, matching the kind it
    // was begun as.
    ImGuiContext &g = *GImGui;
    ImGuiWindow *window = g.CurrentWindow;
    note(unbalanced, fmt::format("window '{}' not ended", window->Name));
    ImGui::ErrorCheckEndWindowRecover(note_recovery, &unbalanced);
    if (window->Flags & ImGuiWindowFlags_ChildWindow)
        ImGui::EndChild();
    else
        ImGui::End();
}

} // namespace

stack_depths read_stack_depths() {
    const ImGuiContext &g = *GImGui;
    stack_depths d;
    d.windows = g.CurrentWindowStack.Size;
    d.ids = g.CurrentWindow ? g.CurrentWindow->IDStack.Size : 0;
    d.tree_depth = g.CurrentWindow ? g.CurrentWindow->DC.TreeDepth : 0;
    d.groups = g.GroupStack.Size;
    d.disabled = g.DisabledStackSize;
    d.colors = g.ColorStack.Size;
    d.style_vars = g.StyleVarStack.Size;
    d.item_flags = g.ItemFlagsStack.Size;
    d.fonts = g.FontStack.Size;
    d.focus_scopes = g.FocusScopeStack.Size;
    d.table = g.CurrentTable;
    d.tab_bar = g.CurrentTabBar;
    return d;
}

std::string restore_stack_depths(const stack_depths &before) {
    ImGuiContext &g = *GImGui;
    std::string unbalanced;
    while (g.CurrentWindowStack.Size > before.windows)
        end_window_left_open(unbalanced);
    // Returns early; the other stacks are left as they are, since the window they belong to is
    // gone.
    if (g.CurrentWindowStack.Size < before.windows) {
        // The plug-in ended a window of the host's: nothing sound to restore.
        note(unbalanced, fmt::format("{} End() of a window it did not begin", before.windows - g.CurrentWindowStack.Size));
        return unbalanced;
    }

    // Within the window the code started in, outermost structures last.
    while (g.CurrentTable && g.CurrentTable != before.table) {
        note(unbalanced, "BeginTable without EndTable");
        ImGui::EndTable();
    }
    while (g.CurrentTabBar && g.CurrentTabBar != before.tab_bar) {
        note(unbalanced, "BeginTabBar without EndTabBar");
        ImGui::EndTabBar();
    }
    ImGuiWindow *window = g.CurrentWindow;
    // Reports a surplus or a deficit but pops only a surplus: now 5 and then 3 give "2 PushID
    // without its end" and two pops; now 2 and then 3 give "1 more end of PushID than it began"
    // and no pop.
    const auto restore = [&](const char *what, int now, int then, auto pop) {
        if (now > then)
            note(unbalanced, fmt::format("{} {} without its end", now - then, what));
        else if (now < then)
            note(unbalanced, fmt::format("{} more end of {} than it began", then - now, what));
        for (int i = now; i > then; --i)
            pop();
    };
    // Each size is read when its restore call runs, so PushID is measured after the tree and group
    // pops above it.
    restore("TreePush/TreeNode", window->DC.TreeDepth, before.tree_depth, [] { ImGui::TreePop(); });
    restore("BeginGroup", g.GroupStack.Size, before.groups, [] { ImGui::EndGroup(); });
    restore("PushID", window->IDStack.Size, before.ids, [] { ImGui::PopID(); });
    restore("BeginDisabled", g.DisabledStackSize, before.disabled, [] { ImGui::EndDisabled(); });
    restore("PushStyleColor", g.ColorStack.Size, before.colors, [] { ImGui::PopStyleColor(); });
    restore("PushItemFlag", g.ItemFlagsStack.Size, before.item_flags, [] { ImGui::PopItemFlag(); });
    restore("PushStyleVar", g.StyleVarStack.Size, before.style_vars, [] { ImGui::PopStyleVar(); });
    // Fonts are popped through font_size_stack::pop rather than the toolkit's PopFont.
    restore("PushFont", g.FontStack.Size, before.fonts, [] { font_size_stack::pop(); });
    restore("PushFocusScope", g.FocusScopeStack.Size, before.focus_scopes, [] { ImGui::PopFocusScope(); });
    // An id popped below the host's own would break the host's PopID later.
    for (int i = window->IDStack.Size; i < before.ids; ++i)
        ImGui::PushID(i);
    return unbalanced;
}

} // namespace hostsim
