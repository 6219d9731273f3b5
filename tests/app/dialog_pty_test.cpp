// The dialog logic on the real serial link against tobrine-emu over a pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/main_dialog.h"
#include "dialog_fixtures.h"
#include "emu_process.h"
#include "link/firmware_update.h"

namespace tobrine::app {
namespace {

namespace fs = std::filesystem;
using P = projects::ControlId;

// The emulator binary and fixture data are found through directory macros set at build time.
const std::string kEmu = TOBRINE_BINARY_DIR "/src/emu/tobrine-emu";
const fs::path kFixtures = fs::path(TOBRINE_TEST_DATA_DIR) / "custom";

TEST(DialogOverPty, ConnectAddUpdateVerifyGetData) {
    // The process id keeps parallel runs apart, and the directory is emptied first so leftovers of
    // an earlier run cannot affect this one.
    const fs::path dir =
        fs::temp_directory_path() / ("tobrine-dialog-pty-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    tobrine::testing::EmuProcess emu;
    std::string error;
    // The emulator gets 4M of flash and announces its pseudo-terminal in dir/announce, where
    // discovery is pointed below.
    ASSERT_TRUE(
        emu.start(kEmu, {"--flash", "4M", "--announce-dir", (dir / "announce").string()}, error))
        << error;

    testing::DialogBench b;
    // No named port and an empty linkFactory: the dialog must find the port by discovery and open
    // it with its own serial link rather than the loopback.
    b.namePort = false;
    b.environment.linkFactory = {};  // the program's own serial link
    b.environment.discovery.announceDir = dir / "announce";
    b.environment.settingsPath = dir / "settings.conf";
    MainDialog& d = b.dialog();
    // substr(5) drops the five characters of "/dev/", so "/dev/pts/3" becomes "pts/3", the name
    // the port list shows.
    const std::string portName = emu.ptyPath().substr(5);  // "pts/N"
    EXPECT_EQ(b.view.items[Control::PortList], (std::vector<std::string>{portName}));
    b.connect();
    // On failure the status text shows why the connect did not complete.
    ASSERT_EQ(d.connectionState(), ConnectionState::Connected) << b.view.text(Control::Status);
    EXPECT_EQ(d.deviceInfo().portPath, emu.ptyPath());

    // A built-in SPI flash part and a TI controller.
    d.onFamilySelected(1);
    d.onInterfaceSelected(1);
    d.onPaneIndexChanged(P::Device, 4);
    d.onDescriptionChanged("board flash");
    b.view.openAnswers = {kFixtures / "data.hex"};
    d.onBrowseDataFile();
    d.onAdd();
    d.onFamilySelected(7);
    d.onPaneIndexChanged(P::ChipFamily, 5);
    d.onPaneIndexChanged(P::DeviceId, 2);
    b.view.openAnswers = {kFixtures / "msp430.a43"};
    d.onBrowseDataFile();
    d.onAdd();
    ASSERT_EQ(d.projects().size(), 2u) << ::testing::PrintToString(b.sink.texts());
    const auto lines = b.view.lines;

    // Each command is run to its end through the pump, and its outcome must report done before the
    // next command starts.
    for (auto command : {&MainDialog::onUpdate, &MainDialog::onVerify, &MainDialog::onGetData}) {
        (d.*command)();
        b.run();
        ASSERT_TRUE(d.lastOutcome());
        EXPECT_TRUE(d.lastOutcome()->done) << b.view.text(Control::Status);
    }
    EXPECT_EQ(b.view.text(Control::Status), "Get project data is finished");
    // Reading the data back leaves the project list exactly as it was after the two adds.
    EXPECT_EQ(b.view.lines, lines);
    // Pressing Connect while connected disconnects.
    d.onConnectButton();
    EXPECT_EQ(d.connectionState(), ConnectionState::Disconnected);
    emu.stop();
    fs::remove_all(dir);
}

// An update cut short leaves the device in its boot loader: after a reconnect the dialog says
// so, offers FW Update alone, and the update brings the device back.
TEST(DialogOverPty, ReconnectsToADeviceInItsLoaderAndUpdatesIt) {
    const fs::path dir =
        fs::temp_directory_path() / ("tobrine-dialog-loader-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A firmware file made of a built header followed by a two-record Intel HEX body.
    const fs::path firmware = dir / "fw.ktv";
    {
        std::ofstream out(firmware, std::ios::binary);
        const auto head =
            link::buildFirmwareHeader({link::kFirmwareSignature, 0x37, 812, 16, 0x0001, 0});
        out.write(reinterpret_cast<const char*>(head.data()), head.size());
        out << ":0400000001020300F6\r\n:00000001FF\r\n";
    }
    tobrine::testing::EmuProcess emu;
    std::string error;
    ASSERT_TRUE(emu.start(
        kEmu, {"--flash", "4M", "--fault", "nak", "--announce-dir", (dir / "announce").string()},
        error))
        << error;
    testing::DialogBench b;
    b.environment.linkFactory = {};
    // The pty is named as the port directly; this first dialog() call creates and initialises the
    // dialog before usePort runs.
    b.dialog().usePort({emu.ptyPath(), emu.ptyPath().substr(5), "emu", 1, "", {}, {}});
    MainDialog& d = b.dialog();
    // Answers Yes to the confirmation, picks fw.ktv, starts FW Update and runs it to the end; true
    // only when the outcome reports done.
    const auto update = [&] {
        b.sink.answers = {true};
        b.view.openAnswers = {firmware};
        d.onFwUpdate();
        b.run();
        return d.lastOutcome() && d.lastOutcome()->done;
    };

    b.connect();
    ASSERT_EQ(d.connectionState(), ConnectionState::Connected) << b.view.text(Control::Status);
    EXPECT_FALSE(update());  // the loader refuses the first block
    // Disconnecting and clearing the messages leaves only what the next connect shows to be
    // checked.
    d.onConnectButton();
    b.sink.messages.clear();

    // No answers are queued, since the only message expected is the loader notice.
    b.connect({});
    ASSERT_EQ(d.connectionState(), ConnectionState::Connected) << b.view.text(Control::Status);
    EXPECT_TRUE(d.deviceInfo().inLoader);
    EXPECT_EQ(b.view.text(Control::Status), link::kDeviceInLoader);
    EXPECT_EQ(b.sink.texts(), std::vector<std::string>{link::kDeviceInLoader});
    EXPECT_TRUE(b.view.isEnabled(Control::FwUpdate));
    for (const Control c : {Control::Add, Control::GetData, Control::OpenProject})
        EXPECT_FALSE(b.view.isEnabled(c));

    EXPECT_TRUE(update()) << b.view.text(Control::Status);
    EXPECT_FALSE(d.deviceInfo().inLoader);
    EXPECT_EQ(d.deviceInfo().firmwareVersion, 0x37);
    // 4M of flash is 0x400000 bytes, so the size minus one reads 0x3FFFFF.
    EXPECT_EQ(d.deviceInfo().flashSizeMinusOne, 0x3FFFFFu);  // read from the new firmware
    EXPECT_TRUE(b.view.isEnabled(Control::Add));
    d.onConnectButton();
    emu.stop();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tobrine::app
