/*
 * Checks the file helpers. writeFileAtomically replaces a whole file, leaves no temporary file
 * behind and reports the path when it fails. New files follow the umask, and a replaced file keeps
 * its mode. readFile tells a missing file from an empty one, opens regular files or links to them
 * only, and honours a size limit. createNewFile refuses any existing name, links included.
 * Registered temporary files are removed on request until their guard ends. Each test works in a
 * folder of its own, made in SetUp and removed in TearDown.
 */
#include "common/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "common/temporary_files.h"

namespace tobrine::common {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
  protected:
    // The random seed and test name keep each test's folder apart. Removing it first clears
    // whatever an earlier run left there.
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
    // One entry in the folder means the temporary file used for the write is gone.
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
    // Only the folder itself is left, so the failed write left no stray file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileIo, ReadFileOfAMissingFileIsEmpty) {
    EXPECT_FALSE(readFile(dir_ / "nothing").has_value());
    std::ofstream(dir_ / "empty");
    // An empty file gives an empty vector, not nullopt, which is how a caller tells it from a
    // missing file.
    EXPECT_EQ(readFile(dir_ / "empty"), std::vector<std::uint8_t>{});
}

TEST_F(FileIo, OnlyRegularFilesAreReadAndNeverPastTheirLimit) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each would block or never end if it were opened as a file.
    for (const fs::path& path : {fifo, fs::path("/dev/zero"), dir_}) {
        SCOPED_TRACE(path.string());
        std::string error;
        EXPECT_FALSE(readFile(path, &error));
        EXPECT_EQ(error, path.string() + ": not a regular file");
        EXPECT_FALSE(isRegularFile(path, &error));
        EXPECT_EQ(openRegularFileStream(path), nullptr);
    }
    const fs::path file = dir_ / "ten";
    ASSERT_TRUE(writeFileAtomically(file, std::vector<std::uint8_t>(10, 7)));
    EXPECT_TRUE(isRegularFile(file));
    // The limit is inclusive: a 10-byte file passes a limit of 10, and a limit of 9 refuses it.
    EXPECT_EQ(readFile(file, nullptr, 10), std::vector<std::uint8_t>(10, 7));
    std::string error;
    EXPECT_FALSE(readFile(file, &error, 9));
    EXPECT_EQ(error, file.string() + ": file too large");
    // A link to a regular file is read through.
    fs::create_symlink(file, dir_ / "link");
    EXPECT_TRUE(readFile(dir_ / "link"));
}

TEST_F(FileIo, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    // Under umask 077 a new file gets 0600.
    const mode_t old = ::umask(077);
    const fs::path file = dir_ / "private.pprj";
    EXPECT_TRUE(writeFileAtomically(file, std::vector<std::uint8_t>{1}));
    ::umask(022);
    const fs::path shared = dir_ / "shared.pprj";
    EXPECT_TRUE(writeFileAtomically(shared, std::vector<std::uint8_t>{1}));
    // The file was made under umask 022 and is now set to 0600. The rewrite below, still under
    // 022, must keep 0600 and not take a mode from the umask.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(writeFileAtomically(shared, std::vector<std::uint8_t>{2}));
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Masking with 07777 drops the file-type bits and leaves the permission bits only.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(shared.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(FileIo, NewFilesNeverReplaceAFileOrFollowALink) {
    const fs::path user = dir_ / "user.txt";
    std::ofstream(user) << "keep";
    fs::create_symlink(user, dir_ / "planted");
    for (const char* name : {"user.txt", "planted"}) {
        SCOPED_TRACE(name);
        // A negative result for both a plain file and a link to it. The next check shows the
        // target kept its content.
        EXPECT_LT(createNewFile(dir_ / name), 0);
    }
    EXPECT_EQ(readFile(user), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    const int fd = createNewFile(dir_ / "fresh");
    EXPECT_GE(fd, 0);
    ::close(fd);
}

TEST_F(FileIo, RegisteredTemporaryFilesAreRemovedOnRequestUntilTheirGuardEnds) {
    const fs::path live = dir_ / "live.tmp", done = dir_ / "done.tmp";
    std::ofstream(live) << "x";
    std::ofstream(done) << "x";
    { const TemporaryFileGuard finished(done); }
    const TemporaryFileGuard guard(live);
    removeTemporaryFiles();
    EXPECT_FALSE(fs::exists(live));
    EXPECT_TRUE(fs::exists(done));
}

}  // namespace
}  // namespace tobrine::common
