/*
 * Tests the main dialog's logic against an in-process virtual device, through the DialogBench fake
 * view, message sink and device. It covers startup, port discovery, the enabled state of each
 * control, connecting with its questions and failures, Update, Verify and Get Data, stopping by
 * Disconnect or Close, firmware update, and the project-list commands. Each test gets the dialog
 * from a bench, connects with answers queued for the questions in order, and calls the dialog's
 * handlers. Where an operation is started, run() lets it finish and deliver its events, and then
 * the view, messages and device frames are checked.
 */
#include "app/main_dialog.h"
#include "session/stopped_status.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "common/file_io.h"
#include "common/format.h"
#include "common/version.h"
#include "dialog_fixtures.h"
#include "emu/fault.h"

namespace tobrine::app {
namespace {

namespace fs = std::filesystem;
using testing::DialogBench;
using namespace session;
using C = Control;

// A per-test folder in the temp directory named by pid and test name; it is emptied on
// construction and removed on destruction, and operator/ builds paths inside it.
class TempDir {
  public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("tobrine_dialog_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

// Builds device options with the given firmware byte and faults. Each fault string must be one
// that parseFault accepts, because its result is dereferenced without a check.
emu::DeviceOptions deviceWith(std::uint8_t firmware, std::vector<const char*> faults = {}) {
    emu::DeviceOptions o;
    o.firmwareVersion = firmware;
    for (const char* f : faults) o.faults.push_back(*emu::parseFault(f));
    return o;
}

Settings settingsWith(std::uint32_t debug, std::uint32_t simulate = 0) {
    Settings s;
    s.debug = debug;
    s.simulate = simulate;
    return s;
}

// A firmware file for the in-process device (board 0x0001, variant 0).
void writeFirmware(const fs::path& path, std::uint8_t version, std::uint32_t build) {
    std::ofstream out(path, std::ios::binary);
    const auto head =
        link::buildFirmwareHeader({link::kFirmwareSignature, version, build, 16, 0x0001, 0});
    out.write(reinterpret_cast<const char*>(head.data()), head.size());
    out << ":0400000001020300F6\r\n:00000001FF\r\n";
}

// Counts the frames the virtual device recorded whose command byte equals command.
std::size_t framesOf(const emu::VirtualDevice& device, std::uint8_t command) {
    std::size_t n = 0;
    for (const auto& f : device.frames()) n += f.command == command;
    return n;
}
// Used to count erase frames. A 300-byte project gives one per Update in the repeat test.
constexpr std::uint8_t kEraseSectorCommand = 4;

TEST(MainDialog, StartsDisconnectedWithItsTitleAndLists) {
    DialogBench b(settingsWith(kDebugConsole));
    b.environment.versionText = MainDialogEnvironment::programVersionText();
    b.dialog();
    // "%2d" pads the major number to two places, so version 1.2.3 appears as " 1.2.3" and the
    // connected title reads "ver  1.2.3" with two spaces.
    EXPECT_EQ(b.environment.versionText,
              common::format("%2d.%d.%d", common::kVersionMajor, common::kVersionMinor,
                             common::kVersionPatch));
    EXPECT_EQ(b.view.title, "Tarvelon Marrowpine Update ver " + b.environment.versionText);
    EXPECT_EQ(b.view.text(C::ConnectionStatus), "Disconnected");
    EXPECT_EQ(b.view.text(C::ConnectButton), "&Connect");
    EXPECT_EQ(b.view.text(C::ClearAll), "De&bug");
    EXPECT_EQ(b.view.text(C::ProjectNumber), "1");
    EXPECT_EQ(b.view.heading, "Project       Target         Interface       Size     File list");
    // Eight families are offered, and the first is selected.
    EXPECT_EQ(b.view.items[C::FamilyList].size(), 8u);
    EXPECT_EQ(b.view.selection[C::FamilyList], 0);
    EXPECT_EQ(b.view.items[C::InterfaceList], projects::interfaceItems(targets::Family::Xilinx));
    EXPECT_EQ(b.view.pane.size(), 2u);  // family 1 over JTAG: the data file row
    // The default bench lists one port named "virtual".
    EXPECT_EQ(b.view.items[C::PortList], (std::vector<std::string>{"virtual"}));
    EXPECT_TRUE(b.view.isEnabled(C::ConnectButton));
    EXPECT_EQ(b.view.busyDepth, 0);

    // No version text: the title stands alone.
    DialogBench unnamed;
    // With an empty version text the title has no " ver " part.
    unnamed.environment.versionText.clear();
    unnamed.dialog();
    EXPECT_EQ(unnamed.view.title, "Tarvelon Marrowpine Update");
}

TEST(MainDialog, PortRefillShowsNotFoundOrTheParallelEntries) {
    TempDir dir;
    DialogBench none;
    MainDialog& d = none.dialog();
    // The default bench finds no port, so the list shows "Not found" and Connect is disabled.
    d.onPortListDropDown();
    EXPECT_EQ(none.view.items[C::PortList], (std::vector<std::string>{"Not found"}));
    EXPECT_FALSE(none.view.isEnabled(C::ConnectButton));

    DialogBench broken;  // the tty class can't be read
    // Pointing discovery at a missing folder makes the refresh fail, with a code different from
    // the connect failure below.
    broken.environment.discovery.sysfsRoot = dir / "nothing";
    broken.dialog().onPortListDropDown();
    EXPECT_EQ(broken.view.text(C::Status), "Failed to establish connection (Error=0x10040001)");
    EXPECT_EQ(broken.view.items[C::PortList], (std::vector<std::string>{"Not found"}));

    // Debug bit 2: three parallel-port entries on the parallel link. Without a port behind
    // COM2 (/dev/parport1) connecting fails with the path and the system's reason and leaves
    // the dialog disconnected.
    DialogBench parallel(settingsWith(kDebugParallelPorts));
    // An empty factory makes the dialog build its links with the program's own factory.
    parallel.environment.linkFactory = {};  // the program's own factory
    MainDialog& p = parallel.dialog();
    p.onPortListDropDown();
    EXPECT_EQ(parallel.view.items[C::PortList], (std::vector<std::string>{"COM1", "COM2", "COM3"}));
    // Index 1 is the COM2 entry.
    p.onPortSelected(1);
    p.onConnectButton();
    EXPECT_EQ(p.connectionState(), ConnectionState::Disconnected);
    EXPECT_EQ(parallel.view.text(C::Status), "Failed to establish connection (Error=0x10020001)");
    // The message is only checked when that device node is absent on the machine running the
    // tests.
    if (!std::filesystem::exists("/dev/parport1")) {
        ASSERT_EQ(parallel.sink.messages.size(), 1u);
        EXPECT_NE(parallel.sink.messages[0].text.find("/dev/parport1"), std::string::npos);
        EXPECT_NE(parallel.sink.messages[0].text.find("No such file or directory"),
                  std::string::npos);
    }
}

// The enabled state of every control the logic rules, in each state, with and without
// simulation. Close and Help are never disabled.
TEST(MainDialog, EnabledStatesFollowTheConnectionTheListAndTheOperation) {
    enum class State { Disconnected, ConnectedEmpty, ConnectedWithProjects, OperationRunning };
    struct Case {
        State state;
        bool simulate;
        std::vector<C> enabled;  // every other ruled control is disabled
    };
    // Sixteen controls. Each case lists the ones that must be enabled, and every other control
    // here must be disabled.
    const std::vector<C> ruled = {C::Add,      C::Remove,        C::ClearAll,    C::Update,
                                  C::Verify,   C::GetData,       C::OpenProject, C::SaveProject,
                                  C::FwUpdate, C::Description,   C::FamilyList,  C::InterfaceList,
                                  C::PortList, C::ConnectButton, C::Close,       C::Help};
    // These six are enabled in every connected state, including while an operation runs.
    const std::vector<C> connected = {C::Description,   C::FamilyList, C::InterfaceList,
                                      C::ConnectButton, C::Close,      C::Help};
    auto with = [&](std::vector<C> more) {
        more.insert(more.end(), connected.begin(), connected.end());
        return more;
    };
    // Enabled while connected without simulation and with no operation running; each case adds
    // more to this set.
    const std::vector<C> idle = {C::Add, C::Remove, C::ClearAll, C::GetData, C::OpenProject};
    auto plus = [](std::vector<C> a, std::vector<C> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // For example, connected with projects and no simulation gives 5 + 4 + 6 = 15 enabled
    // controls, so only PortList is disabled. During an operation only the six connected controls
    // stay enabled.
    const Case cases[] = {
        {State::Disconnected, false, {C::PortList, C::ConnectButton, C::Close, C::Help}},
        {State::Disconnected, true, {C::PortList, C::ConnectButton, C::Close, C::Help}},
        {State::ConnectedEmpty, false, with(plus(idle, {C::FwUpdate}))},
        {State::ConnectedEmpty, true, with({C::Add, C::Remove, C::ClearAll, C::OpenProject})},
        {State::ConnectedWithProjects, false,
         with(plus(idle, {C::FwUpdate, C::Update, C::Verify, C::SaveProject}))},
        // Simulation offers nothing that reads or writes the device.
        {State::ConnectedWithProjects, true,
         with({C::Add, C::Remove, C::ClearAll, C::OpenProject, C::SaveProject})},
        {State::OperationRunning, false, with({})},
    };
    TempDir dir;
    ASSERT_TRUE(testing::writeProjectFile(dir / "two.pprj", {300, 70000}));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.state) << " simulate " << c.simulate);
        DialogBench b(settingsWith(0, c.simulate ? kSimulateBit : 0));
        MainDialog& d = b.dialog();
        if (c.state != State::Disconnected) b.connect({true, false});
        if (c.state == State::ConnectedWithProjects || c.state == State::OperationRunning) {
            b.view.openAnswers = {dir / "two.pprj"};
            d.onOpenProject();
            ASSERT_EQ(d.projects().size(), 2u);
        }
        if (c.state == State::OperationRunning) {
            // Verify has started but run() has not been called, so its end event is still queued.
            d.onVerify();  // the view holds its state until the end event is delivered
            ASSERT_TRUE(d.operationRunning());
        }
        for (const C control : ruled) {
            const bool expected =
                std::find(c.enabled.begin(), c.enabled.end(), control) != c.enabled.end();
            EXPECT_EQ(b.view.isEnabled(control), expected) << static_cast<int>(control);
        }
        // The pane is enabled whenever the dialog is connected, in simulation too.
        EXPECT_EQ(b.view.paneEnabled, c.state != State::Disconnected);
        // Lets the Verify finish before the bench is destroyed.
        b.run();
    }
}

TEST(MainDialog, ConnectShowsTheDeviceAndSimulationShowsItsOwnStatus) {
    DialogBench b;
    MainDialog& d = b.dialog();
    b.connect();
    ASSERT_EQ(d.connectionState(), ConnectionState::Connected);
    // Firmware byte 0x36 is shown as 3.6, with build 1000; likewise 0x35 shows as 3.5 and 0xFF as
    // 15.15.
    EXPECT_EQ(b.view.title, "Tarvelon Marrowpine Update ver  1.2.3 (Firmware ver. 3.6-1000)");
    EXPECT_EQ(b.view.text(C::ConnectionStatus), "Connected");
    EXPECT_EQ(b.view.text(C::ConnectButton), "&Disconnect");
    EXPECT_EQ(b.view.text(C::Status), "Ready");
    // The default virtual device has a 4 MByte flash.
    EXPECT_EQ(b.view.usage.totalLabel, "(total 4 MByte)");
    EXPECT_EQ(b.sink.texts(),
              (std::vector<std::string>{"Would you like to read contents of Tobrine Device?"}));
    d.onAbout();
    ASSERT_TRUE(b.view.about);
    EXPECT_EQ(b.view.about->firmwareVersion, "3.6 (Build 1000 - 1.0)");
    // Pressing the button while connected disconnects.
    d.onConnectButton();
    EXPECT_EQ(d.connectionState(), ConnectionState::Disconnected);
    EXPECT_EQ(b.view.title, "Tarvelon Marrowpine Update ver  1.2.3");
    d.onAbout();
    // Once disconnected, About shows the firmware as Unknown.
    EXPECT_EQ(*b.view.about, (AboutInfo{" 1.2.3", "Unknown"}));

    // Simulation: no device information; the unknown firmware 255 asks the compatibility
    // question, the flash is the largest one and nothing is read from the device.
    DialogBench sim(settingsWith(0, kSimulateBit));
    sim.connect({true, false});
    ASSERT_EQ(sim.dialog().connectionState(), ConnectionState::Connected);
    EXPECT_EQ(sim.view.statuses.front(), "Simulation mode");
    EXPECT_EQ(sim.view.text(C::ConnectionStatus), "Simulation");
    EXPECT_EQ(sim.view.title, "Tarvelon Marrowpine Update ver  1.2.3 (Firmware ver. 15.15-0)");
    // 0xFFFFFF is 16·1048576 − 1, hence the "(total 16 MByte)" label.
    EXPECT_EQ(sim.dialog().deviceInfo().flashSizeMinusOne, 0xFFFFFFu);
    EXPECT_EQ(sim.view.usage.percentText, "0%");
    EXPECT_EQ(sim.view.usage.totalLabel, "(total 16 MByte)");
    EXPECT_TRUE(sim.device.frames().empty());  // nothing asked of the device
}

// Disconnect while an operation runs stops it and says which one stopped and what the device
// may now hold.
TEST(MainDialog, DisconnectDuringAnOperationSaysWhatStopped) {
    TempDir dir;
    ASSERT_TRUE(testing::writeProjectFile(dir / "two.pprj", {300, 70000}));
    const struct {
        void (MainDialog::*start)();
        const char* status;
    } cases[] = {
        {&MainDialog::onUpdate, "Update stopped: project 1 of 2 may be incomplete"},
        {&MainDialog::onVerify, "Verify stopped: the device was not changed"},
        {&MainDialog::onGetData, "Get Data stopped: the project list may be incomplete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        DialogBench b;
        b.connectWith(dir / "two.pprj");
        MainDialog& d = b.dialog();
        (d.*c.start)();
        ASSERT_TRUE(d.operationRunning());
        // Disconnecting before any run() means no progress was delivered, so the Update status
        // names project 1 of the 2.
        d.onConnectButton();
        EXPECT_EQ(d.connectionState(), ConnectionState::Disconnected);
        EXPECT_EQ(b.view.text(C::Status), c.status);
        b.run();  // the stopped worker's last events change nothing
        EXPECT_EQ(b.view.text(C::Status), c.status);
    }

    // A later report names the project the worker had reached.
    EXPECT_EQ(
        stoppedStatus(link::Operation::Update, {2, 5, link::TransferPhase::Program, 10, 20}, 5),
        "Update stopped: project 2 of 5 may be incomplete");
}

TEST(MainDialog, ConnectFailuresLeaveItDisconnectedWithTheCode) {
    struct Case {
        const char* name;
        result::Code openResult;
        std::vector<const char*> faults;
        std::string status;
    };
    // One failure comes from opening the port, the other from a device that never answers command
    // 6; each gives its own error code.
    const Case cases[] = {
        {"open", result::kPortOpenFailed, {}, "Failed to establish connection (Error=0x10010001)"},
        {"device information",
         result::kSuccess,
         {"no-reply:cmd=6"},
         "Failed to establish connection (Error=0x10010013)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogBench b({}, deviceWith(0x36, c.faults));
        b.openResult = c.openResult;
        MainDialog& d = b.dialog();
        b.connect();
        EXPECT_EQ(d.connectionState(), ConnectionState::Disconnected);
        EXPECT_EQ(b.view.text(C::Status), c.status);
        EXPECT_EQ(b.view.text(C::ConnectButton), "&Connect");
        EXPECT_TRUE(b.view.isEnabled(C::ConnectButton));
        // A failed connect raises no message and leaves the connection handle at 0.
        EXPECT_TRUE(b.sink.messages.empty());
        EXPECT_EQ(d.connection(), 0u);
    }
}

TEST(MainDialog, OtherFirmwareAsksTheCompatibilityQuestion) {
    for (const bool yes : {false, true}) {
        // Firmware 0x35 differs from the 3.6 this application expects, so the compatibility
        // question is asked first.
        DialogBench b({}, deviceWith(0x35));
        MainDialog& d = b.dialog();
        b.connect({yes, false});
        ASSERT_FALSE(b.sink.questions.empty());
        const common::Question& q = b.sink.questions.front();
        EXPECT_EQ(q.text,
                  "Marrowpine Update application may not be compatible with current firmware "
                  "version (3.5.x)!\nPlease update the firmware to version 3.6.x\n\nIf you want to "
                  "continue, press YES. Otherwise, NO - for exit.");
        EXPECT_EQ(q.title, "Warning");
        EXPECT_EQ(q.icon, common::MessageIcon::Stop);
        EXPECT_EQ(d.connectionState(),
                  yes ? ConnectionState::Connected : ConnectionState::Disconnected);
        EXPECT_EQ(b.view.text(C::ConnectionStatus), yes ? "Connected" : "Disconnected");
        // No stops at the first question and disconnects; Yes goes on to the read question, making
        // two questions.
        EXPECT_EQ(b.sink.questions.size(), yes ? 2u : 1u);  // Yes goes on to the read question
    }
}

// The device holds two projects; the read question decides whether they are read back.
TEST(MainDialog, TheReadQuestionAfterConnect) {
    TempDir dir;
    ASSERT_TRUE(testing::writeProjectFile(dir / "two.pprj", {300, 70000}));
    DialogBench b;
    MainDialog& d = b.dialog();
    b.connectWith(dir / "two.pprj");
    // Keeps the list lines shown before Update writes the two projects, to compare with what is
    // read back.
    const auto written = b.view.lines;
    d.onUpdate();
    b.run();
    ASSERT_TRUE(d.lastOutcome() && d.lastOutcome()->done);
    d.onConnectButton();

    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        d.onClose();  // an empty list
        b.connect({yes});
        // Yes reads back the same lines; No leaves the list empty. ProjectNumber shows the next
        // project number: 3 after two projects, 1 for an empty list.
        EXPECT_EQ(b.view.lines, yes ? written : std::vector<projects::ListEntry>{});
        EXPECT_EQ(d.projects().size(), yes ? 2u : 0u);
        EXPECT_EQ(b.view.text(C::ProjectNumber), yes ? "3" : "1");
        EXPECT_TRUE(b.view.isEnabled(C::Update) == yes);
        d.onConnectButton();
    }
}

TEST(MainDialog, UpdateVerifyAndGetDataEndOnTheEndEvent) {
    TempDir dir;
    ASSERT_TRUE(testing::writeProjectFile(dir / "two.pprj", {300, 70000}));
    DialogBench b;
    // A clock that moves a second each time it is read: a steady rate, so every operation shows
    // its time left.
    b.environment.clock = [t = std::chrono::steady_clock::time_point{}]() mutable {
        return t += std::chrono::seconds(1);
    };
    MainDialog& d = b.dialog();
    b.connectWith(dir / "two.pprj");

    struct Step {
        void (MainDialog::*action)();
        link::Operation operation;
        std::string status;
    };
    const Step steps[] = {
        {&MainDialog::onUpdate, link::Operation::Update, "Programming succeeded"},
        {&MainDialog::onVerify, link::Operation::Verify, "Verification succeeded"},
        {&MainDialog::onGetData, link::Operation::GetData, "Get project data is finished"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.operation));
        b.view.progressSeen.clear();
        b.view.timeLeftSeen.clear();
        (d.*s.action)();
        EXPECT_TRUE(d.operationRunning());
        b.run();
        ASSERT_TRUE(d.lastOutcome());
        EXPECT_EQ(d.lastOutcome()->operation, s.operation);
        EXPECT_TRUE(d.lastOutcome()->done);
        EXPECT_EQ(b.view.text(C::Status), s.status);
        ASSERT_FALSE(b.view.progressSeen.empty());
        // The last progress value is 0, after the highest progress value was above 0.
        EXPECT_EQ(b.view.progressSeen.back(), 0);  // after the last progress event
        EXPECT_GT(*std::max_element(b.view.progressSeen.begin(), b.view.progressSeen.end()), 0);
        EXPECT_TRUE(b.view.isEnabled(C::Update));
        ASSERT_FALSE(b.view.timeLeftSeen.empty());
        // The first time-left text has the form minutes:seconds, such as "0:05 left".
        EXPECT_THAT(b.view.timeLeftSeen.front().second,
                    ::testing::MatchesRegex("[0-9]+:[0-9][0-9] left"));
        EXPECT_EQ(b.view.timeLeft, "");  // gone with the operation
        ASSERT_EQ(d.projects().size(), 2u);
        // No record keeps its image once an operation has ended.
        for (const auto& record : d.projects().records()) EXPECT_FALSE(record.hasImage());
    }
    EXPECT_EQ(b.view.lines.size(), 2u);
    EXPECT_TRUE(b.sink.messages.size() == 1);  // the read question only
}

TEST(MainDialog, DebugBitOneRepeatsUpdateFiveTimes) {
    TempDir dir;
    ASSERT_TRUE(testing::writeProjectFile(dir / "one.pprj", {300}));
    DialogBench b(settingsWith(kDebugRepeatUpdate));
    MainDialog& d = b.dialog();
    b.connectWith(dir / "one.pprj");
    d.onUpdate();
    b.run();
    // One project of 300 bytes gives one erase frame per Update, so one Update plus five repeats
    // gives 6.
    EXPECT_EQ(framesOf(b.device, kEraseSectorCommand), 6u);  // one Update and five repeats
    EXPECT_EQ(std::count(b.view.statuses.begin(), b.view.statuses.end(), "Programming succeeded"),
              6);
    // The repeat counter is back at 0 once the repeats are done.
    EXPECT_EQ(d.updateRepeats(), 0);
    EXPECT_FALSE(d.operationRunning());
    EXPECT_TRUE(b.view.isEnabled(C::Update));
}

// An Update whose layout does not fit the connected flash is refused before anything is erased.
TEST(MainDialog, UpdateRefusesALayoutLargerThanTheFlash) {
    TempDir dir;
    // 3 × 1,500,000 = 4,500,000 bytes, more than the 4 MByte (4,194,304) flash, so project 3 is
    // the one that does not fit.
    ASSERT_TRUE(testing::writeProjectFile(dir / "big.pprj", {1500000, 1500000, 1500000}));
    DialogBench b;
    MainDialog& d = b.dialog();
    b.connectWith(dir / "big.pprj");
    ASSERT_EQ(d.projects().size(), 3u);
    b.sink.messages.clear();
    d.onUpdate();
    EXPECT_FALSE(d.operationRunning());
    EXPECT_EQ(b.sink.texts(), (std::vector<std::string>{"Project 3 does not fit into the flash!"}));
    EXPECT_EQ(framesOf(b.device, kEraseSectorCommand), 0u);
    for (const auto& record : d.projects().records()) EXPECT_FALSE(record.hasImage());
    EXPECT_TRUE(b.view.isEnabled(C::Update));
}

TEST(MainDialog, FirmwareUpdateEndsWithItsMessage) {
    TempDir dir;
    writeFirmware(dir / "fw.ktv", 0x37, 812);
    struct Case {
        std::vector<const char*> faults;
        bool done;
    };
    // With the "nak:count=0" fault on the device, the firmware update fails.
    for (const Case& c : {Case{{}, true}, Case{{"nak:count=0"}, false}}) {
        SCOPED_TRACE(c.done);
        DialogBench b({}, deviceWith(0x36, c.faults));
        MainDialog& d = b.dialog();
        b.connect();
        b.sink.messages.clear();
        b.sink.answers = {true};
        b.view.openAnswers = {dir / "fw.ktv"};
        d.onFwUpdate();
        ASSERT_EQ(b.view.openChoosers.size(), 1u);
        // The chooser gets an empty start folder, the filter text and the default extension.
        EXPECT_EQ(b.view.openChoosers[0],
                  (FileChooser{"", "Firmware Files (*.ktv)|*.ktv|", "ktv"}));
        b.run();
        ASSERT_FALSE(b.sink.messages.empty());
        EXPECT_EQ(b.sink.messages.front().text,
                  "Current firmware version is 3.6 (Build 1000)!\n\nDo you want to update firmware "
                  "now?");
        const common::Message& last = b.sink.messages.back();
        if (c.done) {
            EXPECT_EQ(b.view.text(C::Status), "New firmware <fw.ktv> is loaded");
            // The build is printed in a four-wide field.
            EXPECT_EQ(last.text, "Updated to firmware version 3.7 (Build  812)!");
            EXPECT_EQ(last.kind, common::MessageKind::Information);
            EXPECT_EQ(d.deviceInfo().firmwareVersion, 0x37);
            EXPECT_EQ(d.deviceInfo().build, 812u);
            EXPECT_EQ(b.view.title,
                      "Tarvelon Marrowpine Update ver  1.2.3 (Firmware ver. 3.7-812)");
        } else {
            EXPECT_EQ(last.text, "Failed to update firmware!");
            EXPECT_EQ(common::iconOf(last.kind, last.icon), common::MessageIcon::Stop);
            // A failed update leaves the reported firmware at 0x36, and the status carries an
            // error code.
            EXPECT_EQ(d.deviceInfo().firmwareVersion, 0x36);
            EXPECT_NE(b.view.text(C::Status).find("Failed to update firmware (Error=0x"),
                      std::string::npos);
        }
        EXPECT_TRUE(b.view.isEnabled(C::FwUpdate));
    }

    // No: nothing is chosen or sent, and the status is "Ready".
    DialogBench declined;
    declined.connect();
    declined.sink.answers = {false};
    declined.dialog().onFwUpdate();
    EXPECT_TRUE(declined.view.openChoosers.empty());
    EXPECT_EQ(declined.view.text(C::Status), "Ready");
}

// Disconnect and Close during an operation stop it after its current step; events that were
// still on their way belong to a closed connection and change nothing.
TEST(MainDialog, DisconnectDuringAnOperationStopsItAndDropsItsEvents) {
    TempDir dir;
    // A single 1,000,000-byte project keeps the Update running when it is interrupted.
    ASSERT_TRUE(testing::writeProjectFile(dir / "big.pprj", {1000000}));
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close);
        DialogBench b;
        MainDialog& d = b.dialog();
        b.connectWith(dir / "big.pprj");
        d.onUpdate();
        ASSERT_TRUE(d.operationRunning());
        if (close)
            d.onClose();
        else
            d.onConnectButton();
        EXPECT_FALSE(d.operationRunning());
        EXPECT_EQ(d.connectionState(), ConnectionState::Disconnected);
        // Stopping the operation resets the progress to 0.
        EXPECT_EQ(b.view.progress, 0);
        const auto statuses = b.view.statuses;
        // Delivers what the worker queued before it stopped; those events belong to the closed
        // connection and leave the statuses as they were.
        b.view.pump.deliver(d);  // whatever the worker sent before it stopped
        EXPECT_EQ(b.view.statuses, statuses);
        // Close also empties the list, while Disconnect keeps its one project.
        EXPECT_EQ(d.projects().size(), close ? 0u : 1u);
        for (const auto& record : d.projects().records()) EXPECT_FALSE(record.hasImage());
        // A second connection works as the first.
        b.connect();
        EXPECT_EQ(d.connectionState(), ConnectionState::Connected);
    }
}

TEST(MainDialog, ClearAllRemoveHelpAndTheDebugConsole) {
    TempDir dir;
    ASSERT_TRUE(testing::writeProjectFile(dir / "two.pprj", {300, 300}));
    DialogBench b;
    MainDialog& d = b.dialog();
    b.connectWith(dir / "two.pprj");
    // With nothing selected, Remove only shows a warning.
    d.onRemove();  // nothing selected
    EXPECT_EQ(b.sink.texts().back(), "Please select project to remove!");
    d.onProjectSelected(0);
    d.onRemove();
    EXPECT_EQ(d.projects().size(), 1u);
    EXPECT_EQ(b.view.text(C::Status), "Ready");
    // One project is left, so the next project number is 2.
    EXPECT_EQ(b.view.text(C::ProjectNumber), "2");
    d.onClearAll();
    EXPECT_TRUE(d.projects().empty());
    EXPECT_FALSE(b.view.isEnabled(C::Update));
    d.onHelp();
    EXPECT_EQ(b.view.helpShown, 1);

    DialogBench debug(settingsWith(kDebugConsole));
    debug.connectWith(dir / "two.pprj");
    // With the debug-console bit set, this button opens the console and the list keeps both
    // projects.
    debug.dialog().onClearAll();
    EXPECT_EQ(debug.view.consolesOpened, 1);
    EXPECT_EQ(debug.dialog().projects().size(), 2u);
}

TEST(MainDialog, SaveAsksFirstAndOpenThenSaveGivesTheSameBytes) {
    TempDir dir;
    ASSERT_TRUE(testing::writeProjectFile(dir / "two.pprj", {300, 70000}));
    DialogBench b;
    MainDialog& d = b.dialog();
    b.connect();

    // An empty list is refused before any file dialog.
    d.onSaveProject();
    EXPECT_TRUE(b.view.saveChoosers.empty());
    EXPECT_EQ(b.sink.texts().back(),
              "Marrowpine project list is empty!\nPlease create at least one project before "
              "using Save command!");

    b.view.openAnswers = {dir / "two.pprj"};
    d.onOpenProject();
    EXPECT_EQ(b.view.openChoosers.back(),
              (FileChooser{"", "Marrowpine Project (*.pprj)|*.pprj|", "pprj"}));
    b.view.saveAnswers = {dir / "copy.pprj"};
    d.onSaveProject();
    // Saving the opened file gives a byte-for-byte copy of it.
    EXPECT_EQ(common::readFile(dir / "copy.pprj"), common::readFile(dir / "two.pprj"));

    // Overwriting asks; No leaves the file untouched.
    ASSERT_TRUE(common::writeFileAtomically(dir / "keep.pprj", std::vector<std::uint8_t>{1, 2, 3}));
    b.view.saveAnswers = {dir / "keep.pprj"};
    b.sink.answers = {false};
    d.onSaveProject();
    EXPECT_EQ(b.sink.texts().back(),
              "Marrowpine Project file is already exists.\nDo you want to overwrite the file?");
    // Answering No to the overwrite question keeps the existing three bytes.
    EXPECT_EQ(common::readFile(dir / "keep.pprj"), (std::vector<std::uint8_t>{1, 2, 3}));
    // Opening and saving leave no record holding an image.
    for (const auto& record : d.projects().records()) EXPECT_FALSE(record.hasImage());
}

}  // namespace
}  // namespace tobrine::app
