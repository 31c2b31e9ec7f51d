#include "settings_panel.hpp"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <string>

#include "host/imgui_forwarders.hpp"

#include "atlas_row_step.hpp"
#include "lut_manager_state.hpp"
#include "lut_persistence.hpp"
#include "path_text.hpp"
#include "runtime_data.hpp"
#include "visible_rows.hpp"

namespace luts {

using namespace addon;

namespace {

constexpr uint32_t shift_key = 0x10;
// Keeps the context-popup ids of the LUT rows apart from the rows' own ids.
constexpr int context_id_offset = 133333337;

struct panel_colours {
    ImU32 even_row;
    ImU32 odd_row;
    ImU32 odd_favorite_row;
    ImU32 active;
};

// What the panel draws against: the runtime's record (null before its init
// event) and the hash of the atlas it has loaded (0 when none).
struct panel_context {
    runtime_data *data = nullptr;
    lut_manager_state &state;
    panel_colours colours;
    uint64_t active_hash = 0;

    bool can_choose() const { return data != nullptr && data->atlas != nullptr; }
    bool is_active_lut(uint64_t hash, int64_t row) const {
        return data != nullptr && hash == active_hash && row == data->atlas_index.values[0];
    }
};

// A row number as a label, without touching the heap.
struct number_label {
    char text[24] = {};
    explicit number_label(int64_t value) { std::to_chars(text, text + sizeof text - 1, value); }
};

std::string stem_of(const lut_entry &entry) {
    return narrow_path_text(entry.path.stem());
}

// The row's label from the metadata, or "<stem> - <row>" when there is none.
void draw_row_label(const lut_entry &entry, uint32_t row) {
    if (row < entry.metadata.labels.size())
        ImGui::TextUnformatted(entry.metadata.labels[row].c_str());
    else
        ImGui::Text("%s - %d", stem_of(entry).c_str(), int32_t(row));
}

// Shift + wheel over the panel steps through the rows of the loaded atlas.
void step_rows_with_wheel(rs::effect_runtime *runtime, runtime_data &data) {
    if (data.atlas == nullptr || !ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows | ImGuiHoveredFlags_RootWindow))
        return;
    int16_t wheel_delta = 0;
    runtime->get_mouse_cursor_position(nullptr, nullptr, &wheel_delta);
    if (wheel_delta == 0 || !runtime->is_key_down(shift_key))
        return;
    const auto row = step_atlas_row(data.atlas_index.values[0], wheel_delta, data.atlas->current.metadata.atlas_count);
    if (!row)
        return;   // an atlas without rows: nothing to step through
    data.atlas_index.values[0] = *row;
    data.atlas_index.dirty = true;
}

void draw_favorites(panel_context &panel) {
    favorite_list &favorites = panel.state.favorites;
    ImGui::SeparatorText("Favorites");
    if (favorites.empty())
        ImGui::TextUnformatted("It's empty here...");
    if (!ImGui::BeginTable("Favorite List", 4, ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_BordersInnerV))
        return;
    const float font_size = ImGui::GetFontSize();
    ImGui::TableSetupColumn("#", ImGuiTableColumnFlags_WidthFixed, 3.0f * font_size);
    ImGui::TableSetupColumn("Atlas", ImGuiTableColumnFlags_WidthStretch, 30.0f);
    ImGui::TableSetupColumn("LUT Label", ImGuiTableColumnFlags_WidthStretch, 40.0f);
    ImGui::TableSetupColumn("##remove", ImGuiTableColumnFlags_WidthFixed, 1.5f * font_size);

    // `row` numbers the drawn rows; a removed favourite's successors move up
    // in the list and are drawn in the same frame under the next numbers, so
    // no two rows of one frame share an id.
    bool removed = false;
    int row = 0;
    for (size_t i = 0; i < favorites.size(); ++row) {
        const favorite_entry &favorite = favorites[i];
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        if (row % 2 == 1)
            ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, panel.colours.odd_favorite_row);
        if (!favorite.missing && panel.is_active_lut(favorite.entry.hash, int32_t(favorite.index)))
            ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, panel.colours.active);
        if (ImGui::Selectable(number_label(row).text, false,
                              ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowOverlap) &&
            panel.can_choose() && !favorite.missing)
            choose_lut(*panel.data, favorite.entry, favorite.index);

        ImGui::TableNextColumn();
        if (favorite.missing) {
            // Only the hash is known: the image was not in the folder at the
            // last reload.
            ImGui::TextColored(ImVec4(1.0f, 0.0f, 0.0f, 1.0f), "Missing image");
            ImGui::TableNextColumn();
            ImGui::Text("%s - %u", std::to_string(favorite.entry.hash).c_str(), favorite.index);
        } else {
            ImGui::TextUnformatted(stem_of(favorite.entry).c_str());
            ImGui::TableNextColumn();
            draw_row_label(favorite.entry, favorite.index);
        }
        ImGui::TableNextColumn();
        ImGui::PushID(row);
        const bool remove = ImGui::SmallButton("X");
        ImGui::PopID();
        if (remove) {
            favorites.erase(favorites.begin() + std::ptrdiff_t(i));
            removed = true;
        } else {
            ++i;
        }
    }
    if (removed)
        save_favorites(panel.state);
    ImGui::EndTable();
}

// One row of an atlas's table; returns the top of its cell's content.
float draw_atlas_row(panel_context &panel, const lut_entry &entry, int first_number, int32_t i) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    const float top = ImGui::GetCursorScreenPos().y;
    ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, i % 2 == 0 ? panel.colours.even_row : panel.colours.odd_row);
    if (panel.is_active_lut(entry.hash, i))
        ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, panel.colours.active);
    if (ImGui::Selectable(number_label(int64_t(first_number) + i).text, false, ImGuiSelectableFlags_SpanAllColumns) &&
        panel.can_choose())
        choose_lut(*panel.data, entry, uint32_t(i));

    ImGui::PushID(first_number + i + context_id_offset);
    if (ImGui::BeginPopupContextItem("##context", ImGuiPopupFlags_MouseButtonRight)) {
        if (ImGui::Button("Add to favorites", ImVec2(230.0f, 0.0f))) {
            panel.state.favorites.push_back({entry, uint32_t(i)});
            save_favorites(panel.state);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    ImGui::PopID();

    ImGui::TableNextColumn();
    draw_row_label(entry, uint32_t(i));
    return top;
}

// An atlas may have 16384 rows: only those inside the list's window are
// drawn. The first two are always drawn, to measure the row pitch (the
// toolkit has no list clipper in the host's table); the rows above and below
// the window become one empty row each, of their height, so the list keeps
// its length and its scrolling.
void draw_rows_in_view(panel_context &panel, const lut_entry &entry, int first_number) {
    const int32_t count = entry.metadata.atlas_count;
    float first_row_y = 0.0f, pitch = 0.0f;
    for (int32_t i = 0; i < std::min(count, 2); ++i) {
        const float top = draw_atlas_row(panel, entry, first_number, i);
        if (i == 0)
            first_row_y = top;
        else
            pitch = top - first_row_y;
    }
    if (count <= 2 || pitch <= 0.0f)
        return;
    const float view_top = ImGui::GetWindowPos().y;
    const row_range view = rows_in_view(first_row_y, pitch, view_top, view_top + ImGui::GetWindowSize().y, count);
    const int32_t begin = std::max(view.begin, 2), end = std::max(view.end, begin);
    if (begin > 2)
        ImGui::TableNextRow(ImGuiTableRowFlags_None, float(begin - 2) * pitch);
    for (int32_t i = begin; i < end; ++i)
        draw_atlas_row(panel, entry, first_number, i);
    if (end < count)
        ImGui::TableNextRow(ImGuiTableRowFlags_None, float(count - end) * pitch);
}

// The header of one readable image. Its id comes from the whole file name,
// which no other image in the folder has (Film.png and Film.bmp share their
// stem). The toolkit shows a label only up to "##", so a stem holding "##" is
// drawn over a header without a label, where the toolkit would put it.
bool draw_atlas_header(const lut_entry &entry) {
    const std::string stem = stem_of(entry);
    const bool label_shows_stem = stem.find("##") == std::string::npos;
    const ImVec2 position = ImGui::GetCursorScreenPos();
    ImGui::PushID(narrow_path_text(entry.path.filename()).c_str());
    const bool open = ImGui::CollapsingHeader(((label_shows_stem ? stem : std::string()) + "###atlas").c_str(),
                                              ImGuiTreeNodeFlags_None);
    ImGui::PopID();
    if (!label_shows_stem) {
        const ImGuiStyle &style = ImGui::GetStyle();
        const ImVec2 text_position(position.x + ImGui::GetFontSize() + style.FramePadding.x * 3.0f,
                                   position.y + style.FramePadding.y);
        ImGui::GetWindowDrawList()->AddText(text_position, ImGui::GetColorU32(ImGuiCol_Text), stem.data(),
                                            stem.data() + stem.size());
    }
    return open;
}

// The rows of one readable atlas, numbered on from `first_number`.
void draw_atlas_rows(panel_context &panel, const lut_entry &entry, int first_number) {
    ImGui::Text("Height: %d Width: %d", entry.height, entry.width);
    ImGui::Text("%dx%dx%d, Atlas of %d", entry.metadata.tile_size, entry.metadata.tile_size,
                entry.metadata.tile_amount, entry.metadata.atlas_count);
    static constexpr const char *format_names[] = {"NULL", "R8", "RG8", "RGB8", "RGBA8"};
    ImGui::Text("Format: %s", entry.channels >= 0 && entry.channels <= 4 ? format_names[entry.channels] : "NULL");
    ImGui::Separator();
    ImGui::PushID(first_number);
    if (ImGui::BeginTable("luts", 2, ImGuiTableFlags_BordersInnerV)) {
        ImGui::TableSetupColumn("Index", ImGuiTableColumnFlags_WidthFixed, 40.0f);
        draw_rows_in_view(panel, entry, first_number);
        ImGui::EndTable();
    }
    ImGui::PopID();
}

void draw_library(panel_context &panel) {
    ImGui::SeparatorText("All LUTs");
    if (!ImGui::BeginChild("LUT List", ImVec2(0.0f, 60.0f * ImGui::GetFontSize()), ImGuiChildFlags_None,
                           ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::EndChild();
        return;
    }
    // Rows of all atlases are numbered on from one header to the next,
    // whether or not a header is open.
    int number = 0;
    for (const auto &entry_pointer : panel.state.library) {
        if (!entry_pointer)
            continue;
        const lut_entry &entry = *entry_pointer;
        const bool active_atlas = panel.data != nullptr && entry.hash == panel.active_hash;
        if (active_atlas)
            ImGui::PushStyleColor(ImGuiCol_Header, panel.colours.active);
        if (entry.texture_ready) {
            if (draw_atlas_header(entry))
                draw_atlas_rows(panel, entry, number);
            if (entry.metadata.atlas_count > 0)
                number += entry.metadata.atlas_count;
        } else {
            ImGui::TextColored(ImVec4(1.0f, 0.0f, 0.0f, 1.0f), "%s unable to read",
                               narrow_path_text(entry.path.filename()).c_str());
        }
        if (active_atlas)
            ImGui::PopStyleColor();
    }
    ImGui::EndChild();
}

} // namespace

void draw_settings_panel(rs::effect_runtime *runtime) {
    if (runtime == nullptr)
        return;
    lut_manager_state &state = lut_manager();
    panel_context panel{find_runtime_data(runtime), state, {}};
    panel.colours.even_row = ImGui::GetColorU32(ImVec4(1.0f, 1.0f, 1.0f, 0.0f));
    panel.colours.odd_row = ImGui::GetColorU32(ImVec4(1.0f, 1.0f, 1.0f, 0.02f));
    panel.colours.odd_favorite_row = ImGui::GetColorU32(ImVec4(1.0f, 1.0f, 1.0f, 0.03f));
    panel.colours.active = ImGui::GetColorU32(ImGuiCol_TabActive);
    if (panel.data != nullptr && panel.data->atlas != nullptr)
        panel.active_hash = panel.data->atlas->current.hash;
    const rs::effect_technique technique = runtime->find_technique(mosaik_effect_file, mosaik_technique);

    if (panel.data != nullptr)
        step_rows_with_wheel(runtime, *panel.data);

    ImGui::TextUnformatted("(c) Tarnwick. All rights reserved.");
    if (technique == 0)
        ImGui::TextUnformatted("Companion Shader missing or modified!");
    // A technique that was not found shows the enable hint as well; the host
    // is asked only about a handle it gave out.
    if (technique == 0 || !runtime->get_technique_state(technique))
        ImGui::TextColored(ImVec4(1.0f, 1.0f, 0.0f, 1.0f), "Enable %s to apply the Lookup Tables!", mosaik_effect_file);

    // The lists are rebuilt by reloads, which may run on another host thread.
    std::lock_guard lock(state.library_lock);
    draw_favorites(panel);
    draw_library(panel);
}

} // namespace luts
