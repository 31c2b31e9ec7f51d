/*
 * Checks the software rasteriser against small frames drawn with the toolkit. Each test builds a
 * scene, whose constructor opens a toolkit frame. It adds shapes or images to the background draw
 * list, then calls render(), which closes the frame and rasterises the draw data into a
 * solid-colour image. Texture ids are resolved by a lambda that knows only the font atlas and a 2
 * × 2 test texture; any other id goes to the missing list. Results are checked pixel by pixel,
 * directly or through expect_rect.
 */
#include "rasteriser.hpp"
#include "toolkit_context.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using hostsim::texture_pixels;

namespace {

using rgba = std::array<uint8_t, 4>;

// A small RGBA8 image filled with one colour.
struct image {
    int width, height;
    std::vector<uint8_t> pixels;
    // The size is computed in size_t so the product cannot overflow int; the loop writes the fill
    // colour's four bytes at every 4-byte step.
    image(int w, int h, rgba fill) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4) {
        for (size_t i = 0; i < pixels.size(); i += 4)
            std::copy(fill.begin(), fill.end(), pixels.begin() + ptrdiff_t(i));
    }
    rgba at(int x, int y) const {
        // Pixels are row-major with four bytes each and no row padding: in a 16-wide image, (3, 2)
        // starts at byte (2 × 16 + 3) × 4 = 140.
        const uint8_t *p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

constexpr rgba black{0, 0, 0, 255};
constexpr rgba white{255, 255, 255, 255};
constexpr rgba red{255, 0, 0, 255};
constexpr rgba green{0, 255, 0, 255};
constexpr rgba blue{0, 0, 255, 255};

const ImTextureID quad_texture_id = reinterpret_cast<ImTextureID>(uintptr_t(42));
// 2 × 2 texture: red, green / blue, white.
const uint8_t quad_texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// One toolkit frame drawn into the background draw list, then rasterised.
struct scene {
    // The display size matches the 16 × 16 targets, so draw-list coordinates map one to one onto
    // target pixels.
    toolkit_context toolkit{16.0f, 16.0f};
    ImDrawList &draw_list = *ImGui::GetBackgroundDrawList();
    std::vector<void *> missing;

    void render(image &target) {
        ImDrawData &data = toolkit.finish_frame();
        // Only the atlas id and quad_texture_id resolve; for any other id it returns false, and
        // the rasteriser reports that id through the callback that fills missing.
        const auto resolve = [&](void *id, texture_pixels &out) {
            if (id == toolkit_context::atlas_texture_id()) {
                out = {toolkit.atlas_pixels, toolkit.atlas_width, toolkit.atlas_height};
                return true;
            }
            if (id == quad_texture_id) {
                out = {quad_texels, 2, 2};
                return true;
            }
            return false;
        };
        hostsim::rasterise(std::span<const ImDrawList *const>(data.CmdLists.Data, size_t(data.CmdListsCount)), data.DisplayPos,
                           {target.pixels.data(), target.width, target.height}, resolve,
                           [&](void *id) { missing.push_back(id); });
    }
};

// Every pixel of the target: inside [x0, x1) × [y0, y1) equals in, else out.
void expect_rect(const image &target, int x0, int y0, int x1, int y1, rgba in, rgba out) {
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            ASSERT_EQ(target.at(x, y), inside ? in : out) << "pixel " << x << "," << y;
        }
    }
}

// Pixel centres sit at n + 0.5, so the rectangle (2, 2)–(6, 5) holds the centres of columns 2–5
// and rows 2–4, which is exactly [2, 6) × [2, 5).
TEST(rasteriser, filled_rect_covers_the_pixels_whose_centres_it_contains) {
    scene s;
    s.draw_list.AddRectFilled(ImVec2(2, 2), ImVec2(6, 5), IM_COL32(255, 0, 0, 255));
    image target(16, 16, black);
    s.render(target);
    expect_rect(target, 2, 2, 6, 5, red, black);
}

// The two triangles of a square share a diagonal through pixel centres: each
// of those pixels must be blended once, like every other pixel.
TEST(rasteriser, half_transparent_square_blends_every_pixel_once) {
    scene s;
    s.draw_list.AddRectFilled(ImVec2(2, 2), ImVec2(6, 6), IM_COL32(255, 0, 0, 128));
    image target(16, 16, white);
    s.render(target);
    // Red at alpha 128 over white gives 255·128/255 + 255·127/255 = 255 for red and 255·127/255 =
    // 127 for green and blue. A pixel blended twice would come out darker.
    expect_rect(target, 2, 2, 6, 6, rgba{255, 127, 127, 255}, white);
}

TEST(rasteriser, clip_rect_limits_drawing_to_whole_pixels) {
    struct clip_case {
        ImVec2 min, max;
        int x0, y0, x1, y1;
    };
    const clip_case cases[] = {
        {{3, 3}, {5, 4}, 3, 3, 5, 4},
        {{3.7f, 3.2f}, {5.9f, 4.9f}, 3, 3, 5, 4},   // truncated like a GPU scissor
        {{-5, 10}, {40, 40}, 0, 10, 16, 16},        // limited to the target
    };
    for (const clip_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "clip " << c.min.x << "," << c.min.y << " - " << c.max.x << "," << c.max.y);
        scene s;
        s.draw_list.PushClipRect(c.min, c.max);
        s.draw_list.AddRectFilled(ImVec2(0, 0), ImVec2(16, 16), IM_COL32(0, 255, 0, 255));
        s.draw_list.PopClipRect();
        image target(16, 16, black);
        s.render(target);
        expect_rect(target, c.x0, c.y0, c.x1, c.y1, green, black);
    }
}

TEST(rasteriser, textured_quad_samples_its_texture_bilinearly) {
    scene s;
    s.draw_list.AddImage(quad_texture_id, ImVec2(0, 0), ImVec2(4, 4));
    image target(8, 8, black);
    s.render(target);
    EXPECT_EQ(target.at(0, 0), red);
    EXPECT_EQ(target.at(3, 0), green);
    EXPECT_EQ(target.at(0, 3), blue);
    EXPECT_EQ(target.at(3, 3), white);
    // Pixel 1's centre, 1.5 of 4, is u = 0.375, or texel coordinate 0.375 × 2 − 0.5 = 0.25. That
    // mixes ¾ red with ¼ green: 191.25, 63.75, rounded to 191, 64. The corner pixels fall outside
    // texel centres and read the edge texels unmixed.
    EXPECT_EQ(target.at(1, 0), (rgba{191, 64, 0, 255}));   // a quarter of the way from red to green
    EXPECT_EQ(target.at(4, 0), black);                      // outside the quad
}

TEST(rasteriser, vertex_colour_tints_the_texture) {
    scene s;
    s.draw_list.AddImage(quad_texture_id, ImVec2(0, 0), ImVec2(4, 4), ImVec2(0, 0), ImVec2(1, 1), IM_COL32(255, 255, 255, 128));
    image target(8, 8, black);
    s.render(target);
    // The vertex colour scales the white texel's alpha to 128/255, so over black each channel
    // becomes 255 × 128/255 = 128.
    EXPECT_EQ(target.at(3, 3), (rgba{128, 128, 128, 255}));   // half-transparent white over black
}

TEST(rasteriser, unknown_texture_is_left_out_and_reported_once) {
    scene s;
    const ImTextureID unknown = reinterpret_cast<ImTextureID>(uintptr_t(7));
    s.draw_list.AddImage(unknown, ImVec2(0, 0), ImVec2(4, 4));
    s.draw_list.AddImage(unknown, ImVec2(4, 4), ImVec2(8, 8));
    s.draw_list.AddRectFilled(ImVec2(10, 10), ImVec2(12, 12), IM_COL32(255, 0, 0, 255));
    image target(16, 16, black);
    s.render(target);
    expect_rect(target, 10, 10, 12, 12, red, black);
    // Two draws use the same unknown id, yet it is reported only once, and the red rectangle drawn
    // after them still appears.
    ASSERT_EQ(s.missing.size(), 1u);
    EXPECT_EQ(s.missing[0], unknown);
}

} // namespace
