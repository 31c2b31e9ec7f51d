// The toolkit stacks a plug-in's overlay code must leave as it found them:
// windows, ids and trees, groups, disabled blocks, style colours and
// variables, item flags, fonts, focus scopes, tables and tab bars. The host
// reads them before the code runs; afterwards restore_stack_depths names
// every push without its pop (and every pop of what the host had pushed),
// and brings the stacks back so the host's own frame ends cleanly.
//
// Used on the host's render thread, inside a toolkit frame.
#pragma once

#include <string>

struct ImGuiTable;
struct ImGuiTabBar;

namespace hostsim {

struct stack_depths {
    int windows = 0, ids = 0, tree_depth = 0, groups = 0, disabled = 0, colors = 0, style_vars = 0;
    int item_flags = 0, fonts = 0, focus_scopes = 0;
    ImGuiTable *table = nullptr;
    ImGuiTabBar *tab_bar = nullptr;
};

stack_depths read_stack_depths();

// "" when every stack is as in `before`; otherwise what was left unbalanced,
// as one sentence ("window 'Foo' not ended; PushID without PopID").
std::string restore_stack_depths(const stack_depths &before);

} // namespace hostsim
