// The conveniences around the dialog's own flows: files dropped on the window, the recent project
// files and folders, and the desktop notification after a long operation.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/main_dialog.h"
#include "dialog_fixtures.h"
#include "link/firmware_update.h"

namespace tobrine::app {
namespace {

namespace fs = std::filesystem;
using testing::DialogBench;
using C = Control;
using P = projects::ControlId;

// Gives each test its own scratch folder, named by process id and test name, so separate runs and
// separate tests never share files. SetUp builds data files, a two-project file and a directory
// whose name has an extension, and keeps the recent-files store inside that folder.
class DialogConveniences : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tobrine_conveniences_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes anything left by an earlier run with the same pid and test name, so each test
        // starts from an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "projects");
        // A directory whose name carries a file extension, so the drop test can check that a
        // folder is refused by what it is, not by its name.
        fs::create_directories(dir_ / "folder.hex");
        // Each file holds one placeholder byte; the tests use these files only as drop and browse
        // targets.
        std::ofstream(dir_ / "data" / "chain.xsvf") << "x";
        std::ofstream(dir_ / "data" / "image.bin") << "x";
        std::ofstream(dir_ / "data" / "EEPROM.PCFG") << "x";
        std::ofstream(dir_ / "notes.txt") << "x";
        ASSERT_TRUE(testing::writeProjectFile(dir_ / "projects" / "two.pprj", {300, 700}));
        // Recent projects and folders are saved here, so a second bench given the same path sees
        // the same list, as after a restart.
        bench_.environment.recentFilesPath = dir_ / "settings.conf";
    }
    void TearDown() override {
        // Resets bench_.made before the folder is removed, so the folder goes last.
        bench_.made.reset();
        fs::remove_all(dir_);
    }
    // Returns a marker string instead of dereferencing null when the pane has no such row, so a
    // check on a missing row fails with a readable value.
    std::string paneText(P id) {
        const auto* control = bench_.view.paneControl(id);
        return control ? control->text : std::string("(no such row)");
    }

    fs::path dir_;
    DialogBench bench_;
};

// A firmware file for the in-process device (board 0x0001, variant 0).
void writeFirmware(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    // Version 0x37 and build 812; after a successful update the device reports 0x37.
    const auto head =
        link::buildFirmwareHeader({link::kFirmwareSignature, 0x37, 812, 16, 0x0001, 0});
    out.write(reinterpret_cast<const char*>(head.data()),
              static_cast<std::streamsize>(head.size()));
    // Two Intel HEX records follow the binary header, each ending in CRLF.
    out << ":0400000001020300F6\r\n:00000001FF\r\n";
}

// Before connecting, a drop is refused the same way Browse is. Once connected, each file goes to
// the row its type belongs to on the current pane, and anything else sets a status instead of
// opening a message. A project file is loaded directly.
TEST_F(DialogConveniences, DroppedFilesGoWhereTheirTypeBelongsOrAreRefusedWithAStatus) {
    MainDialog& d = bench_.dialog();
    const fs::path chain = dir_ / "data" / "chain.xsvf";
    d.onFileDropped(chain);  // the pane is shut while disconnected, as Browse is
    EXPECT_EQ(bench_.view.text(C::Status),
              "Dropped file not taken now: chain.xsvf (connect first, or wait until the "
              "operation has ended)");
    EXPECT_EQ(paneText(P::DataFile), "");

    bench_.connect();
    // Clears the messages raised while connecting, so the check after the loop proves that no
    // refused drop opened a message.
    bench_.sink.messages.clear();
    d.onFileDropped(chain);  // family 1 over JTAG takes XSVF and SVF
    EXPECT_EQ(paneText(P::DataFile), chain.string());

    struct Refusal {
        const char* file;
        const char* status;
    };
    // With family 1 over JTAG, image.bin and EEPROM.PCFG are known types that this pane has no row
    // for. notes.txt, a directory and a file that does not exist are not recognised at all; the
    // missing file is refused even though its extension is .pprj.
    const Refusal refusals[] = {
        {"data/image.bin",
         "Dropped file not taken: the chosen target takes no file like image.bin"},
        {"data/EEPROM.PCFG",  // no configuration row on this pane
         "Dropped file not taken: the chosen target takes no file like EEPROM.PCFG"},
        {"notes.txt",
         "Dropped file not taken: notes.txt is not a data, project, firmware or configuration "
         "file"},
        {"folder.hex",
         "Dropped file not taken: folder.hex is not a data, project, firmware or configuration "
         "file"},
        {"missing.pprj",
         "Dropped file not taken: missing.pprj is not a data, project, firmware or "
         "configuration file"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.file);
        d.onFileDropped(dir_ / r.file);
        EXPECT_EQ(bench_.view.text(C::Status), r.status);
        // A refused drop leaves the data file that was accepted earlier in place.
        EXPECT_EQ(paneText(P::DataFile), chain.string());
    }
    EXPECT_TRUE(bench_.sink.messages.empty());

    // Choosing list index 1 rebuilds the pane, so the two files refused above now have rows to
    // land in.
    d.onFamilySelected(1);  // FLASH over I2C: a data file and a configuration file
    d.onFileDropped(dir_ / "data" / "image.bin");
    d.onFileDropped(dir_ / "data" / "EEPROM.PCFG");
    EXPECT_EQ(paneText(P::DataFile), (dir_ / "data" / "image.bin").string());
    EXPECT_EQ(paneText(P::ConfigFile), (dir_ / "data" / "EEPROM.PCFG").string());

    // A project file opens as Open Project opens it, without the file dialog.
    d.onFileDropped(dir_ / "projects" / "two.pprj");
    // The list now holds the file's two projects, no chooser was opened, and Update is enabled
    // because the list is no longer empty.
    EXPECT_EQ(d.projects().size(), 2u);
    EXPECT_TRUE(bench_.view.openChoosers.empty());
    EXPECT_TRUE(bench_.view.isEnabled(C::Update));
}

TEST_F(DialogConveniences, ADroppedFirmwareFileAsksFWUpdatesQuestionFirst) {
    writeFirmware(dir_ / "fw.ktv");
    MainDialog& d = bench_.dialog();
    bench_.connect();

    bench_.sink.messages.clear();
    // Queued answers are taken in order by the questions asked; this one answers No to the
    // firmware question.
    bench_.sink.answers = {false};
    d.onFileDropped(dir_ / "fw.ktv");
    ASSERT_EQ(bench_.sink.messages.size(), 1u);
    EXPECT_EQ(bench_.sink.messages[0].text,
              "Current firmware version is 3.6 (Build 1000)!\n\nDo you want to update firmware "
              "now?");
    // Answering No starts nothing and leaves the status at Ready.
    EXPECT_FALSE(d.operationRunning());
    EXPECT_EQ(bench_.view.text(C::Status), "Ready");

    bench_.sink.answers = {true};
    d.onFileDropped(dir_ / "fw.ktv");
    // Lets the update run to its end and deliver its events before the checks.
    bench_.run();
    EXPECT_EQ(bench_.view.text(C::Status), "New firmware <fw.ktv> is loaded");
    EXPECT_EQ(d.deviceInfo().firmwareVersion, 0x37);
    EXPECT_TRUE(bench_.view.openChoosers.empty());
}

TEST_F(DialogConveniences, FileDialogsStartInTheLastFoldersAndTheRecentListSurvivesARestart) {
    MainDialog& d = bench_.dialog();
    bench_.connect();
    const fs::path two = dir_ / "projects" / "two.pprj";
    const fs::path saved = dir_ / "saved.pprj";

    bench_.view.openAnswers = {two};
    ASSERT_TRUE(d.onOpenProject());
    // On the first open nothing is remembered, so the chooser is given an empty start folder.
    EXPECT_EQ(bench_.view.openChoosers.back().folder, fs::path());  // nothing remembered yet
    bench_.view.saveAnswers = {saved};
    ASSERT_TRUE(d.onSaveProject());
    // The save chooser starts in the folder of the project that was just opened.
    EXPECT_EQ(bench_.view.saveChoosers.back().folder, dir_ / "projects");
    // A nullopt answer cancels the chooser; only its start folder is checked.
    bench_.view.openAnswers = {std::nullopt};
    d.onOpenProject();
    EXPECT_EQ(bench_.view.openChoosers.back().folder, dir_);  // the saved file's folder

    // The data-file browser keeps its own folder, separate from the project folder: the first
    // browse starts nowhere, and the second starts in the folder of the file chosen the first
    // time.
    bench_.view.openAnswers = {dir_ / "data" / "chain.xsvf"};
    d.onBrowseDataFile();
    EXPECT_EQ(bench_.view.openChoosers.back().folder, fs::path());
    d.onBrowseDataFile();
    EXPECT_EQ(bench_.view.openChoosers.back().folder, dir_ / "data");

    d.onRecentProjectsMenu();
    // The recent list is newest first. Once a file has been deleted, the next time the menu is
    // built that entry is dropped.
    EXPECT_EQ(bench_.view.recentProjects, (std::vector<fs::path>{saved, two}));
    fs::remove(two);
    d.onRecentProjectsMenu();
    EXPECT_EQ(bench_.view.recentProjects, std::vector<fs::path>{saved});

    // The next run offers the same, and an entry opens without the file dialog.
    DialogBench next;
    // A new bench on the same settings file stands for the next run of the program.
    next.environment.recentFilesPath = dir_ / "settings.conf";
    MainDialog& again = next.dialog();
    next.connect();
    again.onRecentProjectsMenu();
    EXPECT_EQ(next.view.recentProjects, std::vector<fs::path>{saved});
    EXPECT_TRUE(again.onOpenRecentProject(saved));
    EXPECT_EQ(again.projects().size(), 2u);
    EXPECT_TRUE(next.view.openChoosers.empty());
}

// An operation that took over ten seconds and ended while the window was in the background is
// announced with its end status; a short one, or one the user watched, is not.
TEST_F(DialogConveniences, ALongOperationEndingInTheBackgroundIsAnnounced) {
    struct Case {
        int seconds;
        bool active;
        bool announced;
    };
    // 11 seconds in the background is announced, exactly 10 is not, so the limit is strictly more
    // than ten seconds. 60 seconds while the window is active is not announced either.
    for (const Case c : {Case{11, false, true}, Case{10, false, false}, Case{60, true, false}}) {
        SCOPED_TRACE(c.seconds);
        DialogBench b;
        auto now = std::chrono::steady_clock::time_point{};
        // The clock reads a local that the lambda captures by reference, so moving now between
        // onUpdate and run() makes the operation appear to last c.seconds.
        b.environment.clock = [&now] { return now; };
        MainDialog& d = b.dialog();
        b.connectWith(dir_ / "projects" / "two.pprj");
        // Inactive means the window is in the background when the operation ends.
        b.view.active = c.active;
        d.onUpdate();
        now += std::chrono::seconds(c.seconds);
        b.run();
        ASSERT_EQ(b.view.text(C::Status), "Programming succeeded");
        // The notification text is the program name, the operation and its end status.
        EXPECT_EQ(b.view.notifications, c.announced
                                            ? std::vector<std::string>{"Tobrine: Update finished: "
                                                                       "Programming succeeded"}
                                            : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tobrine::app
