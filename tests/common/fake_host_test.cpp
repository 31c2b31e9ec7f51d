// The plug-in base against a host that lives in this test program: the
// program exports the host functions, so the base finds it by the same module
// search it uses in a game process. Covers logging, the configuration size
// contract and IconResource with a recording device.
#include "host_exports.hpp"
#include "icon_resource.hpp"
#include "log.hpp"
#include "host/export.hpp"
#include "private_data.hpp"
#include "fake_host.hpp"

#include <gtest/gtest.h>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#else
#include <dlfcn.h>
#endif

#include "host/module_entry.hpp"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace addon;

namespace {

// One call to ReShadeLogMessage as it arrived: the module pointer, the numeric level and the text.
struct log_line {
    void *module;
    int level;
    std::string text;
};
// These globals are shared by the exported host functions and the tests. The fixture clears only
// the log and the configuration, not host_calls or host_accepts_addons.
std::vector<log_line> host_log;
// Keys are section and key joined by a dot, as ReShadeGetConfigValue builds them, e.g.
// "OVERLAY.AutoSavePreset".
std::map<std::string, std::string> host_config;
// The answer ReShadeRegisterAddon gives. The module tests flip it and set it back to true at the
// end.
bool host_accepts_addons = true;
std::vector<std::pair<std::string, void *>> host_calls;   // export and module argument

} // namespace

extern "C" {
// The version is part of the recorded name, so a test can check which interface version each
// module asked for.
MODULE_EXPORT bool ReShadeRegisterAddon(void *module, uint32_t version) {
    host_calls.push_back({"ReShadeRegisterAddon " + std::to_string(version), module});
    return host_accepts_addons;
}
MODULE_EXPORT void ReShadeUnregisterAddon(void *module) {
    host_calls.push_back({"ReShadeUnregisterAddon", module});
}
MODULE_EXPORT void ReShadeLogMessage(void *module, int level, const char *message) {
    host_log.push_back({module, level, message});
}
MODULE_EXPORT bool ReShadeGetConfigValue(void *, rs::effect_runtime *, const char *section, const char *key,
                                           char *value, size_t *size) {
    auto found = host_config.find(std::string(section) + "." + key);
    // An absent key reports size 0 and false.
    if (found == host_config.end()) {
        *size = 0;
        return false;
    }
    const size_t needed = found->second.size() + 1;
    // A null or too small buffer gets false plus the size needed, terminator included. For "1",
    // needed is 2, so a caller that offered 1 byte is told 2.
    if (value == nullptr || *size < needed) {
        *size = needed;
        return false;
    }
    // The copy includes the terminator, but the size reported back leaves it out: 1 for "1".
    std::copy(found->second.c_str(), found->second.c_str() + needed, value);
    *size = needed - 1;
    return true;
}
}

namespace {

std::vector<uint8_t> read_fixture(const char *path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), {});
}

class fake_host : public testing::Test {
protected:
    void SetUp() override {
        // Every test starts with the fixed module pointer 0xADD0, which the log lines are expected
        // to carry.
        addon_module(reinterpret_cast<void *>(0xADD0));
        host_log.clear();
        host_config.clear();
    }
};

TEST_F(fake_host, log_lines_reach_the_host_with_the_module_and_level) {
    log_info("init_runtime {}", uint64_t(42));
    log_warning("plain");
    log_error("{} of {}", 3, 4);
    ASSERT_EQ(host_log.size(), 3u);
    EXPECT_EQ(host_log[0].module, reinterpret_cast<void *>(0xADD0));
    // Info arrives at level 3, warning at 2 and error at 1.
    EXPECT_EQ(host_log[0].level, 3);
    EXPECT_EQ(host_log[0].text, "init_runtime 42");
    EXPECT_EQ(host_log[1].level, 2);
    EXPECT_EQ(host_log[2].level, 1);
    EXPECT_EQ(host_log[2].text, "3 of 4");
}

TEST_F(fake_host, config_values_of_any_length_are_read_whole) {
    // A 1003-character value must come back whole, so whatever buffer the first try offers, the
    // size the host reports must lead to the full value.
    host_config["MOSAIK.Favorites"] = std::string(1000, 'x') + "end";
    host_config["OVERLAY.AutoSavePreset"] = "1";
    host_config["EMPTY.Value"] = "";
    EXPECT_EQ(get_config_string(nullptr, "MOSAIK", "Favorites"), std::string(1000, 'x') + "end");
    EXPECT_EQ(get_config_string(nullptr, "OVERLAY", "AutoSavePreset"), "1");
    // An empty value is found and returns an empty string, unlike an absent key, which returns
    // nullopt.
    EXPECT_EQ(get_config_string(nullptr, "EMPTY", "Value"), "");
    EXPECT_EQ(get_config_string(nullptr, "MOSAIK", "Absent"), std::nullopt);
}

TEST_F(fake_host, missing_exports_make_the_wrappers_do_nothing) {
    // This host has no toolkit table, overlay or base-path export.
    EXPECT_EQ(get_imgui_function_table(19222), nullptr);
    // With no overlay export to call, register_overlay must simply return.
    register_overlay(nullptr, [](rs::effect_runtime *) {});
    EXPECT_EQ(get_base_path_string(), std::nullopt);
    // register_addon still reaches ReShadeRegisterAddon, which answers true because
    // host_accepts_addons is true.
    EXPECT_TRUE(register_addon(addon_module(), 18));
}

TEST(private_data, identifiers_have_the_windows_guid_layout) {
    // The first three GUID groups are stored little-endian and the last eight bytes in order. For
    // example, 88B1C296 becomes 96 C2 B1 88, F7EE becomes EE F7, 11ED becomes ED 11, and then B6
    // 7E 02 42 AC 12 00 02 follow as written.
    const uint8_t expected[16] = {0x96, 0xC2, 0xB1, 0x88, 0xEE, 0xF7, 0xED, 0x11,
                                  0xB6, 0x7E, 0x02, 0x42, 0xAC, 0x12, 0x00, 0x02};
    constexpr rs::private_data_id grading = private_data_id_from("{88B1C296-F7EE-11ED-B67E-0242AC120002}");
    constexpr rs::private_data_id dof = private_data_id_from("{CF27BF26-87F2-46E3-9670-29A196A7616B}");
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), grading.bytes));
    EXPECT_EQ(dof.bytes[0], 0x26);   // {CF27BF26-...}: first group little-endian
    EXPECT_EQ(dof.bytes[15], 0x6B);
}

std::vector<std::string> log_texts() {
    // Joins each line as level|text, so the whole log can be compared at once.
    std::vector<std::string> texts;
    for (const log_line &line : host_log)
        texts.push_back(std::to_string(line.level) + "|" + line.text);
    return texts;
}

TEST_F(fake_host, icon_is_created_uploaded_and_released_in_the_host_order) {
    // The fresh device numbers the texture 1 and its view 2.
    fakes::device device;
    // Recording makes the fake device list each call as a string in device.calls.
    device.recording = true;
    fakes::effect_runtime runtime(device, "");
    {
        IconResource icon(read_fixture(ICON_TEST_PICTURE), &runtime, &device);
        // The handle the icon exposes is the view's number, 2.
        EXPECT_EQ(icon.handle, 2u);
        EXPECT_EQ(icon.texture, 1u);
        EXPECT_EQ(icon.view, 2u);
    }
    using usage = rs::resource_usage;
    // Usages appear in the call strings as their numeric values.
    const std::string srv = std::to_string(uint32_t(usage::shader_resource));
    const std::string dst = std::to_string(uint32_t(usage::copy_dest));
    // The texture and its view are created first, then the immediate command list is taken and the
    // texture moved to copy destination. After a flush, level 0 is uploaded whole, the texture
    // moves back to shader resource and the other levels are generated through the view. Leaving
    // the scope destroys the view before the texture.
    EXPECT_EQ(device.calls, (std::vector<std::string>{
        "create_resource",
        "create_resource_view 1 usage " + srv,
        "get_immediate_command_list",
        "barrier 1 " + srv + "->" + dst,
        "flush",
        "update_texture_region 1 sub 0 whole",
        "barrier 1 " + dst + "->" + srv,
        "generate_mipmaps 2",
        "destroy_resource_view 2",
        "destroy_resource 1",
    }));

    const rs::resource_desc &desc = device.created_desc;
    EXPECT_EQ(desc.type, rs::resource_type::texture_2d);
    EXPECT_EQ(desc.texture.width, 8u);
    EXPECT_EQ(desc.texture.height, 4u);
    EXPECT_EQ(desc.texture.depth_or_layers, 1u);
    // The shorter side of 4 gives three levels for 8 x 4: sides 4, 2 and 1.
    EXPECT_EQ(desc.texture.levels, 3u);
    EXPECT_EQ(desc.texture.format, rs::format::r8g8b8a8_unorm);
    EXPECT_EQ(desc.texture.samples, 1u);
    EXPECT_EQ(desc.heap, rs::memory_heap::gpu_only);
    EXPECT_EQ(desc.usage, usage::shader_resource | usage::copy_dest);
    EXPECT_EQ(desc.flags, rs::resource_flags::generate_mipmaps);
    EXPECT_EQ(device.created_state, usage::shader_resource);

    const rs::resource_view_desc &view = device.created_view_desc;
    EXPECT_EQ(view.type, rs::resource_view_type::texture_2d);
    EXPECT_EQ(view.format, rs::format::r8g8b8a8_unorm);
    EXPECT_EQ(view.texture.first_level, 0u);
    // A level count of UINT32_MAX lets the view take every level from the first.
    EXPECT_EQ(view.texture.level_count, UINT32_MAX);
    EXPECT_EQ(view.texture.first_layer, 0u);
    EXPECT_EQ(view.texture.layer_count, 1u);

    // Level 0 is the RGB picture expanded to RGBA with opaque alpha.
    EXPECT_EQ(device.uploaded_row_pitch, 32u);
    // 8 pixels × 4 bytes = 32 bytes per row, × 4 rows = 128 per slice. Only level 0 is uploaded.
    EXPECT_EQ(device.uploaded_slice_pitch, 128u);
    ASSERT_EQ(device.uploaded.size(), 128u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // The fixture follows these formulas; pixel (1, 2), for example, reads 39, 131, 88
            // with alpha 255.
            const uint8_t *p = &device.uploaded[(y * 8 + x) * 4];
            EXPECT_EQ(p[0], x * 32 + 7);
            EXPECT_EQ(p[1], y * 64 + 3);
            EXPECT_EQ(p[2], (x * 8 + y * 40) % 256);
            EXPECT_EQ(p[3], 255);
        }
    // The only log line is the info line with the picture size.
    EXPECT_EQ(log_texts(), (std::vector<std::string>{"3|IconResource loaded from memory, Width: 8 Height: 4"}));
}

TEST_F(fake_host, icon_failures_are_logged_and_leave_no_picture) {
    struct failure_case {
        const char *name;
        std::vector<uint8_t> bytes;
        bool fail_texture, fail_view;
        std::vector<std::string> log;
        std::vector<std::string> device_calls;   // including destruction
    };
    const std::vector<uint8_t> picture = read_fixture(ICON_TEST_PICTURE);
    // The first 40 bytes of the fixture: a file cut short.
    std::vector<uint8_t> truncated(picture.begin(), picture.begin() + 40);
    // A picture that fails to decode logs a size of 0 × 0 before the error and makes no device
    // call. A refused texture stops after create_resource, and a refused view destroys the texture
    // already made.
    const failure_case cases[] = {
        {"missing resource", {}, false, false,
         {"3|IconResource loaded from memory, Width: 0 Height: 0", "1|Failed to load IconResource from memory!"}, {}},
        {"not a picture", {'n', 'o', 't', ' ', 'p', 'n', 'g'}, false, false,
         {"3|IconResource loaded from memory, Width: 0 Height: 0", "1|Failed to load IconResource from memory!"}, {}},
        {"truncated picture", truncated, false, false,
         {"3|IconResource loaded from memory, Width: 0 Height: 0", "1|Failed to load IconResource from memory!"}, {}},
        {"texture refused", picture, true, false,
         {"3|IconResource loaded from memory, Width: 8 Height: 4", "1|Failed to create shader resource from IconResource!"},
         {"create_resource"}},
        {"view refused", picture, false, true,
         {"3|IconResource loaded from memory, Width: 8 Height: 4", "1|Failed to create shader resource view from IconResource!"},
         {"create_resource", "create_resource_view 1 usage 1", "destroy_resource 1"}},
    };
    for (const failure_case &c : cases) {
        SCOPED_TRACE(c.name);
        host_log.clear();
        fakes::device device;
        device.recording = true;
        // 1 for the case that refuses, 0 otherwise. Each case builds a fresh device, so its
        // recorded calls start empty.
        device.fail_creation_at = c.fail_texture ? 1 : 0;
        device.fail_view_creation_at = c.fail_view ? 1 : 0;
        fakes::effect_runtime runtime(device, "");
        {
            IconResource icon(c.bytes, &runtime, &device);
            // The handle stays 0 on every failure.
            EXPECT_EQ(icon.handle, 0u);
        }
        // Checked after the scope, so the destructor's device calls are included.
        EXPECT_EQ(log_texts(), c.log);
        EXPECT_EQ(device.calls, c.device_calls);
    }
}

// The level count is floor(log2 of the shorter side) + 1. For 512 × 256, log2 256 = 8 gives 9; for
// 3 × 3 it gives 2; a side of 1 gives 1.
TEST(icon_mip_levels, full_chain_down_to_the_shorter_side) {
    const struct {
        uint32_t width, height;
        uint16_t levels;
    } rows[] = {{1, 5, 1}, {5, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 2}, {8, 4, 3}, {512, 256, 9}, {512, 512, 10}, {4096, 4096, 13}};
    for (const auto &row : rows)
        EXPECT_EQ(icon_mip_levels(row.width, row.height), row.levels) << row.width << " x " << row.height;
}

// The real modules against this host, which accepts or refuses them and has
// no toolkit table: the load fails, and a plug-in that was registered is
// unregistered again before its module goes away. The detach that may follow
// a failed attach (Windows sends one) touches nothing. The modules stay loaded
// until the program ends.
#if !defined(_WIN32)
TEST(module_entry_with_fake_host, failed_loads_leave_nothing_registered) {
    const struct {
        const char *module;
        uint32_t api_version;
    } modules[] = {{KELVANE_MODULE, 18}, {DOF_MODULE, 18}, {MOSAIK_MODULE, 14}};
    for (const auto &m : modules) {
        for (const bool accepts : {true, false}) {
            SCOPED_TRACE(std::string(m.module) + (accepts ? " accepted" : " refused"));
            host_accepts_addons = accepts;
            host_calls.clear();
            // RTLD_NOW resolves every symbol at load time; RTLD_LOCAL keeps them out of the global
            // namespace.
            void *module = dlopen(m.module, RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(module, nullptr) << dlerror();
            auto entry = reinterpret_cast<addon_entry_point_fn>(dlsym(module, "addon_entry_point"));
            ASSERT_NE(entry, nullptr);

            // Attach must fail whether the host accepts or refuses. Registration carries the
            // module's own handle and its interface version (18 or 14), and only an accepted
            // registration is undone.
            EXPECT_FALSE(entry(module, rs::process_attach));
            std::vector<std::pair<std::string, void *>> expected = {
                {"ReShadeRegisterAddon " + std::to_string(m.api_version), module}};
            if (accepts)
                expected.push_back({"ReShadeUnregisterAddon", module});
            EXPECT_EQ(host_calls, expected);

            host_calls.clear();
            // The detach after a failed attach must succeed without calling the host.
            EXPECT_TRUE(entry(module, rs::process_detach));
            EXPECT_TRUE(host_calls.empty());
        }
    }
    // Restores the shared flag, so later tests see a host that accepts.
    host_accepts_addons = true;
}
#else
// Windows runs the entry point inside LoadLibraryW: the refused load fails
// with ERROR_DLL_INIT_FAILED, and whatever detach the loader sends after it
// adds no host call.
TEST(module_entry_with_fake_host, failed_loads_leave_nothing_registered) {
    const struct {
        const char *module;
        uint32_t api_version;
    } modules[] = {{KELVANE_MODULE, 18}, {DOF_MODULE, 18}, {MOSAIK_MODULE, 14}};
    for (const auto &m : modules) {
        for (const bool accepts : {true, false}) {
            SCOPED_TRACE(std::string(m.module) + (accepts ? " accepted" : " refused"));
            host_accepts_addons = accepts;
            host_calls.clear();
            // Clears the last error, so an ERROR_DLL_INIT_FAILED can only come from this load.
            SetLastError(0);
            // LoadLibraryW takes a wide path; make_preferred turns the separators into
            // backslashes.
            const HMODULE module = LoadLibraryW(std::filesystem::path(m.module).make_preferred().c_str());
            EXPECT_EQ(module, nullptr);
            EXPECT_EQ(GetLastError(), DWORD(ERROR_DLL_INIT_FAILED));

            std::vector<std::string> expected = {"ReShadeRegisterAddon " + std::to_string(m.api_version)};
            if (accepts)
                expected.push_back("ReShadeUnregisterAddon");
            std::vector<std::string> calls;
            // The failed load returns no handle to compare against, so the calls are only checked
            // to share one non-null argument.
            for (const auto &[call, argument] : host_calls) {
                calls.push_back(call);
                EXPECT_EQ(argument, host_calls.front().second);   // always the module's own handle
            }
            EXPECT_EQ(calls, expected);
            ASSERT_FALSE(host_calls.empty());
            EXPECT_NE(host_calls.front().second, nullptr);
        }
    }
    // Restores the shared flag, so later tests see a host that accepts.
    host_accepts_addons = true;
}
#endif

} // namespace
