// The overlay toolkit's function table: the host hands one out per toolkit
// version (ReShadeGetImGuiFunctionTable) and a plug-in makes every toolkit
// call through it, so no toolkit code is linked into a plug-in.
//
// One layout serves every version the plug-ins ask for (19222, 19250, 19040).
// Entries follow the toolkit header's declaration order: first the ImGui
// namespace functions, then the ImDrawList members (as free functions taking
// the draw list first). Printf-style calls appear only in their va_list form;
// the plug-in side builds the va_list (imgui_forwarders.hpp). Overloads carry
// a suffix naming the overload.
//
// The types come from the toolkit header the simulator compiles (1.90.1).
// Where the plug-ins use calls of newer releases, the entry has the newer
// signature and the host adapts it:
//   - PushFont takes a size as well (the font at that size; null font: the
//     current font; size 0: the font's own size);
//   - IsWindowDocked (the host's toolkit has no docking: always false);
//   - Image and ImDrawList::AddImage take a texture reference;
//   - the slider/drag flag ImGuiSliderFlags_ClampOnInput below.
//
// Index
//   [SECTION] Toolkit header with the shared configuration
//   [SECTION] Types of newer toolkit releases
//   [SECTION] The table
#pragma once

//-----------------------------------------------------------------------------
// [SECTION] Toolkit header with the shared configuration
//-----------------------------------------------------------------------------

#if defined(IMGUI_VERSION) && !defined(HOST_IMGUI_CONFIG_APPLIED)
#error "imgui.h was included without host/imgui_config.hpp: include host/imgui_function_table.hpp (or host/imgui_forwarders.hpp) first"
#endif
#ifndef IMGUI_USER_CONFIG
#define IMGUI_USER_CONFIG "host/imgui_config.hpp"
#endif
#include <imgui.h>
#ifndef HOST_IMGUI_CONFIG_APPLIED
#error "IMGUI_USER_CONFIG must name host/imgui_config.hpp"
#endif

#include <cstdarg>
#include <cstddef>

//-----------------------------------------------------------------------------
// [SECTION] Types of newer toolkit releases
//-----------------------------------------------------------------------------

// A texture as newer releases pass it: texture data managed by the toolkit, or
// a plain texture id. Plug-ins pass only ids (the host's shader-resource-view
// handles), so texture_data is always null.
struct imgui_texture_ref {
    void *texture_data = nullptr;
    ImTextureID texture_id = nullptr;
};

// Clamp values typed in with Ctrl+click to the range (dragging always clamps
// when the range is not empty). A bit the 1.90 flag set leaves unused; the
// host translates it to ImGuiSliderFlags_AlwaysClamp.
constexpr ImGuiSliderFlags ImGuiSliderFlags_ClampOnInput = 1 << 9;

//-----------------------------------------------------------------------------
// [SECTION] The table
//-----------------------------------------------------------------------------

struct imgui_function_table {
    // Main
    ImGuiIO &(*GetIO)();
    ImGuiStyle &(*GetStyle)();

    // Windows
    bool (*Begin)(const char *name, bool *p_open, ImGuiWindowFlags flags);
    void (*End)();

    // Child windows
    bool (*BeginChild_str)(const char *str_id, const ImVec2 &size, ImGuiChildFlags child_flags, ImGuiWindowFlags window_flags);
    bool (*BeginChild_id)(ImGuiID id, const ImVec2 &size, ImGuiChildFlags child_flags, ImGuiWindowFlags window_flags);
    void (*EndChild)();

    // Window utilities
    bool (*IsWindowAppearing)();
    bool (*IsWindowCollapsed)();
    bool (*IsWindowFocused)(ImGuiFocusedFlags flags);
    bool (*IsWindowHovered)(ImGuiHoveredFlags flags);
    ImDrawList *(*GetWindowDrawList)();
    ImVec2 (*GetWindowPos)();
    ImVec2 (*GetWindowSize)();
    float (*GetWindowWidth)();
    float (*GetWindowHeight)();

    // Window manipulation
    void (*SetNextWindowPos)(const ImVec2 &pos, ImGuiCond cond, const ImVec2 &pivot);
    void (*SetNextWindowSize)(const ImVec2 &size, ImGuiCond cond);
    void (*SetNextWindowSizeConstraints)(const ImVec2 &size_min, const ImVec2 &size_max, ImGuiSizeCallback custom_callback, void *custom_callback_data);
    void (*SetNextWindowContentSize)(const ImVec2 &size);
    void (*SetNextWindowCollapsed)(bool collapsed, ImGuiCond cond);
    void (*SetNextWindowFocus)();
    void (*SetNextWindowBgAlpha)(float alpha);
    void (*SetWindowPos)(const ImVec2 &pos, ImGuiCond cond);
    void (*SetWindowSize)(const ImVec2 &size, ImGuiCond cond);
    void (*SetWindowCollapsed)(bool collapsed, ImGuiCond cond);
    void (*SetWindowFocus)();

    // Content region
    ImVec2 (*GetContentRegionAvail)();
    ImVec2 (*GetContentRegionMax)();
    ImVec2 (*GetWindowContentRegionMin)();
    ImVec2 (*GetWindowContentRegionMax)();

    // Scrolling
    float (*GetScrollX)();
    float (*GetScrollY)();
    void (*SetScrollX)(float scroll_x);
    void (*SetScrollY)(float scroll_y);
    float (*GetScrollMaxX)();
    float (*GetScrollMaxY)();
    void (*SetScrollHereX)(float center_x_ratio);
    void (*SetScrollHereY)(float center_y_ratio);

    // Parameter stacks (shared)
    void (*PushFont)(ImFont *font, float font_size);
    void (*PopFont)();
    void (*PushStyleColor_u32)(ImGuiCol idx, ImU32 col);
    void (*PushStyleColor_vec4)(ImGuiCol idx, const ImVec4 &col);
    void (*PopStyleColor)(int count);
    void (*PushStyleVar_float)(ImGuiStyleVar idx, float val);
    void (*PushStyleVar_vec2)(ImGuiStyleVar idx, const ImVec2 &val);
    void (*PopStyleVar)(int count);
    void (*PushTabStop)(bool tab_stop);
    void (*PopTabStop)();
    void (*PushButtonRepeat)(bool repeat);
    void (*PopButtonRepeat)();

    // Parameter stacks (current window)
    void (*PushItemWidth)(float item_width);
    void (*PopItemWidth)();
    void (*SetNextItemWidth)(float item_width);
    float (*CalcItemWidth)();
    void (*PushTextWrapPos)(float wrap_local_pos_x);
    void (*PopTextWrapPos)();

    // Style read access
    ImFont *(*GetFont)();
    float (*GetFontSize)();
    ImVec2 (*GetFontTexUvWhitePixel)();
    ImU32 (*GetColorU32_idx)(ImGuiCol idx, float alpha_mul);
    ImU32 (*GetColorU32_vec4)(const ImVec4 &col);
    ImU32 (*GetColorU32_u32)(ImU32 col);
    const ImVec4 &(*GetStyleColorVec4)(ImGuiCol idx);

    // Layout cursor
    ImVec2 (*GetCursorScreenPos)();
    void (*SetCursorScreenPos)(const ImVec2 &pos);
    ImVec2 (*GetCursorPos)();
    float (*GetCursorPosX)();
    float (*GetCursorPosY)();
    void (*SetCursorPos)(const ImVec2 &local_pos);
    void (*SetCursorPosX)(float local_x);
    void (*SetCursorPosY)(float local_y);
    ImVec2 (*GetCursorStartPos)();

    // Other layout
    void (*Separator)();
    void (*SameLine)(float offset_from_start_x, float spacing);
    void (*NewLine)();
    void (*Spacing)();
    void (*Dummy)(const ImVec2 &size);
    void (*Indent)(float indent_w);
    void (*Unindent)(float indent_w);
    void (*BeginGroup)();
    void (*EndGroup)();
    void (*AlignTextToFramePadding)();
    float (*GetTextLineHeight)();
    float (*GetTextLineHeightWithSpacing)();
    float (*GetFrameHeight)();
    float (*GetFrameHeightWithSpacing)();

    // ID stack
    void (*PushID_str)(const char *str_id);
    void (*PushID_str_range)(const char *str_id_begin, const char *str_id_end);
    void (*PushID_ptr)(const void *ptr_id);
    void (*PushID_int)(int int_id);
    void (*PopID)();
    ImGuiID (*GetID_str)(const char *str_id);
    ImGuiID (*GetID_str_range)(const char *str_id_begin, const char *str_id_end);
    ImGuiID (*GetID_ptr)(const void *ptr_id);

    // Text
    void (*TextUnformatted)(const char *text, const char *text_end);
    void (*TextV)(const char *fmt, va_list args);
    void (*TextColoredV)(const ImVec4 &col, const char *fmt, va_list args);
    void (*TextDisabledV)(const char *fmt, va_list args);
    void (*TextWrappedV)(const char *fmt, va_list args);
    void (*LabelTextV)(const char *label, const char *fmt, va_list args);
    void (*BulletTextV)(const char *fmt, va_list args);
    void (*SeparatorText)(const char *label);

    // Main widgets
    bool (*Button)(const char *label, const ImVec2 &size);
    bool (*SmallButton)(const char *label);
    bool (*InvisibleButton)(const char *str_id, const ImVec2 &size, ImGuiButtonFlags flags);
    bool (*ArrowButton)(const char *str_id, ImGuiDir dir);
    bool (*Checkbox)(const char *label, bool *v);
    bool (*RadioButton_bool)(const char *label, bool active);
    bool (*RadioButton_int)(const char *label, int *v, int v_button);
    void (*ProgressBar)(float fraction, const ImVec2 &size_arg, const char *overlay);
    void (*Bullet)();

    // Images
    void (*Image)(imgui_texture_ref texture, const ImVec2 &image_size, const ImVec2 &uv0, const ImVec2 &uv1, const ImVec4 &tint_col, const ImVec4 &border_col);

    // Combo boxes
    bool (*BeginCombo)(const char *label, const char *preview_value, ImGuiComboFlags flags);
    void (*EndCombo)();
    bool (*Combo_items)(const char *label, int *current_item, const char *const items[], int items_count, int popup_max_height_in_items);
    bool (*Combo_zero_separated)(const char *label, int *current_item, const char *items_separated_by_zeros, int popup_max_height_in_items);
    bool (*Combo_getter)(const char *label, int *current_item, const char *(*getter)(void *user_data, int idx), void *user_data, int items_count, int popup_max_height_in_items);

    // Drag sliders
    bool (*DragFloat)(const char *label, float *v, float v_speed, float v_min, float v_max, const char *format, ImGuiSliderFlags flags);
    bool (*DragFloat2)(const char *label, float v[2], float v_speed, float v_min, float v_max, const char *format, ImGuiSliderFlags flags);
    bool (*DragFloat3)(const char *label, float v[3], float v_speed, float v_min, float v_max, const char *format, ImGuiSliderFlags flags);
    bool (*DragInt)(const char *label, int *v, float v_speed, int v_min, int v_max, const char *format, ImGuiSliderFlags flags);

    // Regular sliders
    bool (*SliderFloat)(const char *label, float *v, float v_min, float v_max, const char *format, ImGuiSliderFlags flags);
    bool (*SliderFloat2)(const char *label, float v[2], float v_min, float v_max, const char *format, ImGuiSliderFlags flags);
    bool (*SliderFloat3)(const char *label, float v[3], float v_min, float v_max, const char *format, ImGuiSliderFlags flags);
    bool (*SliderInt)(const char *label, int *v, int v_min, int v_max, const char *format, ImGuiSliderFlags flags);

    // Colour editor widgets
    bool (*ColorButton)(const char *desc_id, const ImVec4 &col, ImGuiColorEditFlags flags, const ImVec2 &size);

    // Trees
    bool (*TreeNode)(const char *label);
    bool (*TreeNodeEx)(const char *label, ImGuiTreeNodeFlags flags);
    void (*TreePop)();
    bool (*CollapsingHeader_flags)(const char *label, ImGuiTreeNodeFlags flags);
    bool (*CollapsingHeader_visible)(const char *label, bool *p_visible, ImGuiTreeNodeFlags flags);
    void (*SetNextItemOpen)(bool is_open, ImGuiCond cond);

    // Selectables
    bool (*Selectable_bool)(const char *label, bool selected, ImGuiSelectableFlags flags, const ImVec2 &size);
    bool (*Selectable_ptr)(const char *label, bool *p_selected, ImGuiSelectableFlags flags, const ImVec2 &size);

    // Tooltips
    bool (*BeginTooltip)();
    void (*EndTooltip)();
    void (*SetTooltipV)(const char *fmt, va_list args);
    bool (*BeginItemTooltip)();
    void (*SetItemTooltipV)(const char *fmt, va_list args);

    // Popups
    bool (*BeginPopup)(const char *str_id, ImGuiWindowFlags flags);
    void (*EndPopup)();
    void (*OpenPopup_str)(const char *str_id, ImGuiPopupFlags popup_flags);
    void (*CloseCurrentPopup)();
    bool (*BeginPopupContextItem)(const char *str_id, ImGuiPopupFlags popup_flags);
    bool (*BeginPopupContextWindow)(const char *str_id, ImGuiPopupFlags popup_flags);
    bool (*IsPopupOpen)(const char *str_id, ImGuiPopupFlags flags);

    // Tables
    bool (*BeginTable)(const char *str_id, int column, ImGuiTableFlags flags, const ImVec2 &outer_size, float inner_width);
    void (*EndTable)();
    void (*TableNextRow)(ImGuiTableRowFlags row_flags, float min_row_height);
    bool (*TableNextColumn)();
    bool (*TableSetColumnIndex)(int column_n);
    void (*TableSetupColumn)(const char *label, ImGuiTableColumnFlags flags, float init_width_or_weight, ImGuiID user_id);
    void (*TableHeadersRow)();
    int (*TableGetColumnIndex)();
    int (*TableGetRowIndex)();
    void (*TableSetBgColor)(ImGuiTableBgTarget target, ImU32 color, int column_n);

    // Docking
    bool (*IsWindowDocked)();

    // Disabling
    void (*BeginDisabled)(bool disabled);
    void (*EndDisabled)();

    // Clipping
    void (*PushClipRect)(const ImVec2 &clip_rect_min, const ImVec2 &clip_rect_max, bool intersect_with_current_clip_rect);
    void (*PopClipRect)();

    // Focus
    void (*SetItemDefaultFocus)();
    void (*SetNextItemAllowOverlap)();

    // Item and widget queries
    bool (*IsItemHovered)(ImGuiHoveredFlags flags);
    bool (*IsItemActive)();
    bool (*IsItemFocused)();
    bool (*IsItemClicked)(ImGuiMouseButton mouse_button);
    bool (*IsItemVisible)();
    bool (*IsItemEdited)();
    bool (*IsItemActivated)();
    bool (*IsItemDeactivated)();
    bool (*IsItemDeactivatedAfterEdit)();
    bool (*IsAnyItemHovered)();
    bool (*IsAnyItemActive)();
    ImVec2 (*GetItemRectMin)();
    ImVec2 (*GetItemRectMax)();
    ImVec2 (*GetItemRectSize)();

    // Background and foreground draw lists, miscellaneous
    ImDrawList *(*GetBackgroundDrawList)();
    ImDrawList *(*GetForegroundDrawList)();
    double (*GetTime)();
    int (*GetFrameCount)();

    // Text and colour utilities
    ImVec2 (*CalcTextSize)(const char *text, const char *text_end, bool hide_text_after_double_hash, float wrap_width);
    ImVec4 (*ColorConvertU32ToFloat4)(ImU32 in);
    ImU32 (*ColorConvertFloat4ToU32)(const ImVec4 &in);
    void (*ColorConvertRGBtoHSV)(float r, float g, float b, float &out_h, float &out_s, float &out_v);
    void (*ColorConvertHSVtoRGB)(float h, float s, float v, float &out_r, float &out_g, float &out_b);

    // Mouse
    bool (*IsMouseDown)(ImGuiMouseButton button);
    bool (*IsMouseClicked)(ImGuiMouseButton button, bool repeat);
    bool (*IsMouseReleased)(ImGuiMouseButton button);
    bool (*IsMouseDoubleClicked)(ImGuiMouseButton button);
    bool (*IsMouseHoveringRect)(const ImVec2 &r_min, const ImVec2 &r_max, bool clip);
    ImVec2 (*GetMousePos)();
    bool (*IsMouseDragging)(ImGuiMouseButton button, float lock_threshold);
    ImVec2 (*GetMouseDragDelta)(ImGuiMouseButton button, float lock_threshold);
    void (*ResetMouseDragDelta)(ImGuiMouseButton button);

    // Memory allocators (ImVector and the draw list's path grow through them)
    void *(*MemAlloc)(size_t size);
    void (*MemFree)(void *ptr);

    // ImDrawList members
    void (*ImDrawList_PushClipRect)(ImDrawList *draw_list, const ImVec2 &clip_rect_min, const ImVec2 &clip_rect_max, bool intersect_with_current_clip_rect);
    void (*ImDrawList_PushClipRectFullScreen)(ImDrawList *draw_list);
    void (*ImDrawList_PopClipRect)(ImDrawList *draw_list);
    void (*ImDrawList_AddLine)(ImDrawList *draw_list, const ImVec2 &p1, const ImVec2 &p2, ImU32 col, float thickness);
    void (*ImDrawList_AddRect)(ImDrawList *draw_list, const ImVec2 &p_min, const ImVec2 &p_max, ImU32 col, float rounding, ImDrawFlags flags, float thickness);
    void (*ImDrawList_AddRectFilled)(ImDrawList *draw_list, const ImVec2 &p_min, const ImVec2 &p_max, ImU32 col, float rounding, ImDrawFlags flags);
    void (*ImDrawList_AddRectFilledMultiColor)(ImDrawList *draw_list, const ImVec2 &p_min, const ImVec2 &p_max, ImU32 col_upr_left, ImU32 col_upr_right, ImU32 col_bot_right, ImU32 col_bot_left);
    void (*ImDrawList_AddQuadFilled)(ImDrawList *draw_list, const ImVec2 &p1, const ImVec2 &p2, const ImVec2 &p3, const ImVec2 &p4, ImU32 col);
    void (*ImDrawList_AddTriangleFilled)(ImDrawList *draw_list, const ImVec2 &p1, const ImVec2 &p2, const ImVec2 &p3, ImU32 col);
    void (*ImDrawList_AddCircle)(ImDrawList *draw_list, const ImVec2 &center, float radius, ImU32 col, int num_segments, float thickness);
    void (*ImDrawList_AddCircleFilled)(ImDrawList *draw_list, const ImVec2 &center, float radius, ImU32 col, int num_segments);
    void (*ImDrawList_AddText)(ImDrawList *draw_list, const ImVec2 &pos, ImU32 col, const char *text_begin, const char *text_end);
    void (*ImDrawList_AddPolyline)(ImDrawList *draw_list, const ImVec2 *points, int num_points, ImU32 col, ImDrawFlags flags, float thickness);
    void (*ImDrawList_AddConvexPolyFilled)(ImDrawList *draw_list, const ImVec2 *points, int num_points, ImU32 col);
    void (*ImDrawList_AddImage)(ImDrawList *draw_list, imgui_texture_ref texture, const ImVec2 &p_min, const ImVec2 &p_max, const ImVec2 &uv_min, const ImVec2 &uv_max, ImU32 col);
    void (*ImDrawList_PathArcTo)(ImDrawList *draw_list, const ImVec2 &center, float radius, float a_min, float a_max, int num_segments);
    void (*ImDrawList_PrimReserve)(ImDrawList *draw_list, int idx_count, int vtx_count);
    void (*ImDrawList_PrimUnreserve)(ImDrawList *draw_list, int idx_count, int vtx_count);
    void (*ImDrawList_PrimRect)(ImDrawList *draw_list, const ImVec2 &a, const ImVec2 &b, ImU32 col);
    void (*ImDrawList_PrimRectUV)(ImDrawList *draw_list, const ImVec2 &a, const ImVec2 &b, const ImVec2 &uv_a, const ImVec2 &uv_b, ImU32 col);
};

// Every entry is a plain function pointer, so a table can be checked for
// missing entries as an array of pointers.
static_assert(sizeof(imgui_function_table) % sizeof(void (*)()) == 0);

// The table this module received from the host, or null before the module
// stored one. Declared here so that the forwarders reach the table through
// this interface; each plug-in module defines it once (the plug-in base).
const imgui_function_table *imgui_function_table_instance();
