/*
 * Checks the toolkit function tables that hostsim::toolkit_function_table returns per requested
 * version. Each of the three offered versions gets a table with no null entry, and the other
 * versions tried, including those one above and below, get null. The fixture takes the 19222 table
 * and opens a window in SetUp that TearDown closes, so the adapter tests call the entries inside a
 * live window.
 */
#include "overlay.hpp"
#include "toolkit_context.hpp"

#include "host/imgui_function_table.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The table comes back as an untyped pointer; null means the version is not offered.
const imgui_function_table *table_of(uint32_t version) {
    return static_cast<const imgui_function_table *>(hostsim::toolkit_function_table(version));
}

TEST(function_table, offered_versions_get_a_complete_table) {
    for (uint32_t version : {19222u, 19250u, 19040u}) {
        SCOPED_TRACE(version);
        const imgui_function_table *table = table_of(version);
        ASSERT_NE(table, nullptr);
        // A missing entry would crash the first plug-in that calls it.
        constexpr size_t entries = sizeof(imgui_function_table) / sizeof(void (*)());
        void (*pointers[entries])();
        std::memcpy(pointers, table, sizeof pointers);
        for (size_t i = 0; i < entries; ++i)
            EXPECT_NE(pointers[i], nullptr) << "entry " << i;
    }
}

TEST(function_table, other_versions_get_none) {
    for (uint32_t version : {0u, 19010u, 19039u, 19041u, 19223u, 19251u, 0xFFFFFFFFu})
        EXPECT_EQ(table_of(version), nullptr) << version;
}

// The entries below are adapters for calls the 1.90 toolkit lacks.
class function_table_adapters : public ::testing::Test {
protected:
    // Members are built before SetUp runs, so the toolkit context exists when Begin is called.
    toolkit_context toolkit{400.0f, 300.0f};
    const imgui_function_table &t = *table_of(19222);

    void SetUp() override { ASSERT_TRUE(t.Begin("adapters", nullptr, 0)); }
    void TearDown() override { t.End(); }
};

TEST_F(function_table_adapters, push_font_with_a_size_draws_at_that_size_until_popped) {
    const float own = t.GetFontSize();
    t.PushFont(nullptr, 2.0f * own);
    EXPECT_FLOAT_EQ(t.GetFontSize(), 2.0f * own);
    // The measured text height equals the pushed size, so drawing uses the size as well as
    // GetFontSize.
    EXPECT_FLOAT_EQ(t.CalcTextSize("x", nullptr, false, -1.0f).y, 2.0f * own);
    t.PushFont(nullptr, 3.0f * own);
    EXPECT_FLOAT_EQ(t.GetFontSize(), 3.0f * own);
    t.PopFont();
    EXPECT_FLOAT_EQ(t.GetFontSize(), 2.0f * own);   // back to the enclosing push, not the font's own size
    t.PushFont(nullptr, 0.0f);
    EXPECT_FLOAT_EQ(t.GetFontSize(), own);          // size 0: the font's own size
    t.PopFont();
    // Pops the two pushes still open, the 2× push and the size-0 push.
    t.PopFont();
    EXPECT_FLOAT_EQ(t.GetFontSize(), own);
}

TEST_F(function_table_adapters, pushed_size_carries_into_child_windows) {
    const float own = t.GetFontSize();
    t.PushFont(nullptr, 1.5f * own);
    ASSERT_TRUE(t.BeginChild_str("child", ImVec2(100, 100), ImGuiChildFlags_Border, 0));
    EXPECT_FLOAT_EQ(t.GetFontSize(), 1.5f * own);
    t.EndChild();
    t.PopFont();
}

TEST_F(function_table_adapters, child_with_auto_resize_window_flag_keeps_its_size) {
    // The 1.90 toolkit stops on this flag in a child; plug-ins pass it.
    ASSERT_TRUE(t.BeginChild_str("list", ImVec2(120, 80), ImGuiChildFlags_None, ImGuiWindowFlags_AlwaysAutoResize));
    const ImVec2 size = t.GetWindowSize();
    t.EndChild();
    EXPECT_FLOAT_EQ(size.x, 120.0f);
    EXPECT_FLOAT_EQ(size.y, 80.0f);
}

TEST_F(function_table_adapters, image_uses_the_texture_id_of_the_reference) {
    // Any nonzero id serves: it is only compared with the draw commands' texture ids, never read
    // through.
    const ImTextureID view = reinterpret_cast<ImTextureID>(uintptr_t(1234));
    ImDrawList *draw_list = t.GetWindowDrawList();
    t.Image(imgui_texture_ref{nullptr, view}, ImVec2(8, 8), ImVec2(0, 0), ImVec2(1, 1), ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 0));
    t.ImDrawList_AddImage(draw_list, imgui_texture_ref{nullptr, view}, ImVec2(0, 0), ImVec2(4, 4), ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE);
    int commands_with_view = 0;
    for (const ImDrawCmd &command : draw_list->CmdBuffer)
        commands_with_view += command.TextureId == view ? 1 : 0;
    // At least one, since Image and AddImage may share one draw command.
    EXPECT_GE(commands_with_view, 1);
}

TEST_F(function_table_adapters, no_window_is_docked) {
    EXPECT_FALSE(t.IsWindowDocked());
}

} // namespace
