#include "common/file_io.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tobrine::common {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tobrine_file_io_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FileIo, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const fs::path file = dir_ / "a.pprj";
    const std::vector<std::uint8_t> first{1, 2, 3}, second{9, 8};
    ASSERT_TRUE(writeFileAtomically(file, first));
    ASSERT_TRUE(writeFileAtomically(file, second));
    EXPECT_EQ(readFile(file), second);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileIo, FailedWriteReportsAndKeepsTheOldFile) {
    const fs::path file = dir_ / "missing-folder" / "a.pprj";
    std::string error;
    EXPECT_FALSE(writeFileAtomically(file, std::vector<std::uint8_t>{1}, &error));
    EXPECT_NE(error.find("missing-folder"), std::string::npos);

    // A target that is a folder cannot be replaced; the folder stays as it was.
    const fs::path folder = dir_ / "folder";
    fs::create_directories(folder / "inside");
    EXPECT_FALSE(writeFileAtomically(folder, std::vector<std::uint8_t>{1}, &error));
    EXPECT_TRUE(fs::exists(folder / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileIo, ReadFileOfAMissingFileIsEmpty) {
    EXPECT_FALSE(readFile(dir_ / "nothing").has_value());
    std::ofstream(dir_ / "empty");
    EXPECT_EQ(readFile(dir_ / "empty"), std::vector<std::uint8_t>{});
}

}  // namespace
}  // namespace tobrine::common
