// The POSIX platform layer: module enumeration and export lookup that behave
// like the Win32 calls, embedded resources, text conversion, the URL opener
// and the reader/writer lock.
#include "platform.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#ifndef ICON_TEST_MODULE
#error "ICON_TEST_MODULE must name the test plug-in module"
#endif

namespace {

std::vector<platform::module_handle> all_modules() {
    uint32_t needed = 0;
    EXPECT_TRUE(platform::enumerate_process_modules(nullptr, 0, &needed));
    std::vector<platform::module_handle> modules(needed / sizeof(platform::module_handle));
    EXPECT_TRUE(platform::enumerate_process_modules(modules.data(), needed, &needed));
    return modules;
}

TEST(platform_modules, main_program_comes_first_and_sizes_are_reported_like_win32) {
    const auto modules = all_modules();
    ASSERT_GE(modules.size(), 3u);   // program, libc, libstdc++ at least
    void *main_program = dlopen(nullptr, RTLD_LAZY);
    EXPECT_EQ(modules.front(), main_program);
    dlclose(main_program);

    // A buffer for two handles receives two and still reports the whole size.
    platform::module_handle two[2] = {};
    uint32_t needed = 0;
    ASSERT_TRUE(platform::enumerate_process_modules(two, sizeof(two), &needed));
    EXPECT_EQ(needed, modules.size() * sizeof(platform::module_handle));
    EXPECT_EQ(two[0], modules[0]);
    EXPECT_EQ(two[1], modules[1]);
}

TEST(platform_modules, export_lookup_sees_only_the_module_itself) {
    void *libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(libc, nullptr);
    EXPECT_NE(platform::find_export(libc, "getpid"), nullptr);
    // dlsym through the program's handle would reach libc; the lookup must not.
    void *main_program = dlopen(nullptr, RTLD_LAZY);
    EXPECT_EQ(platform::find_export(main_program, "getpid"), nullptr);
    EXPECT_EQ(platform::find_export(libc, "no_such_export_anywhere"), nullptr);
    EXPECT_EQ(platform::find_export(nullptr, "getpid"), nullptr);
    EXPECT_EQ(platform::module_of_address(reinterpret_cast<const void *>(&all_modules)), main_program);
    EXPECT_EQ(platform::module_of_address(reinterpret_cast<const void *>(&getpid)), libc);
    dlclose(main_program);
    dlclose(libc);
}

TEST(platform_modules, loaded_plugin_is_listed_and_its_resources_are_found_by_name) {
    void *module = dlopen(ICON_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto modules = all_modules();
    EXPECT_EQ(modules.back(), module);   // load order: the newest module is last

    std::ifstream file(ICON_TEST_PICTURE, std::ios::binary);
    const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(platform::load_resource(module, L"TEST_PICTURE"), expected);
    EXPECT_TRUE(platform::load_resource(module, L"NO_SUCH_RESOURCE").empty());
    EXPECT_TRUE(platform::load_resource(module, L"test_picture").empty());   // names are exact
    EXPECT_TRUE(platform::load_resource(modules.front(), L"TEST_PICTURE").empty());   // no table in the program
    dlclose(module);
}

TEST(platform_text, utf8_and_wide_text_convert_both_ways) {
    const std::string narrow = "LUTs/Kodak \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x9E.png";
    const std::wstring wide = L"LUTs/Kodak \u00E9t\u00E9 \u20AC \U0001F39E.png";
    EXPECT_EQ(platform::narrow_to_wide(narrow), wide);
    EXPECT_EQ(platform::wide_to_narrow(wide), narrow);
    EXPECT_EQ(platform::narrow_to_wide(""), L"");
}

TEST(platform_text, malformed_utf8_becomes_replacement_characters) {
    const struct {
        std::string narrow;
        std::wstring wide;
    } rows[] = {
        {"a\xFF" "b", L"a\uFFFDb"},           // invalid lead byte
        {"a\xC3", L"a\uFFFD"},                // truncated sequence
        {"\xC0\xAF", L"\uFFFD\uFFFD"},        // overlong encoding
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},   // surrogate
    };
    for (const auto &row : rows)
        EXPECT_EQ(platform::narrow_to_wide(row.narrow), row.wide);
}

TEST(platform_clock, counter_runs_in_nanoseconds) {
    EXPECT_EQ(platform::performance_frequency(), 1000000000);
    const int64_t first = platform::performance_counter();
    EXPECT_LE(first, platform::performance_counter());
}

TEST(platform_lock, shared_holders_coexist_and_exclusive_excludes_them) {
    platform::rw_lock lock;
    lock.lock_shared();
    lock.lock_shared();
    bool writer_done = false;
    std::thread writer([&] {
        lock.lock();
        writer_done = true;
        lock.unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(writer_done);   // still held by the readers
    lock.unlock_shared();
    lock.unlock_shared();
    writer.join();
    EXPECT_TRUE(writer_done);
}

// The address reaches the opener as one argument, whatever it contains: no
// shell ever sees it. A stand-in opener on PATH records its arguments.
TEST(platform_url, address_is_passed_as_one_argument) {
    const auto folder = std::filesystem::temp_directory_path() / ("url_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto record = folder / "arguments.txt";
    {
        std::ofstream opener(folder / "xdg-open");
        opener << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string() << ".tmp\"\nmv \""
               << record.string() << ".tmp\" \"" << record.string() << "\"\n";
    }
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder.string() + ":" + old_path).c_str(), 1);

    const char *address = "https://example.org/a b?x=1&y=$(touch pwned);`id` 'q'";
    const bool started = platform::open_url(address);
    setenv("PATH", old_path.c_str(), 1);
    ASSERT_TRUE(started);

    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, address);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    std::filesystem::remove_all(folder);

    EXPECT_FALSE(platform::open_url(nullptr));
    EXPECT_FALSE(platform::open_url(""));
}

// Without a host in the process the modules refuse to load.
TEST(module_entry_without_host, load_fails_and_detach_is_harmless) {
    for (const char *path : {KELVANE_MODULE, DOF_MODULE, MOSAIK_MODULE}) {
        SCOPED_TRACE(path);
        void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);   // stays loaded until the program ends
        ASSERT_NE(module, nullptr) << dlerror();
        auto entry = reinterpret_cast<bool (*)(void *, uint32_t)>(dlsym(module, "addon_entry_point"));
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry(module, 1));
        EXPECT_TRUE(entry(module, 0));
        EXPECT_TRUE(entry(module, 2));   // thread notifications succeed without work
    }
}

} // namespace
