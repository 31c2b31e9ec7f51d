/*
 * Draws one channel of a 256-bin histogram as a filled area under a polyline, inside an item box
 * laid out with a Dummy. The box may get a dark background rectangle first. histogram_outline then
 * turns the bins into one top point per bin. From those points the fill's vertices and indices are
 * written straight into buffers reserved on the draw list, and the outline is stroked on top.
 */
#include "histogram_widget.hpp"

#include "assertion.hpp"
#include "histogram_outline.hpp"

#include <array>

namespace grading {
namespace {

constexpr float line_level = 0.8f;
constexpr float fill_alpha = 0.25f;   // of the line's
constexpr float background_level = 0.1f;
constexpr float line_thickness = 2.0f;

// Channels 0 to 2 give pure red, green or blue at line_level; any other channel, such as luma 3,
// gives grey.
ImVec4 channel_colour(int channel, float alpha) {
    switch (channel) {
    case 0:  return {line_level, 0.0f, 0.0f, alpha};
    case 1:  return {0.0f, line_level, 0.0f, alpha};
    case 2:  return {0.0f, 0.0f, line_level, alpha};
    default: return {line_level, line_level, line_level, alpha};
    }
}

// Two vertices per bin (bar top and the box's bottom edge) and two triangles
// between neighbouring bins.
constexpr int vertex_count = int(histogram_bins) * 2;
constexpr int index_count = int(histogram_bins - 1) * 6;

} // namespace

void draw_histogram(ImVec2 size, std::span<const float> histogram, int channel, bool background, float alpha) {
    ADDON_ASSERT(channel >= 0 && channel <= histogram_luma_channel, "histogram_channel >= 0 && histogram_channel <= 3");
    ADDON_ASSERT(histogram.size() == histogram_floats, "histogram_data.size() == 256 * 4");

    ImGui::Dummy(size);
    // Scrolled out of its window (the curve box far down a short window):
    // the space is kept, the 512 vertices and the line are not built.
    if (!ImGui::IsItemVisible())
        return;
    const ImVec2 box_min = ImGui::GetItemRectMin();
    const ImVec2 box_max = box_min + size;
    ImDrawList *draw_list = ImGui::GetWindowDrawList();
    const ImVec2 white_pixel = ImGui::GetFontTexUvWhitePixel();

    if (background)
        draw_list->AddRectFilled(box_min, box_max,
                                 ImGui::GetColorU32(ImVec4(background_level, background_level, background_level, alpha)));

    std::array<plot_point, histogram_bins> tops;
    // first<histogram_floats>() gives histogram_outline a fixed-extent view; one top point per bin
    // is written into tops, spread between the box corners.
    histogram_outline(histogram.first<histogram_floats>(), channel, {box_min.x, box_min.y}, {box_max.x, box_max.y}, tops);

    const ImU32 fill = ImGui::GetColorU32(channel_colour(channel, fill_alpha * alpha));
    // The reservation must match exactly what the loops below write: two vertices per bin and six
    // indices for each gap between neighbouring bins.
    draw_list->PrimReserve(index_count, vertex_count);
    std::array<ImVec2, histogram_bins> line;
    for (size_t i = 0; i < histogram_bins; ++i) {
        line[i] = ImVec2(tops[i].x, tops[i].y);
        // Vertex 2·i is bin i's top point and vertex 2·i+1 is the point straight below it on the
        // box's bottom edge.
        draw_list->_VtxWritePtr[0] = ImDrawVert{line[i], white_pixel, fill};
        draw_list->_VtxWritePtr[1] = ImDrawVert{ImVec2(tops[i].x, box_max.y), white_pixel, fill};
        draw_list->_VtxWritePtr += 2;
    }
    // _VtxCurrentIdx still names the first reserved vertex at this point, because it is only
    // advanced after the indices are written.
    const ImDrawIdx first = ImDrawIdx(draw_list->_VtxCurrentIdx);
    for (int bin = 0; bin + 1 < int(histogram_bins); ++bin) {
        const ImDrawIdx base = ImDrawIdx(first + 2 * bin);
        // The quad between bin and bin+1 is split into two triangles; with first = 100 and bin 0
        // the indices are 100,101,102 and 101,102,103.
        const ImDrawIdx corners[6] = {base, ImDrawIdx(base + 1), ImDrawIdx(base + 2),
                                      ImDrawIdx(base + 1), ImDrawIdx(base + 2), ImDrawIdx(base + 3)};
        for (ImDrawIdx corner : corners)
            *draw_list->_IdxWritePtr++ = corner;
    }
    // Advancing past the 512 new vertices makes later primitives on this draw list index after
    // them.
    draw_list->_VtxCurrentIdx += unsigned(vertex_count);

    // The outline is drawn after the fill, so it stays on top, at the full alpha rather than the
    // fill's reduced alpha.
    draw_list->AddPolyline(line.data(), int(line.size()), ImGui::GetColorU32(channel_colour(channel, alpha)),
                           ImDrawFlags_None, line_thickness);
}

} // namespace grading
