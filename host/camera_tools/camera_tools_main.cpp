// The camera-tools stand-in's exports: the four entry points the
// depth-of-field plug-in calls, and the simulator's control table. Built
// twice: the full stand-in, and a partial one (CAMERA_TOOLS_PARTIAL) that
// lacks the two move entry points, as an incomplete or older camera tool
// would.
//
// Nothing starts in the library's entry point (a thread started under the
// loader's lock can deadlock): the simulator calls start() after loading and
// stop() before unloading.
#include "camera_control.hpp"
#include "camera_rig.hpp"
#include "plugin_link.hpp"

#include "host/export.hpp"

#include <string>

namespace camera_tools {
namespace {

camera_rig &rig() {
    static camera_rig instance;
    return instance;
}

plugin_link &link() {
    static plugin_link instance([] { return rig().fov_degrees(); },
                                [](const char *what) { rig().report_error(what); });
    return instance;
}

void take_lines(std::vector<std::string> lines, camera_tools_line_fn line, void *context) {
    for (const std::string &text : lines)
        line(context, text.c_str());
}

const camera_tools_control control_table = {
    camera_tools_control_version,
    [] {
        rig().reset();
        link().start();
    },
    [] {
        link().stop();
        rig().retire();
    },
    [](uint64_t frame) { rig().begin_frame(frame); },
    [](float *x, float *y, float *fov) {
        const camera_pose pose = rig().pose();
        *x = pose.x;
        *y = pose.y;
        *fov = rig().fov_degrees();
    },
    [](int32_t code) { rig().force_start_result(code); },
    [](uint32_t frames) { rig().set_latency(frames); },
    [](float x, float y) { rig().move_directly(x, y); },
    [](float degrees) {
        rig().set_fov_degrees(degrees);
        link().write_fov();
    },
    [] { return int32_t(link().connect()); },
    [](bool on) { link().set_stress(on); },
    [] { link().hold(); },
    [] { link().release(); },
    [](camera_tools_line_fn line, void *context) { take_lines(rig().take_moves(), line, context); },
    [](camera_tools_line_fn line, void *context) { take_lines(rig().take_events(), line, context); },
    [] { return rig().session_active(); },
};

} // namespace
} // namespace camera_tools

#define CAMERA_TOOLS_EXPORT extern "C" MODULE_EXPORT

CAMERA_TOOLS_EXPORT const camera_tools_control *hostsim_camera_tools_control() {
    return &camera_tools::control_table;
}

// The screenshot session's entry points. Types as the plug-in calls them:
// an 8-bit session type in, an 8-bit result code out.
CAMERA_TOOLS_EXPORT uint8_t IGCS_StartScreenshotSession(uint8_t type) {
    return camera_tools::rig().start(type);
}

CAMERA_TOOLS_EXPORT void IGCS_EndScreenshotSession() {
    camera_tools::rig().end();
}

#ifndef CAMERA_TOOLS_PARTIAL
// Offsets in the camera's image plane; z must be 0 and the flag is recorded.
CAMERA_TOOLS_EXPORT void IGCS_MoveCameraMultishot(float x, float y, float z, bool flag) {
    camera_tools::rig().move(x, y, z, flag);
}

CAMERA_TOOLS_EXPORT void IGCS_MoveCameraPanorama(float, float, float) {
    camera_tools::rig().panorama();
}
#endif
