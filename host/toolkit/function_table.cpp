// The toolkit function table handed to plug-ins: direct entries into the
// toolkit where the 1.90.1 call has the table's signature, small adapters
// where the plug-ins use calls of newer releases.
#include "font_size_stack.hpp"
#include "item_recorder.hpp"
#include "overlay.hpp"
#include "window_answers.hpp"

#include "host/imgui_function_table.hpp"

#include <imgui_internal.h>

#include <string>

namespace hostsim {
namespace {

// Plug-ins ask for these toolkit versions; one table layout serves them all.
constexpr uint32_t offered_versions[] = {19222, 19250, 19040};

//-----------------------------------------------------------------------------
// Adapters
//-----------------------------------------------------------------------------

// ClampOnInput of newer releases is AlwaysClamp here (dragging clamps anyway).
ImGuiSliderFlags slider_flags(ImGuiSliderFlags flags) {
    // Example: flags holding ClampOnInput and Logarithmic come back as AlwaysClamp and
    // Logarithmic; the one bit is cleared and AlwaysClamp is set in its place, and flags without
    // ClampOnInput return unchanged.
    if (flags & ImGuiSliderFlags_ClampOnInput)
        flags = (flags & ~ImGuiSliderFlags_ClampOnInput) | ImGuiSliderFlags_AlwaysClamp;
    return flags;
}

// The 1.90 toolkit refuses AlwaysAutoResize as a child's window flag (it
// wants the child flag). Plug-ins pass it with an explicit size, which is
// what the child then gets.
ImGuiWindowFlags child_window_flags(ImGuiWindowFlags flags) {
    // Only AlwaysAutoResize is cleared; every other window flag and the child flags reach
    // BeginChild as given, so the child takes the explicit size the plug-in passed.
    return flags & ~ImGuiWindowFlags_AlwaysAutoResize;
}

// Both BeginChild entries route their window flags through child_window_flags, so string-id and
// numeric-id children are treated alike; the caller still calls EndChild whatever BeginChild
// returns, as the toolkit requires.
bool begin_child_str(const char *str_id, const ImVec2 &size, ImGuiChildFlags child_flags, ImGuiWindowFlags window_flags) {
    return ImGui::BeginChild(str_id, size, child_flags, child_window_flags(window_flags));
}
bool begin_child_id(ImGuiID id, const ImVec2 &size, ImGuiChildFlags child_flags, ImGuiWindowFlags window_flags) {
    return ImGui::BeginChild(id, size, child_flags, child_window_flags(window_flags));
}

// The host's toolkit has no docking: a top-level window reports what the
// script chose (dock on|off); a child window is never docked itself.
bool is_window_docked() {
    // The answers are looked up first; when there are none the result is false whatever window is
    // current.
    const window_answers *answers = current_window_answers();
    // GetCurrentWindowRead can be null outside any window; the && chain tests it before reading
    // Flags, so a call between windows returns false rather than dereferencing null.
    const ImGuiWindow *window = ImGui::GetCurrentWindowRead();
    // Example: answers with docked true inside a top-level Begin window give true; the same
    // answers inside a BeginChild give false, because that window carries
    // ImGuiWindowFlags_ChildWindow.
    return answers != nullptr && answers->docked && window != nullptr && !(window->Flags & ImGuiWindowFlags_ChildWindow);
}

// String ids pushed by plug-ins make up the ID paths scripts name items by.
void push_id_str(const char *str_id) {
    // The toolkit push comes first, so the id stack matches what the plug-in asked for even when
    // no recorder is active; the note runs only while an item recorder is current.
    ImGui::PushID(str_id);
    // A null id is noted as an empty string, so the recorder still hears of the push.
    if (item_recorder *recorder = current_item_recorder())
        recorder->note_pushed_id(str_id != nullptr ? str_id : "");
}
void push_id_str_range(const char *begin, const char *end) {
    // end marks one past the last character of the id, and the toolkit hashes exactly that range.
    ImGui::PushID(begin, end);
    if (item_recorder *recorder = current_item_recorder())
        recorder->note_pushed_id(end != nullptr ? std::string(begin, end) : std::string(begin));
}

// A widget entry that names its label to the item recorder before drawing,
// so the item is recorded even where the toolkit clips it or reports no label.
template <typename Entry, Entry widget>
struct labelled;
// Only this partial specialization is defined: Entry must be a plain function pointer whose first
// parameter is const char *, so wrapping an entry without a leading label fails to compile against
// the bare primary template.
template <typename Result, typename... Args, Result (*widget)(const char *, Args...)>
struct labelled<Result (*)(const char *, Args...), widget> {
    // call has exactly the entry's signature, so its address can be stored in the table; the
    // remaining arguments are passed on with the types the entry declares.
    static Result call(const char *label, Args... args) {
        // The scope object lives until the widget returns, so the label is known to the recorder
        // for the whole widget call, even when the toolkit returns early.
        const item_label_scope scope(label);
        return widget(label, args...);
    }
};

// Texture references carry only a texture id (a view handle) from plug-ins.
void image(imgui_texture_ref texture, const ImVec2 &size, const ImVec2 &uv0, const ImVec2 &uv1, const ImVec4 &tint, const ImVec4 &border) {
    // Only texture_id from the reference reaches ImGui::Image; the tint and border colours are
    // passed through as given.
    ImGui::Image(texture.texture_id, size, uv0, uv1, tint, border);
}

// The drag and slider adapters keep the toolkit's argument order and change only the flags,
// through slider_flags; build_table wraps them in labelled so they are recorded like the other
// widgets.
bool drag_float(const char *label, float *v, float speed, float v_min, float v_max, const char *format, ImGuiSliderFlags flags) {
    return ImGui::DragFloat(label, v, speed, v_min, v_max, format, slider_flags(flags));
}
bool drag_float2(const char *label, float v[2], float speed, float v_min, float v_max, const char *format, ImGuiSliderFlags flags) {
    return ImGui::DragFloat2(label, v, speed, v_min, v_max, format, slider_flags(flags));
}
bool drag_float3(const char *label, float v[3], float speed, float v_min, float v_max, const char *format, ImGuiSliderFlags flags) {
    return ImGui::DragFloat3(label, v, speed, v_min, v_max, format, slider_flags(flags));
}
bool drag_int(const char *label, int *v, float speed, int v_min, int v_max, const char *format, ImGuiSliderFlags flags) {
    return ImGui::DragInt(label, v, speed, v_min, v_max, format, slider_flags(flags));
}
bool slider_float(const char *label, float *v, float v_min, float v_max, const char *format, ImGuiSliderFlags flags) {
    return ImGui::SliderFloat(label, v, v_min, v_max, format, slider_flags(flags));
}
bool slider_float2(const char *label, float v[2], float v_min, float v_max, const char *format, ImGuiSliderFlags flags) {
    return ImGui::SliderFloat2(label, v, v_min, v_max, format, slider_flags(flags));
}
bool slider_float3(const char *label, float v[3], float v_min, float v_max, const char *format, ImGuiSliderFlags flags) {
    return ImGui::SliderFloat3(label, v, v_min, v_max, format, slider_flags(flags));
}
bool slider_int(const char *label, int *v, int v_min, int v_max, const char *format, ImGuiSliderFlags flags) {
    return ImGui::SliderInt(label, v, v_min, v_max, format, slider_flags(flags));
}

//-----------------------------------------------------------------------------
// The table
//-----------------------------------------------------------------------------

// Overloaded toolkit functions are picked by the entry's type.
imgui_function_table build_table() {
    // t{} zero-initializes every entry, so any entry this function does not assign stays a null
    // pointer in the table handed to plug-ins.
    imgui_function_table t{};
    t.GetIO = &ImGui::GetIO;
    t.GetStyle = &ImGui::GetStyle;

    t.Begin = &ImGui::Begin;
    t.End = &ImGui::End;
    t.BeginChild_str = &begin_child_str;
    t.BeginChild_id = &begin_child_id;
    t.EndChild = &ImGui::EndChild;

    t.IsWindowAppearing = &ImGui::IsWindowAppearing;
    t.IsWindowCollapsed = &ImGui::IsWindowCollapsed;
    t.IsWindowFocused = &ImGui::IsWindowFocused;
    t.IsWindowHovered = &ImGui::IsWindowHovered;
    t.GetWindowDrawList = &ImGui::GetWindowDrawList;
    t.GetWindowPos = &ImGui::GetWindowPos;
    t.GetWindowSize = &ImGui::GetWindowSize;
    t.GetWindowWidth = &ImGui::GetWindowWidth;
    t.GetWindowHeight = &ImGui::GetWindowHeight;

    t.SetNextWindowPos = &ImGui::SetNextWindowPos;
    t.SetNextWindowSize = &ImGui::SetNextWindowSize;
    t.SetNextWindowSizeConstraints = &ImGui::SetNextWindowSizeConstraints;
    t.SetNextWindowContentSize = &ImGui::SetNextWindowContentSize;
    t.SetNextWindowCollapsed = &ImGui::SetNextWindowCollapsed;
    t.SetNextWindowFocus = &ImGui::SetNextWindowFocus;
    t.SetNextWindowBgAlpha = &ImGui::SetNextWindowBgAlpha;
    t.SetWindowPos = &ImGui::SetWindowPos;
    t.SetWindowSize = &ImGui::SetWindowSize;
    t.SetWindowCollapsed = &ImGui::SetWindowCollapsed;
    t.SetWindowFocus = &ImGui::SetWindowFocus;

    t.GetContentRegionAvail = &ImGui::GetContentRegionAvail;
    t.GetContentRegionMax = &ImGui::GetContentRegionMax;
    t.GetWindowContentRegionMin = &ImGui::GetWindowContentRegionMin;
    t.GetWindowContentRegionMax = &ImGui::GetWindowContentRegionMax;

    t.GetScrollX = &ImGui::GetScrollX;
    t.GetScrollY = &ImGui::GetScrollY;
    t.SetScrollX = &ImGui::SetScrollX;
    t.SetScrollY = &ImGui::SetScrollY;
    t.GetScrollMaxX = &ImGui::GetScrollMaxX;
    t.GetScrollMaxY = &ImGui::GetScrollMaxY;
    t.SetScrollHereX = &ImGui::SetScrollHereX;
    t.SetScrollHereY = &ImGui::SetScrollHereY;

    // The font entries go through font_size_stack, so each PushFont records its size next to the
    // toolkit's own font push and the matching PopFont restores the enclosing size; the two
    // entries must stay paired.
    t.PushFont = &font_size_stack::push;
    t.PopFont = &font_size_stack::pop;
    t.PushStyleColor_u32 = &ImGui::PushStyleColor;
    t.PushStyleColor_vec4 = &ImGui::PushStyleColor;
    t.PopStyleColor = &ImGui::PopStyleColor;
    t.PushStyleVar_float = &ImGui::PushStyleVar;
    t.PushStyleVar_vec2 = &ImGui::PushStyleVar;
    t.PopStyleVar = &ImGui::PopStyleVar;
    t.PushTabStop = &ImGui::PushTabStop;
    t.PopTabStop = &ImGui::PopTabStop;
    t.PushButtonRepeat = &ImGui::PushButtonRepeat;
    t.PopButtonRepeat = &ImGui::PopButtonRepeat;

    t.PushItemWidth = &ImGui::PushItemWidth;
    t.PopItemWidth = &ImGui::PopItemWidth;
    t.SetNextItemWidth = &ImGui::SetNextItemWidth;
    t.CalcItemWidth = &ImGui::CalcItemWidth;
    t.PushTextWrapPos = &ImGui::PushTextWrapPos;
    t.PopTextWrapPos = &ImGui::PopTextWrapPos;

    t.GetFont = &ImGui::GetFont;
    t.GetFontSize = &ImGui::GetFontSize;
    t.GetFontTexUvWhitePixel = &ImGui::GetFontTexUvWhitePixel;
    t.GetColorU32_idx = &ImGui::GetColorU32;
    t.GetColorU32_vec4 = &ImGui::GetColorU32;
    t.GetColorU32_u32 = &ImGui::GetColorU32;
    t.GetStyleColorVec4 = &ImGui::GetStyleColorVec4;

    t.GetCursorScreenPos = &ImGui::GetCursorScreenPos;
    t.SetCursorScreenPos = &ImGui::SetCursorScreenPos;
    t.GetCursorPos = &ImGui::GetCursorPos;
    t.GetCursorPosX = &ImGui::GetCursorPosX;
    t.GetCursorPosY = &ImGui::GetCursorPosY;
    t.SetCursorPos = &ImGui::SetCursorPos;
    t.SetCursorPosX = &ImGui::SetCursorPosX;
    t.SetCursorPosY = &ImGui::SetCursorPosY;
    t.GetCursorStartPos = &ImGui::GetCursorStartPos;

    t.Separator = &ImGui::Separator;
    t.SameLine = &ImGui::SameLine;
    t.NewLine = &ImGui::NewLine;
    t.Spacing = &ImGui::Spacing;
    t.Dummy = &ImGui::Dummy;
    t.Indent = &ImGui::Indent;
    t.Unindent = &ImGui::Unindent;
    t.BeginGroup = &ImGui::BeginGroup;
    t.EndGroup = &ImGui::EndGroup;
    t.AlignTextToFramePadding = &ImGui::AlignTextToFramePadding;
    t.GetTextLineHeight = &ImGui::GetTextLineHeight;
    t.GetTextLineHeightWithSpacing = &ImGui::GetTextLineHeightWithSpacing;
    t.GetFrameHeight = &ImGui::GetFrameHeight;
    t.GetFrameHeightWithSpacing = &ImGui::GetFrameHeightWithSpacing;

    // Only the two string forms are noted to the item recorder by these entries; pointer and
    // integer ids go straight to the toolkit, changing the hashed ID without a note.
    t.PushID_str = &push_id_str;
    t.PushID_str_range = &push_id_str_range;
    t.PushID_ptr = &ImGui::PushID;
    t.PushID_int = &ImGui::PushID;
    t.PopID = &ImGui::PopID;
    // GetID entries only compute an id and push nothing onto the stack, so they need no recorder
    // note.
    t.GetID_str = &ImGui::GetID;
    t.GetID_str_range = &ImGui::GetID;
    t.GetID_ptr = &ImGui::GetID;

    // Text entries are not wrapped in labelled, so no label scope is opened for them.
    t.TextUnformatted = &ImGui::TextUnformatted;
    t.TextV = &ImGui::TextV;
    t.TextColoredV = &ImGui::TextColoredV;
    t.TextDisabledV = &ImGui::TextDisabledV;
    t.TextWrappedV = &ImGui::TextWrappedV;
    t.LabelTextV = &ImGui::LabelTextV;
    t.BulletTextV = &ImGui::BulletTextV;
    t.SeparatorText = &ImGui::SeparatorText;

    // Each widget whose first argument is its label is wrapped in labelled; decltype(t.X) gives
    // the entry's exact pointer type, which both fixes call's signature and picks the matching
    // overload, as for RadioButton_bool and RadioButton_int.
    t.Button = &labelled<decltype(t.Button), &ImGui::Button>::call;
    t.SmallButton = &labelled<decltype(t.SmallButton), &ImGui::SmallButton>::call;
    t.InvisibleButton = &labelled<decltype(t.InvisibleButton), &ImGui::InvisibleButton>::call;
    t.ArrowButton = &labelled<decltype(t.ArrowButton), &ImGui::ArrowButton>::call;
    t.Checkbox = &labelled<decltype(t.Checkbox), &ImGui::Checkbox>::call;
    t.RadioButton_bool = &labelled<decltype(t.RadioButton_bool), &ImGui::RadioButton>::call;
    t.RadioButton_int = &labelled<decltype(t.RadioButton_int), &ImGui::RadioButton>::call;
    // ProgressBar's first argument is the fraction, not a label, and Bullet takes none, so both
    // stay direct and open no label scope.
    t.ProgressBar = &ImGui::ProgressBar;
    t.Bullet = &ImGui::Bullet;

    t.Image = &image;

    t.BeginCombo = &labelled<decltype(t.BeginCombo), &ImGui::BeginCombo>::call;
    // EndCombo takes no label; it is called only when BeginCombo returned true, as in the toolkit.
    t.EndCombo = &ImGui::EndCombo;
    t.Combo_items = &labelled<decltype(t.Combo_items), &ImGui::Combo>::call;
    t.Combo_zero_separated = &labelled<decltype(t.Combo_zero_separated), &ImGui::Combo>::call;
    t.Combo_getter = &labelled<decltype(t.Combo_getter), &ImGui::Combo>::call;

    // Here labelled wraps the adapters, not the toolkit functions: a call opens the label scope,
    // then slider_flags maps the flags, then the toolkit draws.
    t.DragFloat = &labelled<decltype(t.DragFloat), &drag_float>::call;
    t.DragFloat2 = &labelled<decltype(t.DragFloat2), &drag_float2>::call;
    t.DragFloat3 = &labelled<decltype(t.DragFloat3), &drag_float3>::call;
    t.DragInt = &labelled<decltype(t.DragInt), &drag_int>::call;
    t.SliderFloat = &labelled<decltype(t.SliderFloat), &slider_float>::call;
    t.SliderFloat2 = &labelled<decltype(t.SliderFloat2), &slider_float2>::call;
    t.SliderFloat3 = &labelled<decltype(t.SliderFloat3), &slider_float3>::call;
    t.SliderInt = &labelled<decltype(t.SliderInt), &slider_int>::call;

    t.ColorButton = &labelled<decltype(t.ColorButton), &ImGui::ColorButton>::call;

    // TreeNode has formatted overloads as well; the static_cast names the single-label overload
    // before labelled receives it.
    t.TreeNode = &labelled<decltype(t.TreeNode), static_cast<bool (*)(const char *)>(&ImGui::TreeNode)>::call;
    t.TreeNodeEx = &labelled<decltype(t.TreeNodeEx), &ImGui::TreeNodeEx>::call;
    t.TreePop = &ImGui::TreePop;
    t.CollapsingHeader_flags = &labelled<decltype(t.CollapsingHeader_flags), &ImGui::CollapsingHeader>::call;
    t.CollapsingHeader_visible = &labelled<decltype(t.CollapsingHeader_visible), &ImGui::CollapsingHeader>::call;
    t.SetNextItemOpen = &ImGui::SetNextItemOpen;

    t.Selectable_bool = &labelled<decltype(t.Selectable_bool), &ImGui::Selectable>::call;
    t.Selectable_ptr = &labelled<decltype(t.Selectable_ptr), &ImGui::Selectable>::call;

    // Tooltips, popups and tables pass straight through and open no label scope; each Begin call
    // that returns true still needs its matching End, as in the toolkit.
    t.BeginTooltip = &ImGui::BeginTooltip;
    t.EndTooltip = &ImGui::EndTooltip;
    t.SetTooltipV = &ImGui::SetTooltipV;
    t.BeginItemTooltip = &ImGui::BeginItemTooltip;
    t.SetItemTooltipV = &ImGui::SetItemTooltipV;

    t.BeginPopup = &ImGui::BeginPopup;
    t.EndPopup = &ImGui::EndPopup;
    t.OpenPopup_str = &ImGui::OpenPopup;
    t.CloseCurrentPopup = &ImGui::CloseCurrentPopup;
    t.BeginPopupContextItem = &ImGui::BeginPopupContextItem;
    t.BeginPopupContextWindow = &ImGui::BeginPopupContextWindow;
    t.IsPopupOpen = &ImGui::IsPopupOpen;

    t.BeginTable = &ImGui::BeginTable;
    t.EndTable = &ImGui::EndTable;
    t.TableNextRow = &ImGui::TableNextRow;
    t.TableNextColumn = &ImGui::TableNextColumn;
    t.TableSetColumnIndex = &ImGui::TableSetColumnIndex;
    t.TableSetupColumn = &ImGui::TableSetupColumn;
    t.TableHeadersRow = &ImGui::TableHeadersRow;
    t.TableGetColumnIndex = &ImGui::TableGetColumnIndex;
    t.TableGetRowIndex = &ImGui::TableGetRowIndex;
    t.TableSetBgColor = &ImGui::TableSetBgColor;

    // IsWindowDocked is answered from the script's window answers rather than from the toolkit.
    t.IsWindowDocked = &is_window_docked;

    t.BeginDisabled = &ImGui::BeginDisabled;
    t.EndDisabled = &ImGui::EndDisabled;
    t.PushClipRect = &ImGui::PushClipRect;
    t.PopClipRect = &ImGui::PopClipRect;
    t.SetItemDefaultFocus = &ImGui::SetItemDefaultFocus;
    t.SetNextItemAllowOverlap = &ImGui::SetNextItemAllowOverlap;

    t.IsItemHovered = &ImGui::IsItemHovered;
    t.IsItemActive = &ImGui::IsItemActive;
    t.IsItemFocused = &ImGui::IsItemFocused;
    t.IsItemClicked = &ImGui::IsItemClicked;
    t.IsItemVisible = &ImGui::IsItemVisible;
    t.IsItemEdited = &ImGui::IsItemEdited;
    t.IsItemActivated = &ImGui::IsItemActivated;
    t.IsItemDeactivated = &ImGui::IsItemDeactivated;
    t.IsItemDeactivatedAfterEdit = &ImGui::IsItemDeactivatedAfterEdit;
    t.IsAnyItemHovered = &ImGui::IsAnyItemHovered;
    t.IsAnyItemActive = &ImGui::IsAnyItemActive;
    t.GetItemRectMin = &ImGui::GetItemRectMin;
    t.GetItemRectMax = &ImGui::GetItemRectMax;
    t.GetItemRectSize = &ImGui::GetItemRectSize;

    t.GetBackgroundDrawList = &ImGui::GetBackgroundDrawList;
    t.GetForegroundDrawList = &ImGui::GetForegroundDrawList;
    t.GetTime = &ImGui::GetTime;
    t.GetFrameCount = &ImGui::GetFrameCount;

    t.CalcTextSize = &ImGui::CalcTextSize;
    t.ColorConvertU32ToFloat4 = &ImGui::ColorConvertU32ToFloat4;
    t.ColorConvertFloat4ToU32 = &ImGui::ColorConvertFloat4ToU32;
    t.ColorConvertRGBtoHSV = &ImGui::ColorConvertRGBtoHSV;
    t.ColorConvertHSVtoRGB = &ImGui::ColorConvertHSVtoRGB;

    t.IsMouseDown = &ImGui::IsMouseDown;
    t.IsMouseClicked = &ImGui::IsMouseClicked;
    t.IsMouseReleased = &ImGui::IsMouseReleased;
    t.IsMouseDoubleClicked = &ImGui::IsMouseDoubleClicked;
    t.IsMouseHoveringRect = &ImGui::IsMouseHoveringRect;
    t.GetMousePos = &ImGui::GetMousePos;
    t.IsMouseDragging = &ImGui::IsMouseDragging;
    t.GetMouseDragDelta = &ImGui::GetMouseDragDelta;
    t.ResetMouseDragDelta = &ImGui::ResetMouseDragDelta;

    // Plug-ins allocate and free toolkit memory through the host toolkit's own allocator, so
    // memory passed between them uses one allocator.
    t.MemAlloc = &ImGui::MemAlloc;
    t.MemFree = &ImGui::MemFree;

    // ImDrawList members, with the draw list first.
    t.ImDrawList_PushClipRect = [](ImDrawList *dl, const ImVec2 &a, const ImVec2 &b, bool intersect) { dl->PushClipRect(a, b, intersect); };
    // The lambdas capture nothing, so each converts to the plain function pointer the table
    // stores; each forwards its arguments to the matching ImDrawList member unchanged.
    t.ImDrawList_PushClipRectFullScreen = [](ImDrawList *dl) { dl->PushClipRectFullScreen(); };
    t.ImDrawList_PopClipRect = [](ImDrawList *dl) { dl->PopClipRect(); };
    t.ImDrawList_AddLine = [](ImDrawList *dl, const ImVec2 &p1, const ImVec2 &p2, ImU32 col, float thickness) { dl->AddLine(p1, p2, col, thickness); };
    t.ImDrawList_AddRect = [](ImDrawList *dl, const ImVec2 &p_min, const ImVec2 &p_max, ImU32 col, float rounding, ImDrawFlags flags, float thickness) { dl->AddRect(p_min, p_max, col, rounding, flags, thickness); };
    t.ImDrawList_AddRectFilled = [](ImDrawList *dl, const ImVec2 &p_min, const ImVec2 &p_max, ImU32 col, float rounding, ImDrawFlags flags) { dl->AddRectFilled(p_min, p_max, col, rounding, flags); };
    t.ImDrawList_AddRectFilledMultiColor = [](ImDrawList *dl, const ImVec2 &p_min, const ImVec2 &p_max, ImU32 ul, ImU32 ur, ImU32 br, ImU32 bl) { dl->AddRectFilledMultiColor(p_min, p_max, ul, ur, br, bl); };
    t.ImDrawList_AddQuadFilled = [](ImDrawList *dl, const ImVec2 &p1, const ImVec2 &p2, const ImVec2 &p3, const ImVec2 &p4, ImU32 col) { dl->AddQuadFilled(p1, p2, p3, p4, col); };
    t.ImDrawList_AddTriangleFilled = [](ImDrawList *dl, const ImVec2 &p1, const ImVec2 &p2, const ImVec2 &p3, ImU32 col) { dl->AddTriangleFilled(p1, p2, p3, col); };
    t.ImDrawList_AddCircle = [](ImDrawList *dl, const ImVec2 &center, float radius, ImU32 col, int segments, float thickness) { dl->AddCircle(center, radius, col, segments, thickness); };
    t.ImDrawList_AddCircleFilled = [](ImDrawList *dl, const ImVec2 &center, float radius, ImU32 col, int segments) { dl->AddCircleFilled(center, radius, col, segments); };
    t.ImDrawList_AddText = [](ImDrawList *dl, const ImVec2 &pos, ImU32 col, const char *begin, const char *end) { dl->AddText(pos, col, begin, end); };
    // points must hold count entries; flags carries the closed flag and is passed as given.
    t.ImDrawList_AddPolyline = [](ImDrawList *dl, const ImVec2 *points, int count, ImU32 col, ImDrawFlags flags, float thickness) { dl->AddPolyline(points, count, col, flags, thickness); };
    t.ImDrawList_AddConvexPolyFilled = [](ImDrawList *dl, const ImVec2 *points, int count, ImU32 col) { dl->AddConvexPolyFilled(points, count, col); };
    // As in image, only texture_id reaches the draw list; col tints the image.
    t.ImDrawList_AddImage = [](ImDrawList *dl, imgui_texture_ref texture, const ImVec2 &p_min, const ImVec2 &p_max, const ImVec2 &uv_min, const ImVec2 &uv_max, ImU32 col) {
        dl->AddImage(texture.texture_id, p_min, p_max, uv_min, uv_max, col);
    };
    t.ImDrawList_PathArcTo = [](ImDrawList *dl, const ImVec2 &center, float radius, float a_min, float a_max, int segments) { dl->PathArcTo(center, radius, a_min, a_max, segments); };
    // PrimReserve makes room that PrimRect and PrimRectUV fill, 6 indices and 4 vertices per
    // rectangle; PrimUnreserve hands back room reserved but not written, so reserving 12 and 8 for
    // two rectangles and drawing one means unreserving 6 and 4.
    t.ImDrawList_PrimReserve = [](ImDrawList *dl, int idx_count, int vtx_count) { dl->PrimReserve(idx_count, vtx_count); };
    t.ImDrawList_PrimUnreserve = [](ImDrawList *dl, int idx_count, int vtx_count) { dl->PrimUnreserve(idx_count, vtx_count); };
    t.ImDrawList_PrimRect = [](ImDrawList *dl, const ImVec2 &a, const ImVec2 &b, ImU32 col) { dl->PrimRect(a, b, col); };
    t.ImDrawList_PrimRectUV = [](ImDrawList *dl, const ImVec2 &a, const ImVec2 &b, const ImVec2 &uv_a, const ImVec2 &uv_b, ImU32 col) { dl->PrimRectUV(a, b, uv_a, uv_b, col); };
    // The table is returned by value; toolkit_function_table keeps the one copy for the process.
    return t;
}

} // namespace

// Returns the address of the same table for each version in offered_versions and null for any
// other, so 19250 and 19040 share one layout and 19180 is refused.
const void *toolkit_function_table(uint32_t version) {
    // The table is built on the first call, whatever version that call asks for; C++ initializes
    // the static once even if calls race, and later calls reuse it.
    static const imgui_function_table table = build_table();
    for (uint32_t offered : offered_versions) {
        if (version == offered)
            return &table;
    }
    return nullptr;
}

} // namespace hostsim
