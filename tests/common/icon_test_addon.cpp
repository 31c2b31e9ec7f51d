// A test plug-in that builds IconResources from its own embedded pictures
// when an effect runtime starts and releases them when it ends, so the
// simulator's end-to-end tests can look at the textures it made.
#include "addon_lifecycle.hpp"
#include "handler_registration.hpp"
#include "host_exports.hpp"
#include "icon_resource.hpp"
#include "log.hpp"
#include "host/export.hpp"
#include "host/module_entry.hpp"
#include "platform.hpp"
#include "resources.hpp"

#include <memory>
#include <vector>

using namespace addon;

extern "C" {
MODULE_EXPORT const char *NAME = "Icon test";
MODULE_EXPORT const char *DESCRIPTION = "Builds icons from embedded pictures.";
MODULE_EXPORT const char *AUTHOR = "Tarnwick";
}

namespace {

// Owned by the thread that raises the runtime events.
std::vector<std::unique_ptr<IconResource>> icons;

void on_init_effect_runtime(rs::effect_runtime *runtime) {
    for (const wchar_t *name : {L"TEST_PICTURE", L"TEST_PICTURE_TALL", L"NO_SUCH_RESOURCE"}) {
        icons.push_back(std::make_unique<IconResource>(load_resource(name), runtime, runtime->get_device()));
        log_info("icon {} view {}", platform::wide_to_narrow(name), icons.back()->handle.handle);
    }
}

void on_destroy_effect_runtime(rs::effect_runtime *) {
    icons.clear();
}

} // namespace

bool rs::addon_main(void *module, entry_reason reason) {
    using enum rs::addon_event;
    switch (reason) {
    case process_attach:
        addon_module(module);
        if (find_host_module() == nullptr || !register_addon(addon_module(), 18))
            return false;
        register_event<init_effect_runtime, on_init_effect_runtime>();
        register_event<destroy_effect_runtime, on_destroy_effect_runtime>();
        return true;
    case process_detach:
        unregister_event<init_effect_runtime, on_init_effect_runtime>();
        unregister_event<destroy_effect_runtime, on_destroy_effect_runtime>();
        unregister_addon(addon_module());
        return true;
    default:
        return true;
    }
}
