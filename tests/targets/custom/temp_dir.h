/*
 * Gives each test a folder under the system temp directory, named after its suite and test.
 * Fixtures that override SetUp call this one first so dir_ is set.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tobrine::targets::testing {

// A fresh folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("tobrine_custom_") + info->test_suite_name() + "_" + info->name());
        // Clears leftovers of a run that ended before TearDown.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

}  // namespace tobrine::targets::testing
