// What each build of the camera-tools stand-in exports: the partial build
// lacks the two move entry points, as an incomplete camera tool would.
#include "os.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct build_case {
    const char *file;
    bool has_moves;
};

} // namespace

TEST(camera_tools_exports, each_build_exports_its_entry_points) {
    for (const build_case &build : {build_case{CAMERA_TOOLS_PATH, true}, build_case{CAMERA_TOOLS_PARTIAL_PATH, false}}) {
        std::string error;
        hostsim::os::module library = hostsim::os::open_module(build.file, &error);
        ASSERT_NE(library, nullptr) << build.file << ": " << error;
        for (const char *name : {"IGCS_StartScreenshotSession", "IGCS_EndScreenshotSession", "hostsim_camera_tools_control"})
            EXPECT_NE(hostsim::os::find_symbol(library, name), nullptr) << build.file << " " << name;
        for (const char *name : {"IGCS_MoveCameraPanorama", "IGCS_MoveCameraMultishot"})
            EXPECT_EQ(hostsim::os::find_symbol(library, name) != nullptr, build.has_moves) << build.file << " " << name;
        hostsim::os::close_module(library);
    }
}
