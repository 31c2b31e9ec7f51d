// A test plug-in on the other side of the camera-tools stand-in: it exports
// the two functions camera tools call (connect and the camera buffer), finds
// the tools' four entry points the way a depth-of-field plug-in does, and
// calls them from the host's render thread when a script asks through the
// host configuration:
//
//   config PEER CALL "start 1; move 0.5 -0.25 0 1; end"
//
// runs the calls at the next begin-effects event (then clears the value) and
// logs "start result N", "fov DEGREES" and "not connected" lines.
#include "addon_lifecycle.hpp"
#include "handler_registration.hpp"
#include "host_exports.hpp"
#include "log.hpp"
#include "host/export.hpp"
#include "host/module_entry.hpp"
#include "platform.hpp"

#include <atomic>
#include <bit>
#include <cstring>
#include <sstream>
#include <string>

using namespace addon;

extern "C" {
MODULE_EXPORT const char *NAME = "Camera peer";
MODULE_EXPORT const char *DESCRIPTION = "Calls the camera tools for the simulator's tests.";
MODULE_EXPORT const char *AUTHOR = "Tarnwick";
}

namespace {

using start_fn = uint8_t (*)(uint8_t);
using end_fn = void (*)();
using panorama_fn = void (*)(float, float, float);
using multishot_fn = void (*)(float, float, float, bool);

// Written by the camera tools' thread in connect, read by the render thread.
std::atomic<start_fn> start_session{nullptr};
std::atomic<end_fn> end_session{nullptr};
std::atomic<panorama_fn> move_panorama{nullptr};
std::atomic<multishot_fn> move_multishot{nullptr};
std::atomic<bool> connected{false};

alignas(16) uint8_t camera_data[8192] = {};

float field_of_view() {
    const uint32_t bits = std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t *>(camera_data + 4))
                              .load(std::memory_order_acquire);
    return std::bit_cast<float>(bits);
}

void run_call(const std::string &call) {
    std::istringstream words(call);
    std::string name;
    words >> name;
    if (name.empty())
        return;
    if (name == "fov") {
        log_info("fov {}", field_of_view());
        return;
    }
    if (!connected.load()) {
        log_info("not connected");
        return;
    }
    if (name == "start") {
        int type = 0;
        words >> type;
        log_info("start result {}", int(start_session.load()(uint8_t(type))));
    } else if (name == "end") {
        end_session.load()();
    } else if (name == "move") {
        float x = 0, y = 0, z = 0;
        int flag = 1;
        words >> x >> y >> z >> flag;
        move_multishot.load()(x, y, z, flag != 0);
    } else if (name == "panorama") {
        move_panorama.load()(0.1f, 0.2f, 0.3f);
    }
}

void on_begin_effects(rs::effect_runtime *, rs::command_list *, rs::resource_view, rs::resource_view) {
    // Every frame reads the field of view, as the plug-in does.
    static_cast<void>(field_of_view());
    const std::optional<std::string> calls = get_config_string(nullptr, "PEER", "CALL");
    if (!calls || calls->empty())
        return;
    set_config_value(nullptr, "PEER", "CALL", "");
    std::istringstream list(*calls);
    for (std::string call; std::getline(list, call, ';');)
        run_call(call);
}

template <typename Function>
Function find_in(platform::module_handle module, const char *name) {
    return reinterpret_cast<Function>(platform::find_export(module, name));
}

} // namespace

extern "C" MODULE_EXPORT bool connectFromCameraTools() {
    platform::module_handle modules[512] = {};
    uint32_t needed = 0;
    if (!platform::enumerate_process_modules(modules, sizeof(modules), &needed))
        return false;
    const uint32_t count = std::min<uint32_t>(needed / sizeof(platform::module_handle), 512);
    for (uint32_t i = 0; i < count; ++i) {
        const auto start = find_in<start_fn>(modules[i], "IGCS_StartScreenshotSession");
        if (!start)
            continue;
        const auto end = find_in<end_fn>(modules[i], "IGCS_EndScreenshotSession");
        const auto panorama = find_in<panorama_fn>(modules[i], "IGCS_MoveCameraPanorama");
        const auto multishot = find_in<multishot_fn>(modules[i], "IGCS_MoveCameraMultishot");
        if (!end || !panorama || !multishot)
            return connected.load();
        start_session = start;
        end_session = end;
        move_panorama = panorama;
        move_multishot = multishot;
        connected = true;
        return true;
    }
    return connected.load();
}

extern "C" MODULE_EXPORT uint8_t *getDataFromCameraToolsBuffer() {
    return camera_data;
}

bool rs::addon_main(void *module, entry_reason reason) {
    using enum rs::addon_event;
    switch (reason) {
    case process_attach:
        addon_module(module);
        if (find_host_module() == nullptr || !register_addon(addon_module(), 18))
            return false;
        register_event<reshade_begin_effects, on_begin_effects>();
        return true;
    case process_detach:
        unregister_event<reshade_begin_effects, on_begin_effects>();
        unregister_addon(addon_module());
        return true;
    default:
        return true;
    }
}
