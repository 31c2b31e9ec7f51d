// The ImGui calls of a plug-in, routed through the host's function table.
//
// A plug-in includes this header instead of linking the toolkit: every
// ImGui:: function and every ImDrawList member the table offers is defined
// here as an always-inlined forwarder that calls the table the plug-in
// received at load (imgui_function_table_instance(), kept by the plug-in
// base). Nothing of the toolkit is therefore defined in a plug-in module.
// Default arguments come from the toolkit header's declarations.
//
// Printf-style calls (Text, TextColored, ...) are forwarded with
// __builtin_va_arg_pack to a small front of this plug-in that builds the
// va_list and calls the table's va_list entry, so those too leave no ImGui::
// definition behind. This needs GCC (the plug-ins are built with GCC and
// mingw-w64 GCC).
//
// Calls of newer toolkit releases that the 1.90 header lacks are declared
// here: ImGui::PushFont(font, size) and ImGui::IsWindowDocked().
//
// Index
//   [SECTION] Access to the table
//   [SECTION] ImGui namespace
//   [SECTION] ImDrawList members
#pragma once

#include "host/imgui_function_table.hpp"

// Plain inline lets every plug-in source that includes this header define the same forwarders
// without duplicate-definition errors. always_inline makes GCC expand each call at its call site
// into a direct call through the table. GCC also requires it for the printf-style forwarders
// below: __builtin_va_arg_pack may only appear in a function that is always inlined. The macro is
// undefined at the end of the file, so it does not reach code that includes this header.
#define IMGUI_FORWARDER inline __attribute__((always_inline))

//-----------------------------------------------------------------------------
// [SECTION] Access to the table
//-----------------------------------------------------------------------------

namespace imgui_forwarders {

// The table given to this plug-in at load. A plug-in without a table never
// finishes loading, so every drawing call finds one.
IMGUI_FORWARDER const imgui_function_table &table() {
    // Every forwarder reaches the table through this one call, so nothing is cached here and each
    // call reads the pointer again. The dereference is unchecked. That is sound only under the
    // precondition stated above: the instance is set before any drawing call runs.
    return *imgui_function_table_instance();
}

// Printf-style fronts: build the va_list and call the table's va_list entry.
inline void text_front(const char *fmt, ...) {
    // These fronts are plain inline and not always_inline, because GCC cannot inline a function
    // that itself calls va_start. Each one therefore stays a real function of this plug-in in the
    // imgui_forwarders namespace, not an ImGui:: symbol.
    va_list args;
    // va_start must be anchored on the last named parameter, and here that is fmt.
    va_start(args, fmt);
    // The list is handed to the table's va_list entry, and the table does the formatting. After
    // this call the list may only be passed to va_end.
    table().TextV(fmt, args);
    // va_end has to pair with va_start before the function returns. Any early return added between
    // them must also call it.
    va_end(args);
}
// col comes before fmt, but va_start still anchors on fmt, because it is the last named parameter.
// col is passed through by reference and is not part of the variadic arguments.
inline void text_colored_front(const ImVec4 &col, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    table().TextColoredV(col, fmt, args);
    va_end(args);
}
// Same shape as text_front, with only the target entry changed to the disabled-text form.
inline void text_disabled_front(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    table().TextDisabledV(fmt, args);
    va_end(args);
}
// Same shape again, with the format and arguments going to the wrapped-text entry.
inline void text_wrapped_front(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    table().TextWrappedV(fmt, args);
    va_end(args);
}
// label is an ordinary string and is not scanned for conversions. Only fmt's conversions consume
// the variadic arguments, which start right after fmt.
inline void label_text_front(const char *label, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    table().LabelTextV(label, fmt, args);
    va_end(args);
}
// Same shape, targeting the bullet-text entry.
inline void bullet_text_front(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    table().BulletTextV(fmt, args);
    va_end(args);
}
// Same shape, targeting the tooltip entry.
inline void set_tooltip_front(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    table().SetTooltipV(fmt, args);
    va_end(args);
}
// To add another printf-style call, write one more front like these plus a forwarder in the ImGui
// section that passes __builtin_va_arg_pack() to it.
inline void set_item_tooltip_front(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    table().SetItemTooltipV(fmt, args);
    va_end(args);
}

} // namespace imgui_forwarders

//-----------------------------------------------------------------------------
// [SECTION] ImGui namespace
//-----------------------------------------------------------------------------

namespace ImGui {

// Calls of newer releases (see imgui_function_table.hpp).
void PushFont(ImFont *font, float font_size);
// Both are declared without the forwarder attributes. Their definitions further down in this
// namespace supply the inline bodies, so they reach the table like every other forwarder.
bool IsWindowDocked();

// The returned reference is whatever the table's GetIO entry yields. Reading or writing its fields
// from a plug-in only works because both sides compile ImGuiIO with the same configuration header.
IMGUI_FORWARDER ImGuiIO &GetIO() { return imgui_forwarders::table().GetIO(); }
IMGUI_FORWARDER ImGuiStyle &GetStyle() { return imgui_forwarders::table().GetStyle(); }

// Default arguments are not restated on these definitions. The toolkit header's declarations
// already supply them, and repeating a default on a later declaration in the same scope is
// ill-formed. A call such as Begin("x") therefore gets p_open and flags from the header.
IMGUI_FORWARDER bool Begin(const char *name, bool *p_open, ImGuiWindowFlags flags) { return imgui_forwarders::table().Begin(name, p_open, flags); }
IMGUI_FORWARDER void End() { imgui_forwarders::table().End(); }

// The table is a set of named function pointers and cannot hold overloads under one name. Each C++
// overload therefore maps to a suffixed entry: the string-id form to BeginChild_str, and the
// ImGuiID form to BeginChild_id.
IMGUI_FORWARDER bool BeginChild(const char *str_id, const ImVec2 &size, ImGuiChildFlags child_flags, ImGuiWindowFlags window_flags) { return imgui_forwarders::table().BeginChild_str(str_id, size, child_flags, window_flags); }
IMGUI_FORWARDER bool BeginChild(ImGuiID id, const ImVec2 &size, ImGuiChildFlags child_flags, ImGuiWindowFlags window_flags) { return imgui_forwarders::table().BeginChild_id(id, size, child_flags, window_flags); }
// EndChild is forwarded on its own. The pairing with BeginChild is whatever the host's toolkit
// requires; this layer adds no checks.
IMGUI_FORWARDER void EndChild() { imgui_forwarders::table().EndChild(); }

IMGUI_FORWARDER bool IsWindowAppearing() { return imgui_forwarders::table().IsWindowAppearing(); }
IMGUI_FORWARDER bool IsWindowCollapsed() { return imgui_forwarders::table().IsWindowCollapsed(); }
IMGUI_FORWARDER bool IsWindowFocused(ImGuiFocusedFlags flags) { return imgui_forwarders::table().IsWindowFocused(flags); }
IMGUI_FORWARDER bool IsWindowHovered(ImGuiHoveredFlags flags) { return imgui_forwarders::table().IsWindowHovered(flags); }
// The draw list is returned as a bare pointer. Its members are defined in the last section of this
// header, so drawing on it goes through the table as well.
IMGUI_FORWARDER ImDrawList *GetWindowDrawList() { return imgui_forwarders::table().GetWindowDrawList(); }
IMGUI_FORWARDER ImVec2 GetWindowPos() { return imgui_forwarders::table().GetWindowPos(); }
IMGUI_FORWARDER ImVec2 GetWindowSize() { return imgui_forwarders::table().GetWindowSize(); }
IMGUI_FORWARDER float GetWindowWidth() { return imgui_forwarders::table().GetWindowWidth(); }
IMGUI_FORWARDER float GetWindowHeight() { return imgui_forwarders::table().GetWindowHeight(); }

// pivot comes after cond; with the header defaults, a call with only pos uses the header's default
// condition and pivot.
IMGUI_FORWARDER void SetNextWindowPos(const ImVec2 &pos, ImGuiCond cond, const ImVec2 &pivot) { imgui_forwarders::table().SetNextWindowPos(pos, cond, pivot); }
IMGUI_FORWARDER void SetNextWindowSize(const ImVec2 &size, ImGuiCond cond) { imgui_forwarders::table().SetNextWindowSize(size, cond); }
// The callback and its data pointer are handed to the table unchanged. The callback is plug-in
// code, so it must stay loaded while the host may call it.
IMGUI_FORWARDER void SetNextWindowSizeConstraints(const ImVec2 &size_min, const ImVec2 &size_max, ImGuiSizeCallback custom_callback, void *custom_callback_data) { imgui_forwarders::table().SetNextWindowSizeConstraints(size_min, size_max, custom_callback, custom_callback_data); }
IMGUI_FORWARDER void SetNextWindowContentSize(const ImVec2 &size) { imgui_forwarders::table().SetNextWindowContentSize(size); }
IMGUI_FORWARDER void SetNextWindowCollapsed(bool collapsed, ImGuiCond cond) { imgui_forwarders::table().SetNextWindowCollapsed(collapsed, cond); }
IMGUI_FORWARDER void SetNextWindowFocus() { imgui_forwarders::table().SetNextWindowFocus(); }
IMGUI_FORWARDER void SetNextWindowBgAlpha(float alpha) { imgui_forwarders::table().SetNextWindowBgAlpha(alpha); }
IMGUI_FORWARDER void SetWindowPos(const ImVec2 &pos, ImGuiCond cond) { imgui_forwarders::table().SetWindowPos(pos, cond); }
IMGUI_FORWARDER void SetWindowSize(const ImVec2 &size, ImGuiCond cond) { imgui_forwarders::table().SetWindowSize(size, cond); }
IMGUI_FORWARDER void SetWindowCollapsed(bool collapsed, ImGuiCond cond) { imgui_forwarders::table().SetWindowCollapsed(collapsed, cond); }
IMGUI_FORWARDER void SetWindowFocus() { imgui_forwarders::table().SetWindowFocus(); }

// The content-region queries return the values computed by the host for the current window. The
// Min/Max forms are in window-local coordinates, unlike the screen positions of the cursor queries
// below.
IMGUI_FORWARDER ImVec2 GetContentRegionAvail() { return imgui_forwarders::table().GetContentRegionAvail(); }
IMGUI_FORWARDER ImVec2 GetContentRegionMax() { return imgui_forwarders::table().GetContentRegionMax(); }
IMGUI_FORWARDER ImVec2 GetWindowContentRegionMin() { return imgui_forwarders::table().GetWindowContentRegionMin(); }
IMGUI_FORWARDER ImVec2 GetWindowContentRegionMax() { return imgui_forwarders::table().GetWindowContentRegionMax(); }

IMGUI_FORWARDER float GetScrollX() { return imgui_forwarders::table().GetScrollX(); }
IMGUI_FORWARDER float GetScrollY() { return imgui_forwarders::table().GetScrollY(); }
// Setting a scroll value takes effect through the host's toolkit; this layer only forwards the
// float.
IMGUI_FORWARDER void SetScrollX(float scroll_x) { imgui_forwarders::table().SetScrollX(scroll_x); }
IMGUI_FORWARDER void SetScrollY(float scroll_y) { imgui_forwarders::table().SetScrollY(scroll_y); }
IMGUI_FORWARDER float GetScrollMaxX() { return imgui_forwarders::table().GetScrollMaxX(); }
IMGUI_FORWARDER float GetScrollMaxY() { return imgui_forwarders::table().GetScrollMaxY(); }
// The ratio places the current cursor position within the visible area; for example, 0.5f centers
// it.
IMGUI_FORWARDER void SetScrollHereX(float center_x_ratio) { imgui_forwarders::table().SetScrollHereX(center_x_ratio); }
IMGUI_FORWARDER void SetScrollHereY(float center_y_ratio) { imgui_forwarders::table().SetScrollHereY(center_y_ratio); }

// The table offers only the two-argument font entry. This one-argument call therefore forwards
// 0.0f as the size, and how the host's entry reads that size is up to the host.
IMGUI_FORWARDER void PushFont(ImFont *font) { imgui_forwarders::table().PushFont(font, 0.0f); }
// This defines the two-argument PushFont declared near the top of this namespace.
IMGUI_FORWARDER void PushFont(ImFont *font, float font_size) { imgui_forwarders::table().PushFont(font, font_size); }
IMGUI_FORWARDER void PopFont() { imgui_forwarders::table().PopFont(); }
// The two overloads differ only in the colour type. IM_COL32(...) yields an ImU32 and takes the
// _u32 entry, while an ImVec4 such as ImVec4(1,0,0,1) takes the _vec4 entry.
IMGUI_FORWARDER void PushStyleColor(ImGuiCol idx, ImU32 col) { imgui_forwarders::table().PushStyleColor_u32(idx, col); }
IMGUI_FORWARDER void PushStyleColor(ImGuiCol idx, const ImVec4 &col) { imgui_forwarders::table().PushStyleColor_vec4(idx, col); }
// count's default comes from the header. Pops must balance the pushes made by the plug-in, since
// the host keeps one shared style stack.
IMGUI_FORWARDER void PopStyleColor(int count) { imgui_forwarders::table().PopStyleColor(count); }
// Overload resolution picks the float entry for scalar style variables and the ImVec2 entry below
// for two-component ones. Passing the wrong kind for a given idx is left to the host's toolkit to
// catch.
IMGUI_FORWARDER void PushStyleVar(ImGuiStyleVar idx, float val) { imgui_forwarders::table().PushStyleVar_float(idx, val); }
IMGUI_FORWARDER void PushStyleVar(ImGuiStyleVar idx, const ImVec2 &val) { imgui_forwarders::table().PushStyleVar_vec2(idx, val); }
IMGUI_FORWARDER void PopStyleVar(int count) { imgui_forwarders::table().PopStyleVar(count); }
// Tab-stop and button-repeat pushes are stack-based like the style pushes, so each push needs its
// matching pop.
IMGUI_FORWARDER void PushTabStop(bool tab_stop) { imgui_forwarders::table().PushTabStop(tab_stop); }
IMGUI_FORWARDER void PopTabStop() { imgui_forwarders::table().PopTabStop(); }
IMGUI_FORWARDER void PushButtonRepeat(bool repeat) { imgui_forwarders::table().PushButtonRepeat(repeat); }
IMGUI_FORWARDER void PopButtonRepeat() { imgui_forwarders::table().PopButtonRepeat(); }

// The item width stack also lives in the host. SetNextItemWidth affects only the next item, while
// PushItemWidth lasts until PopItemWidth.
IMGUI_FORWARDER void PushItemWidth(float item_width) { imgui_forwarders::table().PushItemWidth(item_width); }
IMGUI_FORWARDER void PopItemWidth() { imgui_forwarders::table().PopItemWidth(); }
IMGUI_FORWARDER void SetNextItemWidth(float item_width) { imgui_forwarders::table().SetNextItemWidth(item_width); }
IMGUI_FORWARDER float CalcItemWidth() { return imgui_forwarders::table().CalcItemWidth(); }
// The wrap position is a local x coordinate; with the toolkit's rules, 0.0f wraps at the window
// edge.
IMGUI_FORWARDER void PushTextWrapPos(float wrap_local_pos_x) { imgui_forwarders::table().PushTextWrapPos(wrap_local_pos_x); }
IMGUI_FORWARDER void PopTextWrapPos() { imgui_forwarders::table().PopTextWrapPos(); }

IMGUI_FORWARDER ImFont *GetFont() { return imgui_forwarders::table().GetFont(); }
IMGUI_FORWARDER float GetFontSize() { return imgui_forwarders::table().GetFontSize(); }
IMGUI_FORWARDER ImVec2 GetFontTexUvWhitePixel() { return imgui_forwarders::table().GetFontTexUvWhitePixel(); }
// Three forms reach three entries. An ImGuiCol index such as ImGuiCol_Text is an int, so it
// selects _idx with alpha_mul from the header default. A ready ImU32 selects _u32, and an ImVec4
// selects _vec4.
IMGUI_FORWARDER ImU32 GetColorU32(ImGuiCol idx, float alpha_mul) { return imgui_forwarders::table().GetColorU32_idx(idx, alpha_mul); }
IMGUI_FORWARDER ImU32 GetColorU32(const ImVec4 &col) { return imgui_forwarders::table().GetColorU32_vec4(col); }
IMGUI_FORWARDER ImU32 GetColorU32(ImU32 col) { return imgui_forwarders::table().GetColorU32_u32(col); }
// A reference is returned, not a copy, so a value meant to outlive later style changes should be
// copied by the caller.
IMGUI_FORWARDER const ImVec4 &GetStyleColorVec4(ImGuiCol idx) { return imgui_forwarders::table().GetStyleColorVec4(idx); }

// The screen-position pair uses absolute coordinates. GetCursorPos and SetCursorPos and their X/Y
// parts below use window-local ones, as the local_pos and local_x names of the parameters show.
IMGUI_FORWARDER ImVec2 GetCursorScreenPos() { return imgui_forwarders::table().GetCursorScreenPos(); }
IMGUI_FORWARDER void SetCursorScreenPos(const ImVec2 &pos) { imgui_forwarders::table().SetCursorScreenPos(pos); }
IMGUI_FORWARDER ImVec2 GetCursorPos() { return imgui_forwarders::table().GetCursorPos(); }
IMGUI_FORWARDER float GetCursorPosX() { return imgui_forwarders::table().GetCursorPosX(); }
IMGUI_FORWARDER float GetCursorPosY() { return imgui_forwarders::table().GetCursorPosY(); }
IMGUI_FORWARDER void SetCursorPos(const ImVec2 &local_pos) { imgui_forwarders::table().SetCursorPos(local_pos); }
IMGUI_FORWARDER void SetCursorPosX(float local_x) { imgui_forwarders::table().SetCursorPosX(local_x); }
IMGUI_FORWARDER void SetCursorPosY(float local_y) { imgui_forwarders::table().SetCursorPosY(local_y); }
// The start position is where the window's first item was placed, in local coordinates, which
// makes it a reference point for the local setters above.
IMGUI_FORWARDER ImVec2 GetCursorStartPos() { return imgui_forwarders::table().GetCursorStartPos(); }

IMGUI_FORWARDER void Separator() { imgui_forwarders::table().Separator(); }
// Both arguments take header defaults, so SameLine() keeps the next item on this line with the
// style's default spacing.
IMGUI_FORWARDER void SameLine(float offset_from_start_x, float spacing) { imgui_forwarders::table().SameLine(offset_from_start_x, spacing); }
IMGUI_FORWARDER void NewLine() { imgui_forwarders::table().NewLine(); }
IMGUI_FORWARDER void Spacing() { imgui_forwarders::table().Spacing(); }
// Dummy reserves layout space of the given size without drawing anything, which suits custom
// drawing through the window draw list.
IMGUI_FORWARDER void Dummy(const ImVec2 &size) { imgui_forwarders::table().Dummy(size); }
// With indent_w of 0.0f, the toolkit uses the style's default indent, so Indent() and Unindent()
// with defaults balance each other.
IMGUI_FORWARDER void Indent(float indent_w) { imgui_forwarders::table().Indent(indent_w); }
IMGUI_FORWARDER void Unindent(float indent_w) { imgui_forwarders::table().Unindent(indent_w); }
// Groups must be closed in the same window they were opened in, because the host keeps the group
// stack.
IMGUI_FORWARDER void BeginGroup() { imgui_forwarders::table().BeginGroup(); }
IMGUI_FORWARDER void EndGroup() { imgui_forwarders::table().EndGroup(); }
IMGUI_FORWARDER void AlignTextToFramePadding() { imgui_forwarders::table().AlignTextToFramePadding(); }
IMGUI_FORWARDER float GetTextLineHeight() { return imgui_forwarders::table().GetTextLineHeight(); }
IMGUI_FORWARDER float GetTextLineHeightWithSpacing() { return imgui_forwarders::table().GetTextLineHeightWithSpacing(); }
IMGUI_FORWARDER float GetFrameHeight() { return imgui_forwarders::table().GetFrameHeight(); }
IMGUI_FORWARDER float GetFrameHeightWithSpacing() { return imgui_forwarders::table().GetFrameHeightWithSpacing(); }

// The four PushID forms map to four entries by argument type. A string literal takes _str, an
// object address takes _ptr, and a loop index takes _int. Each PushID needs a matching PopID.
IMGUI_FORWARDER void PushID(const char *str_id) { imgui_forwarders::table().PushID_str(str_id); }
// The range form hashes only the bytes before str_id_end. For example, begin pointing at "abc" and
// end at begin+2 hash "ab".
IMGUI_FORWARDER void PushID(const char *str_id_begin, const char *str_id_end) { imgui_forwarders::table().PushID_str_range(str_id_begin, str_id_end); }
IMGUI_FORWARDER void PushID(const void *ptr_id) { imgui_forwarders::table().PushID_ptr(ptr_id); }
IMGUI_FORWARDER void PushID(int int_id) { imgui_forwarders::table().PushID_int(int_id); }
IMGUI_FORWARDER void PopID() { imgui_forwarders::table().PopID(); }
// GetID computes the ID under the current ID stack without pushing anything, so it needs no pop.
IMGUI_FORWARDER ImGuiID GetID(const char *str_id) { return imgui_forwarders::table().GetID_str(str_id); }
IMGUI_FORWARDER ImGuiID GetID(const char *str_id_begin, const char *str_id_end) { return imgui_forwarders::table().GetID_str_range(str_id_begin, str_id_end); }
IMGUI_FORWARDER ImGuiID GetID(const void *ptr_id) { return imgui_forwarders::table().GetID_ptr(ptr_id); }

// With text_end at its default nullptr, the text runs to its terminator, and no format conversion
// is applied, so a "%" in the text is printed as is.
IMGUI_FORWARDER void TextUnformatted(const char *text, const char *text_end) { imgui_forwarders::table().TextUnformatted(text, text_end); }
// __builtin_va_arg_pack stands for the caller's own variadic arguments, so Text("x=%d", 5) expands
// at the call site into text_front("x=%d", 5). This works only because IMGUI_FORWARDER forces the
// inlining.
IMGUI_FORWARDER void Text(const char *fmt, ...) { imgui_forwarders::text_front(fmt, __builtin_va_arg_pack()); }
// The va_list forms need no front, because the caller has already built the list; they go straight
// to the table.
IMGUI_FORWARDER void TextV(const char *fmt, va_list args) { imgui_forwarders::table().TextV(fmt, args); }
// Same pattern as Text: col and fmt are named, and the rest of the call's arguments are packed
// through to text_colored_front.
IMGUI_FORWARDER void TextColored(const ImVec4 &col, const char *fmt, ...) { imgui_forwarders::text_colored_front(col, fmt, __builtin_va_arg_pack()); }
IMGUI_FORWARDER void TextColoredV(const ImVec4 &col, const char *fmt, va_list args) { imgui_forwarders::table().TextColoredV(col, fmt, args); }
IMGUI_FORWARDER void TextDisabled(const char *fmt, ...) { imgui_forwarders::text_disabled_front(fmt, __builtin_va_arg_pack()); }
IMGUI_FORWARDER void TextDisabledV(const char *fmt, va_list args) { imgui_forwarders::table().TextDisabledV(fmt, args); }
// The wrapped form still formats through fmt. Wrapping is done by the host against the current
// wrap position.
IMGUI_FORWARDER void TextWrapped(const char *fmt, ...) { imgui_forwarders::text_wrapped_front(fmt, __builtin_va_arg_pack()); }
IMGUI_FORWARDER void TextWrappedV(const char *fmt, va_list args) { imgui_forwarders::table().TextWrappedV(fmt, args); }
// label stays a plain string, and only the arguments after fmt are packed through to the front.
IMGUI_FORWARDER void LabelText(const char *label, const char *fmt, ...) { imgui_forwarders::label_text_front(label, fmt, __builtin_va_arg_pack()); }
IMGUI_FORWARDER void LabelTextV(const char *label, const char *fmt, va_list args) { imgui_forwarders::table().LabelTextV(label, fmt, args); }
IMGUI_FORWARDER void BulletText(const char *fmt, ...) { imgui_forwarders::bullet_text_front(fmt, __builtin_va_arg_pack()); }
IMGUI_FORWARDER void BulletTextV(const char *fmt, va_list args) { imgui_forwarders::table().BulletTextV(fmt, args); }
IMGUI_FORWARDER void SeparatorText(const char *label) { imgui_forwarders::table().SeparatorText(label); }

// size's header default lets the button size itself to its label, and the bool result reports a
// press in this frame.
IMGUI_FORWARDER bool Button(const char *label, const ImVec2 &size) { return imgui_forwarders::table().Button(label, size); }
IMGUI_FORWARDER bool SmallButton(const char *label) { return imgui_forwarders::table().SmallButton(label); }
IMGUI_FORWARDER bool InvisibleButton(const char *str_id, const ImVec2 &size, ImGuiButtonFlags flags) { return imgui_forwarders::table().InvisibleButton(str_id, size, flags); }
IMGUI_FORWARDER bool ArrowButton(const char *str_id, ImGuiDir dir) { return imgui_forwarders::table().ArrowButton(str_id, dir); }
IMGUI_FORWARDER bool Checkbox(const char *label, bool *v) { return imgui_forwarders::table().Checkbox(label, v); }
// The bool form only draws the state passed in and reports a click. The int form below writes
// v_button into *v when clicked, so several buttons sharing one int act as a group.
IMGUI_FORWARDER bool RadioButton(const char *label, bool active) { return imgui_forwarders::table().RadioButton_bool(label, active); }
IMGUI_FORWARDER bool RadioButton(const char *label, int *v, int v_button) { return imgui_forwarders::table().RadioButton_int(label, v, v_button); }
// fraction is drawn against the bar, and overlay nullptr leaves the toolkit's own percentage text.
IMGUI_FORWARDER void ProgressBar(float fraction, const ImVec2 &size_arg, const char *overlay) { imgui_forwarders::table().ProgressBar(fraction, size_arg, overlay); }
IMGUI_FORWARDER void Bullet() { imgui_forwarders::table().Bullet(); }

// The table's image entry takes an imgui_texture_ref instead of a bare ImTextureID.
IMGUI_FORWARDER void Image(ImTextureID user_texture_id, const ImVec2 &image_size, const ImVec2 &uv0, const ImVec2 &uv1, const ImVec4 &tint_col, const ImVec4 &border_col) {
    // The reference is built with nullptr as its first member and the caller's id as its second.
    imgui_forwarders::table().Image(imgui_texture_ref{nullptr, user_texture_id}, image_size, uv0, uv1, tint_col, border_col);
}

// EndCombo belongs only after a BeginCombo that returned true.
IMGUI_FORWARDER bool BeginCombo(const char *label, const char *preview_value, ImGuiComboFlags flags) { return imgui_forwarders::table().BeginCombo(label, preview_value, flags); }
IMGUI_FORWARDER void EndCombo() { imgui_forwarders::table().EndCombo(); }
// Each of the three Combo forms has its own entry: an array of item strings, a single
// zero-separated string, and a getter.
IMGUI_FORWARDER bool Combo(const char *label, int *current_item, const char *const items[], int items_count, int popup_max_height_in_items) { return imgui_forwarders::table().Combo_items(label, current_item, items, items_count, popup_max_height_in_items); }
// The items come from one string with each item ended by a zero and the list ended by an empty
// item, for example "One\0Two\0\0".
IMGUI_FORWARDER bool Combo(const char *label, int *current_item, const char *items_separated_by_zeros, int popup_max_height_in_items) { return imgui_forwarders::table().Combo_zero_separated(label, current_item, items_separated_by_zeros, popup_max_height_in_items); }
// The getter is plug-in code called with user_data and each index from 0 to items_count-1. It
// returns the label of that item.
IMGUI_FORWARDER bool Combo(const char *label, int *current_item, const char *(*getter)(void *user_data, int idx), void *user_data, int items_count, int popup_max_height_in_items) { return imgui_forwarders::table().Combo_getter(label, current_item, getter, user_data, items_count, popup_max_height_in_items); }

// v_min and v_max both 0 mean no clamping under the toolkit's rules; format is applied to the
// displayed value.
IMGUI_FORWARDER bool DragFloat(const char *label, float *v, float v_speed, float v_min, float v_max, const char *format, ImGuiSliderFlags flags) { return imgui_forwarders::table().DragFloat(label, v, v_speed, v_min, v_max, format, flags); }
// An array parameter decays to a pointer, so float v[2] is a float* here. The caller must supply
// at least two floats, or three for the 3 forms, and nothing checks the length.
IMGUI_FORWARDER bool DragFloat2(const char *label, float v[2], float v_speed, float v_min, float v_max, const char *format, ImGuiSliderFlags flags) { return imgui_forwarders::table().DragFloat2(label, v, v_speed, v_min, v_max, format, flags); }
IMGUI_FORWARDER bool DragFloat3(const char *label, float v[3], float v_speed, float v_min, float v_max, const char *format, ImGuiSliderFlags flags) { return imgui_forwarders::table().DragFloat3(label, v, v_speed, v_min, v_max, format, flags); }
IMGUI_FORWARDER bool DragInt(const char *label, int *v, float v_speed, int v_min, int v_max, const char *format, ImGuiSliderFlags flags) { return imgui_forwarders::table().DragInt(label, v, v_speed, v_min, v_max, format, flags); }

// Sliders clamp to v_min and v_max, whereas the drag forms above only clamp when a range is given.
IMGUI_FORWARDER bool SliderFloat(const char *label, float *v, float v_min, float v_max, const char *format, ImGuiSliderFlags flags) { return imgui_forwarders::table().SliderFloat(label, v, v_min, v_max, format, flags); }
IMGUI_FORWARDER bool SliderFloat2(const char *label, float v[2], float v_min, float v_max, const char *format, ImGuiSliderFlags flags) { return imgui_forwarders::table().SliderFloat2(label, v, v_min, v_max, format, flags); }
IMGUI_FORWARDER bool SliderFloat3(const char *label, float v[3], float v_min, float v_max, const char *format, ImGuiSliderFlags flags) { return imgui_forwarders::table().SliderFloat3(label, v, v_min, v_max, format, flags); }
IMGUI_FORWARDER bool SliderInt(const char *label, int *v, int v_min, int v_max, const char *format, ImGuiSliderFlags flags) { return imgui_forwarders::table().SliderInt(label, v, v_min, v_max, format, flags); }

// desc_id labels the button for its ID and tooltip, and the colour is only shown, never edited.
IMGUI_FORWARDER bool ColorButton(const char *desc_id, const ImVec4 &col, ImGuiColorEditFlags flags, const ImVec2 &size) { return imgui_forwarders::table().ColorButton(desc_id, col, flags, size); }

// A TreeNode or TreeNodeEx that returns true has pushed onto the ID and indent stacks, and TreePop
// must then follow. CollapsingHeader pushes nothing and needs no pop.
IMGUI_FORWARDER bool TreeNode(const char *label) { return imgui_forwarders::table().TreeNode(label); }
IMGUI_FORWARDER bool TreeNodeEx(const char *label, ImGuiTreeNodeFlags flags) { return imgui_forwarders::table().TreeNodeEx(label, flags); }
IMGUI_FORWARDER void TreePop() { imgui_forwarders::table().TreePop(); }
IMGUI_FORWARDER bool CollapsingHeader(const char *label, ImGuiTreeNodeFlags flags) { return imgui_forwarders::table().CollapsingHeader_flags(label, flags); }
// With p_visible, the header shows a close button that sets *p_visible to false when pressed.
IMGUI_FORWARDER bool CollapsingHeader(const char *label, bool *p_visible, ImGuiTreeNodeFlags flags) { return imgui_forwarders::table().CollapsingHeader_visible(label, p_visible, flags); }
// The open state applies only to the next tree node or header, under the usual ImGuiCond rules.
IMGUI_FORWARDER void SetNextItemOpen(bool is_open, ImGuiCond cond) { imgui_forwarders::table().SetNextItemOpen(is_open, cond); }

// The bool form only reports a click. The pointer form also toggles *p_selected when clicked.
IMGUI_FORWARDER bool Selectable(const char *label, bool selected, ImGuiSelectableFlags flags, const ImVec2 &size) { return imgui_forwarders::table().Selectable_bool(label, selected, flags, size); }
IMGUI_FORWARDER bool Selectable(const char *label, bool *p_selected, ImGuiSelectableFlags flags, const ImVec2 &size) { return imgui_forwarders::table().Selectable_ptr(label, p_selected, flags, size); }

// EndTooltip belongs only after a BeginTooltip that returned true. BeginItemTooltip adds a hover
// test of the last item before opening.
IMGUI_FORWARDER bool BeginTooltip() { return imgui_forwarders::table().BeginTooltip(); }
IMGUI_FORWARDER void EndTooltip() { imgui_forwarders::table().EndTooltip(); }
// Packed through set_tooltip_front exactly like Text.
IMGUI_FORWARDER void SetTooltip(const char *fmt, ...) { imgui_forwarders::set_tooltip_front(fmt, __builtin_va_arg_pack()); }
IMGUI_FORWARDER void SetTooltipV(const char *fmt, va_list args) { imgui_forwarders::table().SetTooltipV(fmt, args); }
IMGUI_FORWARDER bool BeginItemTooltip() { return imgui_forwarders::table().BeginItemTooltip(); }
// Packed through set_item_tooltip_front. The hover test on the last item is done by the host's
// entry.
IMGUI_FORWARDER void SetItemTooltip(const char *fmt, ...) { imgui_forwarders::set_item_tooltip_front(fmt, __builtin_va_arg_pack()); }
IMGUI_FORWARDER void SetItemTooltipV(const char *fmt, va_list args) { imgui_forwarders::table().SetItemTooltipV(fmt, args); }

// EndPopup is called only when BeginPopup, or a context form below, returned true.
IMGUI_FORWARDER bool BeginPopup(const char *str_id, ImGuiWindowFlags flags) { return imgui_forwarders::table().BeginPopup(str_id, flags); }
IMGUI_FORWARDER void EndPopup() { imgui_forwarders::table().EndPopup(); }
// Only the string-id entry of OpenPopup is offered, hence the _str suffix. The popup opens when
// BeginPopup with the same id runs under the same ID stack.
IMGUI_FORWARDER void OpenPopup(const char *str_id, ImGuiPopupFlags popup_flags) { imgui_forwarders::table().OpenPopup_str(str_id, popup_flags); }
IMGUI_FORWARDER void CloseCurrentPopup() { imgui_forwarders::table().CloseCurrentPopup(); }
IMGUI_FORWARDER bool BeginPopupContextItem(const char *str_id, ImGuiPopupFlags popup_flags) { return imgui_forwarders::table().BeginPopupContextItem(str_id, popup_flags); }
IMGUI_FORWARDER bool BeginPopupContextWindow(const char *str_id, ImGuiPopupFlags popup_flags) { return imgui_forwarders::table().BeginPopupContextWindow(str_id, popup_flags); }
IMGUI_FORWARDER bool IsPopupOpen(const char *str_id, ImGuiPopupFlags flags) { return imgui_forwarders::table().IsPopupOpen(str_id, flags); }

// EndTable belongs only after a BeginTable that returned true. Columns are set up with
// TableSetupColumn before TableHeadersRow and before the first row.
IMGUI_FORWARDER bool BeginTable(const char *str_id, int column, ImGuiTableFlags flags, const ImVec2 &outer_size, float inner_width) { return imgui_forwarders::table().BeginTable(str_id, column, flags, outer_size, inner_width); }
IMGUI_FORWARDER void EndTable() { imgui_forwarders::table().EndTable(); }
IMGUI_FORWARDER void TableNextRow(ImGuiTableRowFlags row_flags, float min_row_height) { imgui_forwarders::table().TableNextRow(row_flags, min_row_height); }
// TableNextColumn returns false when the cell is clipped, so its content may be skipped.
IMGUI_FORWARDER bool TableNextColumn() { return imgui_forwarders::table().TableNextColumn(); }
IMGUI_FORWARDER bool TableSetColumnIndex(int column_n) { return imgui_forwarders::table().TableSetColumnIndex(column_n); }
IMGUI_FORWARDER void TableSetupColumn(const char *label, ImGuiTableColumnFlags flags, float init_width_or_weight, ImGuiID user_id) { imgui_forwarders::table().TableSetupColumn(label, flags, init_width_or_weight, user_id); }
IMGUI_FORWARDER void TableHeadersRow() { imgui_forwarders::table().TableHeadersRow(); }
IMGUI_FORWARDER int TableGetColumnIndex() { return imgui_forwarders::table().TableGetColumnIndex(); }
IMGUI_FORWARDER int TableGetRowIndex() { return imgui_forwarders::table().TableGetRowIndex(); }
// column_n of -1 (the header default) targets the current column for cell targets.
IMGUI_FORWARDER void TableSetBgColor(ImGuiTableBgTarget target, ImU32 color, int column_n) { imgui_forwarders::table().TableSetBgColor(target, color, column_n); }

// This defines the IsWindowDocked declared at the top of this namespace. The answer comes entirely
// from the host's entry.
IMGUI_FORWARDER bool IsWindowDocked() { return imgui_forwarders::table().IsWindowDocked(); }

// Disabled blocks nest on a host stack, so each BeginDisabled needs an EndDisabled, including when
// disabled is false.
IMGUI_FORWARDER void BeginDisabled(bool disabled) { imgui_forwarders::table().BeginDisabled(disabled); }
IMGUI_FORWARDER void EndDisabled() { imgui_forwarders::table().EndDisabled(); }

// This is the window-level clip rect, which affects both item clipping and the current window's
// draw list. The ImDrawList member of the same name further down affects only that list.
IMGUI_FORWARDER void PushClipRect(const ImVec2 &clip_rect_min, const ImVec2 &clip_rect_max, bool intersect_with_current_clip_rect) { imgui_forwarders::table().PushClipRect(clip_rect_min, clip_rect_max, intersect_with_current_clip_rect); }
IMGUI_FORWARDER void PopClipRect() { imgui_forwarders::table().PopClipRect(); }

// Both calls refer to items that come after them in layout order.
IMGUI_FORWARDER void SetItemDefaultFocus() { imgui_forwarders::table().SetItemDefaultFocus(); }
IMGUI_FORWARDER void SetNextItemAllowOverlap() { imgui_forwarders::table().SetNextItemAllowOverlap(); }

// Each item query refers to the last item submitted in the current window, so it must follow that
// item directly.
IMGUI_FORWARDER bool IsItemHovered(ImGuiHoveredFlags flags) { return imgui_forwarders::table().IsItemHovered(flags); }
IMGUI_FORWARDER bool IsItemActive() { return imgui_forwarders::table().IsItemActive(); }
IMGUI_FORWARDER bool IsItemFocused() { return imgui_forwarders::table().IsItemFocused(); }
IMGUI_FORWARDER bool IsItemClicked(ImGuiMouseButton mouse_button) { return imgui_forwarders::table().IsItemClicked(mouse_button); }
IMGUI_FORWARDER bool IsItemVisible() { return imgui_forwarders::table().IsItemVisible(); }
IMGUI_FORWARDER bool IsItemEdited() { return imgui_forwarders::table().IsItemEdited(); }
IMGUI_FORWARDER bool IsItemActivated() { return imgui_forwarders::table().IsItemActivated(); }
IMGUI_FORWARDER bool IsItemDeactivated() { return imgui_forwarders::table().IsItemDeactivated(); }
IMGUI_FORWARDER bool IsItemDeactivatedAfterEdit() { return imgui_forwarders::table().IsItemDeactivatedAfterEdit(); }
IMGUI_FORWARDER bool IsAnyItemHovered() { return imgui_forwarders::table().IsAnyItemHovered(); }
IMGUI_FORWARDER bool IsAnyItemActive() { return imgui_forwarders::table().IsAnyItemActive(); }
// The item rectangle is in screen coordinates, which fits drawing on the window draw list around
// the last item.
IMGUI_FORWARDER ImVec2 GetItemRectMin() { return imgui_forwarders::table().GetItemRectMin(); }
IMGUI_FORWARDER ImVec2 GetItemRectMax() { return imgui_forwarders::table().GetItemRectMax(); }
IMGUI_FORWARDER ImVec2 GetItemRectSize() { return imgui_forwarders::table().GetItemRectSize(); }

// Background and foreground lists are drawn behind and over all windows. They reach the same
// member forwarders as window lists.
IMGUI_FORWARDER ImDrawList *GetBackgroundDrawList() { return imgui_forwarders::table().GetBackgroundDrawList(); }
IMGUI_FORWARDER ImDrawList *GetForegroundDrawList() { return imgui_forwarders::table().GetForegroundDrawList(); }
// GetTime is in seconds as a double, and GetFrameCount counts the host's frames.
IMGUI_FORWARDER double GetTime() { return imgui_forwarders::table().GetTime(); }
IMGUI_FORWARDER int GetFrameCount() { return imgui_forwarders::table().GetFrameCount(); }

// With hide_text_after_double_hash true, text after "##" is not measured, and wrap_width of -1
// (the header default) disables wrapping.
IMGUI_FORWARDER ImVec2 CalcTextSize(const char *text, const char *text_end, bool hide_text_after_double_hash, float wrap_width) { return imgui_forwarders::table().CalcTextSize(text, text_end, hide_text_after_double_hash, wrap_width); }
IMGUI_FORWARDER ImVec4 ColorConvertU32ToFloat4(ImU32 in) { return imgui_forwarders::table().ColorConvertU32ToFloat4(in); }
IMGUI_FORWARDER ImU32 ColorConvertFloat4ToU32(const ImVec4 &in) { return imgui_forwarders::table().ColorConvertFloat4ToU32(in); }
// The results are written through the out references; all channels are floats from 0 to 1.
IMGUI_FORWARDER void ColorConvertRGBtoHSV(float r, float g, float b, float &out_h, float &out_s, float &out_v) { imgui_forwarders::table().ColorConvertRGBtoHSV(r, g, b, out_h, out_s, out_v); }
IMGUI_FORWARDER void ColorConvertHSVtoRGB(float h, float s, float v, float &out_r, float &out_g, float &out_b) { imgui_forwarders::table().ColorConvertHSVtoRGB(h, s, v, out_r, out_g, out_b); }

IMGUI_FORWARDER bool IsMouseDown(ImGuiMouseButton button) { return imgui_forwarders::table().IsMouseDown(button); }
// With repeat true, held buttons report repeated clicks at the toolkit's repeat rate.
IMGUI_FORWARDER bool IsMouseClicked(ImGuiMouseButton button, bool repeat) { return imgui_forwarders::table().IsMouseClicked(button, repeat); }
IMGUI_FORWARDER bool IsMouseReleased(ImGuiMouseButton button) { return imgui_forwarders::table().IsMouseReleased(button); }
IMGUI_FORWARDER bool IsMouseDoubleClicked(ImGuiMouseButton button) { return imgui_forwarders::table().IsMouseDoubleClicked(button); }
IMGUI_FORWARDER bool IsMouseHoveringRect(const ImVec2 &r_min, const ImVec2 &r_max, bool clip) { return imgui_forwarders::table().IsMouseHoveringRect(r_min, r_max, clip); }
IMGUI_FORWARDER ImVec2 GetMousePos() { return imgui_forwarders::table().GetMousePos(); }
// lock_threshold of -1 uses the io default drag threshold.
IMGUI_FORWARDER bool IsMouseDragging(ImGuiMouseButton button, float lock_threshold) { return imgui_forwarders::table().IsMouseDragging(button, lock_threshold); }
IMGUI_FORWARDER ImVec2 GetMouseDragDelta(ImGuiMouseButton button, float lock_threshold) { return imgui_forwarders::table().GetMouseDragDelta(button, lock_threshold); }
IMGUI_FORWARDER void ResetMouseDragDelta(ImGuiMouseButton button) { imgui_forwarders::table().ResetMouseDragDelta(button); }

// Memory from MemAlloc comes from the table's allocator, so it must go back through MemFree rather
// than free or delete.
IMGUI_FORWARDER void *MemAlloc(size_t size) { return imgui_forwarders::table().MemAlloc(size); }
IMGUI_FORWARDER void MemFree(void *ptr) { imgui_forwarders::table().MemFree(ptr); }

} // namespace ImGui

//-----------------------------------------------------------------------------
// [SECTION] ImDrawList members
//-----------------------------------------------------------------------------

IMGUI_FORWARDER void ImDrawList::PushClipRect(const ImVec2 &clip_rect_min, const ImVec2 &clip_rect_max, bool intersect_with_current_clip_rect) { imgui_forwarders::table().ImDrawList_PushClipRect(this, clip_rect_min, clip_rect_max, intersect_with_current_clip_rect); }
// These are the toolkit header's own ImDrawList members, defined out of class. Each one passes
// this as the first argument of its table entry. The header's inline helpers that call them, such
// as PathStroke calling AddPolyline or PathFillConvex calling AddConvexPolyFilled, therefore also
// reach the table.
IMGUI_FORWARDER void ImDrawList::PushClipRectFullScreen() { imgui_forwarders::table().ImDrawList_PushClipRectFullScreen(this); }
// Pops must balance the list's own clip pushes; this stack is separate from the window-level one
// in the ImGui section.
IMGUI_FORWARDER void ImDrawList::PopClipRect() { imgui_forwarders::table().ImDrawList_PopClipRect(this); }
// thickness defaults to 1.0f from the header. The colour is a packed ImU32 such as IM_COL32(255,
// 0, 0, 255).
IMGUI_FORWARDER void ImDrawList::AddLine(const ImVec2 &p1, const ImVec2 &p2, ImU32 col, float thickness) { imgui_forwarders::table().ImDrawList_AddLine(this, p1, p2, col, thickness); }
// rounding 0 gives square corners, and flags select which corners are rounded.
IMGUI_FORWARDER void ImDrawList::AddRect(const ImVec2 &p_min, const ImVec2 &p_max, ImU32 col, float rounding, ImDrawFlags flags, float thickness) { imgui_forwarders::table().ImDrawList_AddRect(this, p_min, p_max, col, rounding, flags, thickness); }
IMGUI_FORWARDER void ImDrawList::AddRectFilled(const ImVec2 &p_min, const ImVec2 &p_max, ImU32 col, float rounding, ImDrawFlags flags) { imgui_forwarders::table().ImDrawList_AddRectFilled(this, p_min, p_max, col, rounding, flags); }
// The four corner colours go clockwise from the upper left: upper left, upper right, bottom right,
// bottom left.
IMGUI_FORWARDER void ImDrawList::AddRectFilledMultiColor(const ImVec2 &p_min, const ImVec2 &p_max, ImU32 col_upr_left, ImU32 col_upr_right, ImU32 col_bot_right, ImU32 col_bot_left) { imgui_forwarders::table().ImDrawList_AddRectFilledMultiColor(this, p_min, p_max, col_upr_left, col_upr_right, col_bot_right, col_bot_left); }
// The filled quad and triangle forms expect their points in a consistent winding.
IMGUI_FORWARDER void ImDrawList::AddQuadFilled(const ImVec2 &p1, const ImVec2 &p2, const ImVec2 &p3, const ImVec2 &p4, ImU32 col) { imgui_forwarders::table().ImDrawList_AddQuadFilled(this, p1, p2, p3, p4, col); }
IMGUI_FORWARDER void ImDrawList::AddTriangleFilled(const ImVec2 &p1, const ImVec2 &p2, const ImVec2 &p3, ImU32 col) { imgui_forwarders::table().ImDrawList_AddTriangleFilled(this, p1, p2, p3, col); }
// num_segments of 0 lets the toolkit choose the segment count from the radius.
IMGUI_FORWARDER void ImDrawList::AddCircle(const ImVec2 &center, float radius, ImU32 col, int num_segments, float thickness) { imgui_forwarders::table().ImDrawList_AddCircle(this, center, radius, col, num_segments, thickness); }
IMGUI_FORWARDER void ImDrawList::AddCircleFilled(const ImVec2 &center, float radius, ImU32 col, int num_segments) { imgui_forwarders::table().ImDrawList_AddCircleFilled(this, center, radius, col, num_segments); }
// With text_end nullptr, the text runs to its terminator, and it is drawn with the current font at
// pos.
IMGUI_FORWARDER void ImDrawList::AddText(const ImVec2 &pos, ImU32 col, const char *text_begin, const char *text_end) { imgui_forwarders::table().ImDrawList_AddText(this, pos, col, text_begin, text_end); }
// Passing ImDrawFlags_Closed in flags joins the last point back to the first. num_points below 2
// draws nothing.
IMGUI_FORWARDER void ImDrawList::AddPolyline(const ImVec2 *points, int num_points, ImU32 col, ImDrawFlags flags, float thickness) { imgui_forwarders::table().ImDrawList_AddPolyline(this, points, num_points, col, flags, thickness); }
// The fill is only correct for convex polygons.
IMGUI_FORWARDER void ImDrawList::AddConvexPolyFilled(const ImVec2 *points, int num_points, ImU32 col) { imgui_forwarders::table().ImDrawList_AddConvexPolyFilled(this, points, num_points, col); }
// Like Image above, the id is wrapped in an imgui_texture_ref with nullptr as its first member.
IMGUI_FORWARDER void ImDrawList::AddImage(ImTextureID user_texture_id, const ImVec2 &p_min, const ImVec2 &p_max, const ImVec2 &uv_min, const ImVec2 &uv_max, ImU32 col) {
    imgui_forwarders::table().ImDrawList_AddImage(this, imgui_texture_ref{nullptr, user_texture_id}, p_min, p_max, uv_min, uv_max, col);
}
// The angles are in radians. The arc only adds points to the list's path, which a following
// PathStroke or PathFillConvex consumes and clears.
IMGUI_FORWARDER void ImDrawList::PathArcTo(const ImVec2 &center, float radius, float a_min, float a_max, int num_segments) { imgui_forwarders::table().ImDrawList_PathArcTo(this, center, radius, a_min, a_max, num_segments); }
// PrimReserve grows the buffers by exactly these counts. The header's inline PrimWriteVtx and
// PrimWriteIdx then write directly into the reserved space, which relies on the shared ImDrawVert
// layout. Unused space must be returned with PrimUnreserve.
IMGUI_FORWARDER void ImDrawList::PrimReserve(int idx_count, int vtx_count) { imgui_forwarders::table().ImDrawList_PrimReserve(this, idx_count, vtx_count); }
IMGUI_FORWARDER void ImDrawList::PrimUnreserve(int idx_count, int vtx_count) { imgui_forwarders::table().ImDrawList_PrimUnreserve(this, idx_count, vtx_count); }
// PrimRect writes 6 indices and 4 vertices into the reservation, so PrimReserve(6, 4) covers one
// rectangle and PrimReserve(12, 8) covers two.
IMGUI_FORWARDER void ImDrawList::PrimRect(const ImVec2 &a, const ImVec2 &b, ImU32 col) { imgui_forwarders::table().ImDrawList_PrimRect(this, a, b, col); }
// Same counts as PrimRect, with uv_a and uv_b mapped to the corners a and b.
IMGUI_FORWARDER void ImDrawList::PrimRectUV(const ImVec2 &a, const ImVec2 &b, const ImVec2 &uv_a, const ImVec2 &uv_b, ImU32 col) { imgui_forwarders::table().ImDrawList_PrimRectUV(this, a, b, uv_a, uv_b, col); }

#undef IMGUI_FORWARDER
