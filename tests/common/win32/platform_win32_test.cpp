// The Win32 platform layer against the real system calls: resources by name
// and language, the host search over the process's real module list (and its
// 1024-handle window), the plug-ins' DllMain, unloading a module whose
// workers ran parallel loops, text in the ANSI code page, the performance
// counter, the slim reader/writer lock and the browser command line.
#include "host_module.hpp"
#include "platform.hpp"
#include "win32/browser_command.hpp"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

using namespace addon;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_file(const char *path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), {});
}

std::vector<platform::module_handle> process_modules() {
    uint32_t needed = 0;
    EXPECT_TRUE(platform::enumerate_process_modules(nullptr, 0, &needed));
    std::vector<platform::module_handle> modules(needed / sizeof(platform::module_handle));
    EXPECT_TRUE(platform::enumerate_process_modules(modules.data(), needed, &needed));
    modules.resize(needed / sizeof(platform::module_handle));
    return modules;
}

platform::module_handle search_for_host() {
    return search_host_module(platform::enumerate_process_modules, platform::find_export);
}

// A fresh folder under the temporary folder, removed at the end.
class scratch_folder {
public:
    explicit scratch_folder(const char *name)
        : path_(fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(GetCurrentProcessId()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~scratch_folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

TEST(win32_resources, are_found_by_name_in_english_united_states) {
    const platform::module_handle program = GetModuleHandleW(nullptr);
    const std::vector<uint8_t> english = read_file(ENGLISH_PICTURE);
    ASSERT_FALSE(english.empty());
    ASSERT_NE(english, read_file(GERMAN_PICTURE));

    // TEST_PICTURE exists in English and in German: the English one is read.
    EXPECT_EQ(platform::load_resource(program, L"TEST_PICTURE"), english);
    EXPECT_TRUE(platform::load_resource(program, L"GERMAN_ONLY").empty());
    EXPECT_TRUE(platform::load_resource(program, L"NO_SUCH_RESOURCE").empty());
    EXPECT_TRUE(platform::load_resource(program, nullptr).empty());
    EXPECT_TRUE(platform::load_resource(nullptr, L"TEST_PICTURE").empty());
}

TEST(win32_resources, a_plugin_module_carries_its_pictures) {
    // Mapped as data: its entry point does not run (there is no host here).
    const HMODULE module = LoadLibraryExW(fs::path(ICON_TEST_MODULE).make_preferred().c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_EQ(platform::load_resource(module, L"TEST_PICTURE"), read_file(ENGLISH_PICTURE));
    EXPECT_EQ(platform::load_resource(module, L"TEST_PICTURE_TALL"), read_file(GERMAN_PICTURE));
    EXPECT_TRUE(platform::load_resource(module, L"RESOURCE_COLORWHEEL").empty());
    FreeLibrary(module);
}

TEST(win32_resources, the_dof_module_carries_the_built_point_set) {
    const std::vector<uint8_t> expected = read_file(DOF_POINT_SET_FILE);
    ASSERT_EQ(expected.size(), 393216u);
    const HMODULE module = LoadLibraryExW(fs::path(DOF_MODULE).make_preferred().c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_EQ(platform::load_resource(module, L"COULOMB_131072_12BPC"), expected);
    FreeLibrary(module);
}

TEST(win32_modules, the_program_comes_first_and_exports_are_looked_up_by_name) {
    const auto modules = process_modules();
    ASSERT_GE(modules.size(), 3u);   // the program, ntdll, kernel32 at least
    EXPECT_EQ(modules.front(), GetModuleHandleW(nullptr));

    // A buffer for two handles receives two and still reports the whole size.
    platform::module_handle two[2] = {};
    uint32_t needed = 0;
    ASSERT_TRUE(platform::enumerate_process_modules(two, sizeof(two), &needed));
    EXPECT_EQ(needed, modules.size() * sizeof(platform::module_handle));
    EXPECT_EQ(two[0], modules[0]);
    EXPECT_EQ(two[1], modules[1]);

    const platform::module_handle kernel32 = GetModuleHandleW(L"kernel32.dll");
    EXPECT_EQ(platform::find_export(kernel32, "GetProcAddress"), reinterpret_cast<void *>(&GetProcAddress));
    EXPECT_EQ(platform::find_export(kernel32, "no_such_export_anywhere"), nullptr);
    EXPECT_EQ(platform::find_export(nullptr, "GetProcAddress"), nullptr);
    EXPECT_EQ(platform::module_of_address(reinterpret_cast<const void *>(&process_modules)), modules.front());
    EXPECT_EQ(platform::module_of_address(nullptr), nullptr);
}

TEST(win32_modules, the_host_is_found_among_the_process_modules) {
    EXPECT_EQ(search_for_host(), nullptr);
    const HMODULE host = LoadLibraryW(fs::path(HOST_STUB_MODULE).make_preferred().c_str());
    ASSERT_NE(host, nullptr) << GetLastError();
    EXPECT_EQ(process_modules().back(), host);   // load order: the newest module is last
    EXPECT_EQ(search_for_host(), host);
    FreeLibrary(host);
    EXPECT_EQ(search_for_host(), nullptr);
}

// With more than 1024 modules loaded, a host loaded after them is past the
// search's window of 8192 bytes and is not found; the enumeration still
// reports the size of the whole list.
TEST(win32_modules, a_host_past_the_first_1024_modules_is_not_examined) {
    scratch_folder folder("module_window");
    std::vector<HMODULE> loaded;
    const size_t fillers = 1030 - process_modules().size();
    for (size_t i = 0; i < fillers; ++i) {
        const fs::path copy = folder.path() / ("filler_" + std::to_string(i) + ".dll");
        fs::copy_file(FILLER_MODULE, copy);
        const HMODULE module = LoadLibraryW(copy.c_str());
        ASSERT_NE(module, nullptr) << "filler " << i << ": error " << GetLastError();
        loaded.push_back(module);
    }
    const HMODULE host = LoadLibraryW(fs::path(HOST_STUB_MODULE).make_preferred().c_str());
    ASSERT_NE(host, nullptr);

    const auto modules = process_modules();
    EXPECT_GT(modules.size(), 1024u);
    EXPECT_EQ(modules.back(), host);
    std::vector<platform::module_handle> window(1024);
    uint32_t needed = 0;
    ASSERT_TRUE(platform::enumerate_process_modules(window.data(), 8192, &needed));
    EXPECT_EQ(needed, modules.size() * sizeof(platform::module_handle));
    EXPECT_EQ(search_for_host(), nullptr);

    FreeLibrary(host);
    for (HMODULE module : loaded)
        FreeLibrary(module);
}

size_t threads_of_this_process() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    size_t count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

// The plug-ins' start-up runs inside DllMain, under the loader lock, where a
// thread they started (or waited for) would deadlock: loading and unloading
// each module next to the simulator's host library leaves the process with
// the threads it had.
TEST(win32_entry_point, plugins_load_and_unload_without_starting_threads) {
    const HMODULE host = LoadLibraryW(fs::path(HOSTSIM_CORE_MODULE).make_preferred().c_str());
    ASSERT_NE(host, nullptr) << GetLastError();
    for (const char *path : {KELVANE_MODULE, DOF_MODULE, MOSAIK_MODULE}) {
        SCOPED_TRACE(path);
        const size_t before = threads_of_this_process();
        ASSERT_GT(before, 0u);
        const HMODULE module = LoadLibraryW(fs::path(path).make_preferred().c_str());
        ASSERT_NE(module, nullptr) << GetLastError();
        EXPECT_EQ(search_for_host(), host);
        EXPECT_EQ(threads_of_this_process(), before);
        EXPECT_TRUE(FreeLibrary(module));
        EXPECT_EQ(threads_of_this_process(), before);
    }
    FreeLibrary(host);
}

// The optimiser's worker runs parallel loops whose OpenMP runtime is linked
// into the module. Its pool threads must be gone, not merely told to finish,
// when the worker is joined: the module is unloaded right after, and a pool
// thread still in the runtime's code would crash the process (without the
// release at the worker's end, the bare loops below crash it in most runs).
TEST(win32_module_unload, workers_that_ran_parallel_loops_leave_no_thread_behind) {
    size_t before = 0;
    for (const char *function : {"run_optimiser", "run_loops_on_a_worker"}) {
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE(std::string(function) + " round " + std::to_string(round));
            const HMODULE module = LoadLibraryW(fs::path(OPTIMISER_MODULE).make_preferred().c_str());
            ASSERT_NE(module, nullptr) << GetLastError();
            const auto run = reinterpret_cast<bool (*)()>(reinterpret_cast<void *>(GetProcAddress(module, function)));
            ASSERT_NE(run, nullptr);
            EXPECT_TRUE(run());
            EXPECT_TRUE(FreeLibrary(module));
            // Counted from the first round on: the first thread a process
            // starts may leave one of Wine's own service threads behind.
            if (before == 0)
                before = threads_of_this_process();
            EXPECT_EQ(threads_of_this_process(), before);
        }
    }
    Sleep(100);   // a straggler would have crashed the process by now
}

// The character is one the process's ANSI code page can spell; which one
// depends on the code page Wine or Windows runs with.
std::optional<wchar_t> non_ascii_letter_of_the_code_page() {
    for (const wchar_t candidate : {L'\u00E9', L'\u0436', L'\u03B1', L'\u05D0', L'\u4E2D'}) {
        char narrow[8] = {};
        BOOL lossy = FALSE;
        const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &candidate, 1, narrow, sizeof(narrow),
                                               nullptr, &lossy);
        if (length > 0 && !lossy)
            return candidate;
    }
    return std::nullopt;
}

TEST(win32_text, a_non_ascii_file_name_round_trips_through_the_ansi_code_page) {
    const std::optional<wchar_t> letter = non_ascii_letter_of_the_code_page();
    if (!letter)
        GTEST_SKIP() << "code page " << GetACP() << " has no letter outside ASCII";
    scratch_folder folder("ansi_names");
    const std::wstring name = std::wstring(L"Kodak ") + *letter + L" 2383.png";
    const fs::path wide_path = folder.path() / name;
    std::ofstream(wide_path, std::ios::binary) << "LUT";

    const std::string narrow_path = platform::wide_to_narrow(wide_path.wstring());
    EXPECT_EQ(narrow_path.find('?'), std::string::npos) << "the letter was lost";
    EXPECT_EQ(platform::narrow_to_wide(narrow_path), wide_path.wstring());
    // The narrow text names the same file for the ANSI file functions.
    FILE *file = std::fopen(narrow_path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << narrow_path;
    char content[4] = {};
    EXPECT_EQ(std::fread(content, 1, 3, file), 3u);
    std::fclose(file);
    EXPECT_STREQ(content, "LUT");

    for (const auto &entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(platform::wide_to_narrow(entry.path().filename().wstring()), platform::wide_to_narrow(name));
    EXPECT_EQ(platform::narrow_to_wide(""), L"");
    EXPECT_EQ(platform::wide_to_narrow(L""), "");
}

TEST(win32_clock, the_counter_runs_forward_at_its_frequency) {
    const int64_t frequency = platform::performance_frequency();
    ASSERT_GT(frequency, 0);
    const int64_t first = platform::performance_counter();
    Sleep(20);
    const int64_t second = platform::performance_counter();
    EXPECT_GE(platform::counter_to_nanoseconds(second, frequency) - platform::counter_to_nanoseconds(first, frequency),
              10000000);
}

TEST(win32_lock, shared_holders_coexist_and_exclusive_excludes_them) {
    platform::rw_lock lock;
    lock.lock_shared();
    lock.lock_shared();
    std::atomic<bool> writer_done{false};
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

TEST(win32_browser, addresses_become_one_quoted_argument_of_start) {
    EXPECT_EQ(platform::browser_command_line("https://example.org/guide#setup"),
              "cmd.exe /c start \"\" \"https://example.org/guide#setup\"");
    EXPECT_EQ(platform::browser_command_line("HTTP://Example.org/a?b=1&c=(2);d=$'*+,@~[x]"),
              "cmd.exe /c start \"\" \"HTTP://Example.org/a?b=1&c=(2);d=$'*+,@~[x]\"");

    const char *refused[] = {
        "",
        "example.org",
        "ftp://example.org/file",
        "file:///C:/Windows/System32/calc.exe",
        "C:\\Windows\\System32\\calc.exe",
        "https://example.org/\" & calc & \"",   // would end the quoting
        "https://example.org/%PATH%",           // expanded even inside quotes
        "https://example.org/%CD%",
        "https://example.org/!x!",              // delayed expansion
        "https://example.org/a^b",
        "https://example.org/a|calc",
        "https://example.org/a>out.txt",
        "https://example.org/a<in.txt",
        "https://example.org/a b",
        "https://example.org/a\tb",
        "https://example.org/a\nb",
        "https://example.org/a\\b",
        "https://example.org/\xC3\xA9",
    };
    for (const char *address : refused) {
        EXPECT_EQ(platform::browser_command_line(address), std::nullopt) << address;
        EXPECT_FALSE(platform::open_url(address)) << address;
    }
    EXPECT_FALSE(platform::open_url(nullptr));
}

TEST(win32_browser, the_command_line_fits_the_512_byte_buffer) {
    const std::string prefix = "https://example.org/";
    const size_t fixed = std::string("cmd.exe /c start \"\" \"\"").size();
    const std::string longest = prefix + std::string(platform::browser_command_limit - fixed - prefix.size(), 'a');
    ASSERT_TRUE(platform::browser_command_line(longest));
    EXPECT_EQ(platform::browser_command_line(longest)->size(), platform::browser_command_limit);
    EXPECT_EQ(platform::browser_command_line(longest + "a"), std::nullopt);
}

} // namespace
