// A scratch folder under the system's temporary folder, removed with its
// contents when the test ends.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// Shared by every instance, so folders made in one test get distinct names.
class temp_folder {
public:
    temp_folder() {
        static std::atomic<int> counter{0};
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Example: seed 42, third folder made, test Loads gives luts_test_42_2_Loads; with no
        // current test the name ends in fixture.
        std::string name = "luts_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                           std::to_string(counter++) + "_" + (test ? test->name() : "fixture");
        path_ = std::filesystem::temp_directory_path() / name;
        // Clears whatever an earlier run left at this path, then creates it afresh.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~temp_folder() {
        // Error-code overload, so a failed removal cannot throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    temp_folder(const temp_folder &) = delete;
    temp_folder &operator=(const temp_folder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
