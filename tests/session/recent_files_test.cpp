/*
 * Tests a list of recently used project files, kept in a settings file that other programs also
 * write, along with the folders of the last project and data files. Each test makes real files in
 * a per-process temporary folder and reports their use. It then builds a fresh RecentFiles on the
 * same settings path to check what was saved. The list keeps ten entries, newest first, without
 * duplicates, and drops files that no longer exist. Relative names are stored as absolute paths.
 * Lines outside the list's own group are left untouched.
 */
#include "session/recent_files.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/file_io.h"

namespace tobrine::session {
namespace {

namespace fs = std::filesystem;

class RecentFilesTest : public ::testing::Test {
  protected:
    // The "data" subfolder gives dataFileUsed a folder distinct from the project folder.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tobrine_recent_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path touch(const std::string& name) const {
        // Writes one byte so the file exists, because missing files are dropped from the list.
        std::ofstream(dir_ / name) << "x";
        return dir_ / name;
    }
    std::string settingsText() const {
        const auto bytes = common::readFile(settings());
        // Gives an empty string when the settings file cannot be read.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    fs::path settings() const { return dir_ / "settings.conf"; }

    fs::path dir_;
};

TEST_F(RecentFilesTest, KeepsTenMostRecentFirstOnceEachAndSurvivesAReload) {
    std::vector<fs::path> files;
    for (int i = 1; i <= 11; ++i) files.push_back(touch("p" + std::to_string(i) + ".pprj"));
    RecentFiles recent(settings());
    for (const auto& f : files) recent.projectUsed(f);
    // files[5] is p6, so it moves to the front. With eleven files p1 falls off the end, leaving p6
    // followed by p11 down to p2.
    recent.projectUsed(files[5]);  // used again: to the front, not listed twice

    std::vector<fs::path> expected{files[5], files[10], files[9], files[8], files[7],
                                   files[6], files[4],  files[3], files[2], files[1]};
    EXPECT_EQ(recent.projects(), expected);  // the first one was pushed out by the eleventh
    // The project folder is the folder of the last project used.
    EXPECT_EQ(recent.projectFolder(), dir_);

    RecentFiles reloaded(settings());
    EXPECT_EQ(reloaded.projects(), expected);
    EXPECT_EQ(reloaded.projectFolder(), dir_);
}

TEST_F(RecentFilesTest, AFileThatIsGoneLeavesTheListForGood) {
    const fs::path kept = touch("kept.pprj");
    const fs::path gone = touch("gone.pprj");
    {
        RecentFiles recent(settings());
        recent.projectUsed(kept);
        recent.projectUsed(gone);
    }
    fs::remove(gone);
    RecentFiles recent(settings());
    EXPECT_EQ(recent.projects(), std::vector<fs::path>{kept});
    // A file of that name made again later does not bring the entry back.
    touch("gone.pprj");
    EXPECT_EQ(RecentFiles(settings()).projects(), std::vector<fs::path>{kept});
}

TEST_F(RecentFilesTest, DataFolderAndRelativeNamesAreRememberedAsAbsoluteFolders) {
    const fs::path data = dir_ / "data" / "image.hex";
    {
        RecentFiles recent(settings());
        recent.dataFileUsed(data);
        const fs::path before = fs::current_path();
        // The working directory is switched so that the bare name resolves inside dir_, then
        // restored so later tests do not inherit it.
        fs::current_path(dir_);
        recent.projectUsed(touch("relative.pprj").filename());
        fs::current_path(before);
    }
    RecentFiles reloaded(settings());
    EXPECT_EQ(reloaded.dataFolder(), dir_ / "data");
    EXPECT_EQ(reloaded.projects(), std::vector<fs::path>{dir_ / "relative.pprj"});
}

// The values the rest of the suite keeps in the file come out byte for byte as they went in,
// whatever their spelling; only our own group is added.
TEST_F(RecentFilesTest, OtherValuesOfTheSettingsFileStayByteForByte) {
    // The existing contents include a comment, a line without a value, typed dword and hex values,
    // and escaped quotes, and all of them must survive unchanged.
    const std::string theirs =
        "; kept comment\n"
        "[MarrowpineSuite]\n"
        "Verbose=2\n"
        "Debug=dword:0000001f\n"
        "Baud=dword:0007a120\n"
        "odd line without a value\n"
        "[MarrowpineSuite/FLASH_SPI]\n"
        "01_Name=\"Un\\\"known\"\n"
        "22_SE_BIT_MASK=hex:ff,ff\n";
    std::ofstream(settings()) << theirs;
    RecentFiles recent(settings());
    recent.projectUsed(touch("a.pprj"));
    recent.dataFileUsed(dir_ / "data" / "x.bin");
    const std::string after = settingsText();
    ASSERT_GE(after.size(), theirs.size());
    // The list's own group is added after the untouched original text.
    EXPECT_EQ(after.substr(0, theirs.size()), theirs);
    EXPECT_NE(after.find("[Tobrine/RecentFiles]"), std::string::npos);
}

TEST_F(RecentFilesTest, WithoutASettingsFileNothingIsRemembered) {
    // An empty path turns off both saving and the in-memory list, so nothing shows even right
    // after use.
    RecentFiles recent({});
    recent.projectUsed(touch("a.pprj"));
    recent.dataFileUsed(dir_ / "data" / "x.bin");
    EXPECT_TRUE(recent.projects().empty());
    EXPECT_TRUE(recent.projectFolder().empty());
    EXPECT_TRUE(recent.dataFolder().empty());
}

}  // namespace
}  // namespace tobrine::session
