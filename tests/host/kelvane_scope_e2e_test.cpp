// The grading effect's scope texture and frame clone in a running simulator:
// drawn from the frame as the grading pass left it, the clone from the frame
// before it.
#include "hostsim_runner.hpp"
#include "script_output.hpp"

#include <gtest/gtest.h>

#include <array>

using hostsim_test::read_png;
using hostsim_test::rgba_picture;
using hostsim_test::run_script;
using hostsim_test::temp_folder;
using hostsim_test::words_of;

namespace {

// The effect alone, no plug-in: the lookup row stays all zeros, so the
// grading pass, once on, turns every frame black.
const std::string effect_set_up =
    "device\nruntime\neffects ${SOURCE}/host/effects/Tarnwick_KELVANE+.fx\n"
    "technique Tarnwick_KELVANE+.fx Tarnwick_KelvanePlus off\n"
    "set-uniform Tarnwick_KELVANE+.fx EXT_SCOPE_MODE 5\n";

// The resource handle the `texture` command names for the texture.
std::string resource_of(const hostsim_test::run_result &result, const std::string &texture) {
    for (const std::string &line : result.lines_starting_with(texture + " resource=")) {
        const std::string word = words_of(line).at(1);
        return word.substr(word.find('=') + 1);
    }
    return "";
}

std::array<uint8_t, 4> texel(const rgba_picture &picture, int x, int y) {
    const uint8_t *p = picture.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

int lit_texels(const rgba_picture &picture) {
    int n = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            n += texel(picture, x, y) != std::array<uint8_t, 4>{0, 0, 0, 255} ? 1 : 0;
    return n;
}

TEST(kelvane_scope_texture, shows_the_graded_frame_and_the_clone_keeps_the_frame_before_grading) {
    const auto handles = run_script(effect_set_up + "texture Tarnwick_KELVANE+.fx API_TEX_SCOPE_TITLE\n"
                                                    "texture Tarnwick_KELVANE+.fx KelvanePlusBackbufferClone\n");
    ASSERT_EQ(handles.exit_status, 0) << handles.output << handles.errors;
    const std::string scope = resource_of(handles, "API_TEX_SCOPE_TITLE");
    const std::string clone = resource_of(handles, "KelvanePlusBackbufferClone");
    ASSERT_FALSE(scope.empty() || clone.empty()) << handles.output;

    temp_folder folder("kelvane_scope");
    const auto result = run_script(effect_set_up + "frame\nsave-frame " + (folder / "original.png") + "\nsave-resource " +
                                   scope + " 0 " + (folder / "ungraded_scope.png") +
                                   "\ntechnique Tarnwick_KELVANE+.fx Tarnwick_KelvanePlus on\nframe\nsave-resource " + clone +
                                   " 0 " + (folder / "clone.png") + "\nsave-resource " + scope + " 0 " +
                                   (folder / "graded_scope.png") + "\n");
    ASSERT_EQ(result.exit_status, 0) << result.output << result.errors;

    // The test frame's pure red patch sits where red's chroma puts it
    // (Cb -0.1146, -Cr -0.5), in red.
    const rgba_picture ungraded = read_png(folder / "ungraded_scope.png");
    ASSERT_EQ(ungraded.width, 256);
    EXPECT_EQ(texel(ungraded, 49, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_GT(lit_texels(ungraded), 100);

    // Graded black: all of it at the centre.
    const rgba_picture graded = read_png(folder / "graded_scope.png");
    EXPECT_EQ(lit_texels(graded), 1);
    EXPECT_EQ(texel(graded, 64, 128), (std::array<uint8_t, 4>{255, 255, 255, 255}));

    EXPECT_EQ(read_png(folder / "clone.png").rgba, read_png(folder / "original.png").rgba);
}

} // namespace
