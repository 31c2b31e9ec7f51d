/*
 * Draws the toolkit's draw lists into an RGBA8 image on the CPU. rasterise walks every command of
 * every list, skipping callbacks and empty commands, turns the clip rectangle into a whole-pixel
 * scissor and resolves the texture. It then cuts the command's index range into triangles for
 * draw_triangle. draw_triangle puts each triangle into one winding and tests pixel centres inside
 * the bounding box and scissor with edge functions. It interpolates uv and colour with barycentric
 * weights, samples the texture bilinearly and blends the result into the target. Lists and
 * commands are drawn in the order given, so later ones blend over earlier ones.
 */
#include "rasteriser.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hostsim {
namespace {

struct colour {
    float r, g, b, a;
};

colour unpack(ImU32 packed) {
    constexpr float scale = 1.0f / 255.0f;
    // Takes each 8-bit channel from the bit positions the toolkit packs it at and scales it to
    // 0..1, so 0xFF gives 1.0 and 0x80 about 0.502.
    return {float((packed >> IM_COL32_R_SHIFT) & 0xFF) * scale, float((packed >> IM_COL32_G_SHIFT) & 0xFF) * scale,
            float((packed >> IM_COL32_B_SHIFT) & 0xFF) * scale, float((packed >> IM_COL32_A_SHIFT) & 0xFF) * scale};
}

// Bilinear sample with clamp-to-edge addressing; texel centres at half-integers.
colour sample(const texture_pixels &texture, float u, float v) {
    // Shifting by half a texel puts texel centres on whole numbers: with width 4 and u = 0.5, x =
    // 1.5, so texels 1 and 2 mix half and half; with u = 0, x = -0.5 and both neighbours clamp to
    // texel 0.
    const float x = u * float(texture.width) - 0.5f;
    const float y = v * float(texture.height) - 0.5f;
    const float x_floor = std::floor(x), y_floor = std::floor(y);
    const float fx = x - x_floor, fy = y - y_floor;
    // The value passed in is already floored, so truncating it to int does not change it.
    const auto clamp_x = [&](float value) { return std::clamp(int(value), 0, texture.width - 1); };
    const auto clamp_y = [&](float value) { return std::clamp(int(value), 0, texture.height - 1); };
    const int x0 = clamp_x(x_floor), x1 = clamp_x(x_floor + 1.0f);
    const int y0 = clamp_y(y_floor), y1 = clamp_y(y_floor + 1.0f);
    // Rows are packed and four bytes wide; the offset is computed in size_t so row times width
    // cannot overflow int.
    const auto texel = [&](int tx, int ty) { return texture.rgba + (size_t(ty) * size_t(texture.width) + size_t(tx)) * 4; };
    const uint8_t *t00 = texel(x0, y0), *t10 = texel(x1, y0), *t01 = texel(x0, y1), *t11 = texel(x1, y1);
    float out[4];
    for (int c = 0; c < 4; ++c) {
        // Mixes along x on the top and bottom rows first, then between the two rows by fy.
        const float top = float(t00[c]) + (float(t10[c]) - float(t00[c])) * fx;
        const float bottom = float(t01[c]) + (float(t11[c]) - float(t01[c])) * fx;
        out[c] = (top + (bottom - top) * fy) * (1.0f / 255.0f);
    }
    return {out[0], out[1], out[2], out[3]};
}

uint8_t to_byte(float value) {
    // Clamping first makes out-of-range results saturate; the added 0.5 rounds to nearest, so 0.5
    // becomes 128.
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Source-alpha-over blending (colour: src·a + dst·(1−a); alpha: a + dst·(1−a)).
void blend(uint8_t *pixel, const colour &src) {
    // With src alpha 0.5, src red 1.0 and destination red 0, red becomes 0.5, stored as 128; a
    // destination alpha of 255 stays 255.
    const float keep = 1.0f - src.a;
    constexpr float scale = 1.0f / 255.0f;
    pixel[0] = to_byte(src.r * src.a + float(pixel[0]) * scale * keep);
    pixel[1] = to_byte(src.g * src.a + float(pixel[1]) * scale * keep);
    pixel[2] = to_byte(src.b * src.a + float(pixel[2]) * scale * keep);
    pixel[3] = to_byte(src.a + float(pixel[3]) * scale * keep);
}

struct point {
    float x, y;
};

// Twice the signed area of (a, b, c); positive when c lies on the right of
// a→b on screen (y down).
float orient(const point &a, const point &b, const point &c) {
    // Cross product of a→b and a→c: for a(0,0), b(1,0), c(0,1) it is 1, positive because c lies
    // below a rightward edge.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// For a triangle with positive orientation: a centre exactly on edge a→b is
// inside when the edge is a top edge (horizontal, interior below) or a left
// edge (interior to its right).
bool is_top_left(const point &a, const point &b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // An edge running upward has the interior on its right, so it is a left edge; a horizontal
    // edge running right has the interior below it, so it is a top edge.
    return dy < 0.0f || (dy == 0.0f && dx > 0.0f);
}

// A centre strictly inside an edge counts, and a centre exactly on it counts only for a top or
// left edge.
bool covers(float weight, bool top_left) {
    return weight > 0.0f || (weight == 0.0f && top_left);
}

// A pixel rectangle, right and bottom exclusive.
struct pixel_rect {
    int x0, y0, x1, y1;
};

void draw_triangle(const ImDrawVert &va, const ImDrawVert &vb, const ImDrawVert &vc, const ImVec2 &offset,
                   const pixel_rect &scissor, const texture_pixels &texture, const raster_target &target) {
    // Vertices are held through pointers so a winding swap can reorder them together with their
    // points.
    const ImDrawVert *v[3] = {&va, &vb, &vc};
    point p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = {v[i]->pos.x - offset.x, v[i]->pos.y - offset.y};
    // Zero area means a degenerate triangle, and a non-finite area would make inverse_area
    // meaningless; both draw nothing.
    float area = orient(p[0], p[1], p[2]);
    if (area == 0.0f || !std::isfinite(area))
        return;
    if (area < 0.0f) {   // the toolkit emits both windings; draw both
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        // After the swap every edge weight is positive inside the triangle, which is what covers
        // and is_top_left expect.
        area = -area;
    }

    const float min_x = std::min({p[0].x, p[1].x, p[2].x}), max_x = std::max({p[0].x, p[1].x, p[2].x});
    const float min_y = std::min({p[0].y, p[1].y, p[2].y}), max_y = std::max({p[0].y, p[1].y, p[2].y});
    // Bounding box in pixels, cut to the scissor: for x from 2.7 to 5.2 it gives x0 = 2 and x1 =
    // 7. Extra columns only cost centre tests.
    const int x0 = std::max(scissor.x0, int(std::floor(min_x))), x1 = std::min(scissor.x1, int(std::ceil(max_x)) + 1);
    const int y0 = std::max(scissor.y0, int(std::floor(min_y))), y1 = std::min(scissor.y1, int(std::ceil(max_y)) + 1);
    if (x0 >= x1 || y0 >= y1)
        return;

    // Entry i is the edge opposite vertex i, matching w0, w1 and w2 below.
    const bool top_left[3] = {is_top_left(p[1], p[2]), is_top_left(p[2], p[0]), is_top_left(p[0], p[1])};
    const colour c[3] = {unpack(v[0]->col), unpack(v[1]->col), unpack(v[2]->col)};
    const float inverse_area = 1.0f / area;

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const point centre{float(x) + 0.5f, float(y) + 0.5f};
            // Each weight is the signed area opposite one vertex, and together they sum to area.
            const float w0 = orient(p[1], p[2], centre), w1 = orient(p[2], p[0], centre), w2 = orient(p[0], p[1], centre);
            if (!covers(w0, top_left[0]) || !covers(w1, top_left[1]) || !covers(w2, top_left[2]))
                continue;
            // Normalised barycentric weights sum to 1; a centre on vertex 0 gives b0 = 1.
            const float b0 = w0 * inverse_area, b1 = w1 * inverse_area, b2 = w2 * inverse_area;
            const float u = b0 * v[0]->uv.x + b1 * v[1]->uv.x + b2 * v[2]->uv.x;
            const float t = b0 * v[0]->uv.y + b1 * v[1]->uv.y + b2 * v[2]->uv.y;
            const colour texel = sample(texture, u, t);
            // The texel is multiplied per channel by the interpolated vertex colour, so an
            // all-white texel shows the vertex colour.
            const colour source{texel.r * (b0 * c[0].r + b1 * c[1].r + b2 * c[2].r),
                                texel.g * (b0 * c[0].g + b1 * c[1].g + b2 * c[2].g),
                                texel.b * (b0 * c[0].b + b1 * c[1].b + b2 * c[2].b),
                                texel.a * (b0 * c[0].a + b1 * c[1].a + b2 * c[2].a)};
            // The scissor is already limited to the target, so x and y index inside it.
            blend(target.rgba + (size_t(y) * size_t(target.width) + size_t(x)) * 4, source);
        }
    }
}

// The command's clip rectangle in target pixels, truncated to whole pixels as
// a GPU scissor is, and limited to the target.
pixel_rect scissor_of(const ImDrawCmd &command, const ImVec2 &offset, const raster_target &target) {
    // Negative or NaN coordinates go to 0, anything at or past the limit goes to the limit, and
    // the rest are truncated; 10.9 becomes 10. z and w are the right and bottom edges, used as
    // exclusive bounds.
    const auto to_pixel = [](float value, int limit) {
        if (!(value > 0.0f))   // also NaN
            return 0;
        return value >= float(limit) ? limit : int(value);
    };
    return {to_pixel(command.ClipRect.x - offset.x, target.width), to_pixel(command.ClipRect.y - offset.y, target.height),
            to_pixel(command.ClipRect.z - offset.x, target.width), to_pixel(command.ClipRect.w - offset.y, target.height)};
}

} // namespace

void rasterise(std::span<const ImDrawList *const> lists, const ImVec2 &display_pos, const raster_target &target,
               const texture_resolver &textures, const std::function<void(void *texture_id)> &missing_texture) {
    // A target with no pixels gets nothing drawn.
    if (target.rgba == nullptr || target.width <= 0 || target.height <= 0)
        return;
    // Texture ids already passed to missing_texture during this call; a linear search keeps each
    // report to once per id.
    std::vector<void *> reported;
    for (const ImDrawList *list : lists) {
        if (list == nullptr)
            continue;
        const ImDrawVert *vertices = list->VtxBuffer.Data;
        const ImDrawIdx *indices = list->IdxBuffer.Data;
        for (const ImDrawCmd &command : list->CmdBuffer) {
            // Callback commands are skipped without running the callback.
            if (command.UserCallback != nullptr || command.ElemCount == 0)
                continue;
            const pixel_rect scissor = scissor_of(command, display_pos, target);
            if (scissor.x0 >= scissor.x1 || scissor.y0 >= scissor.y1)
                continue;
            texture_pixels texture;
            // An unset resolver, a false return or an empty texture all count as a missing
            // texture.
            if (!textures || !textures(command.TextureId, texture) || texture.rgba == nullptr || texture.width <= 0 || texture.height <= 0) {
                if (missing_texture && std::find(reported.begin(), reported.end(), command.TextureId) == reported.end()) {
                    reported.push_back(command.TextureId);
                    missing_texture(command.TextureId);
                }
                continue;
            }
            // Indices past the buffers would be a toolkit fault; skip rather than read out of bounds.
            if (size_t(command.IdxOffset) + command.ElemCount > size_t(list->IdxBuffer.Size))
                continue;
            // Only whole triangles are drawn: with ElemCount 7, triangles start at 0 and 3, and
            // index 6 is left over.
            for (unsigned int i = 0; i + 2 < command.ElemCount; i += 3) {
                const size_t first = command.IdxOffset + i;
                // VtxOffset moves each index into the list's vertex buffer; a triangle with any
                // vertex past the buffer is skipped.
                const size_t a = command.VtxOffset + indices[first], b = command.VtxOffset + indices[first + 1],
                             c = command.VtxOffset + indices[first + 2];
                const size_t vertex_count = size_t(list->VtxBuffer.Size);
                if (a >= vertex_count || b >= vertex_count || c >= vertex_count)
                    continue;
                draw_triangle(vertices[a], vertices[b], vertices[c], display_pos, scissor, texture, target);
            }
        }
    }
}

} // namespace hostsim
