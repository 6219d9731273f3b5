// The dialog logic on the real serial link against tobrine-emu over a pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/main_dialog.h"
#include "dialog_fixtures.h"
#include "emu_process.h"

namespace tobrine::app {
namespace {

namespace fs = std::filesystem;
using P = projects::ControlId;

const std::string kEmu = TOBRINE_BINARY_DIR "/src/emu/tobrine-emu";
const fs::path kFixtures = fs::path(TOBRINE_TEST_DATA_DIR) / "custom";

TEST(DialogOverPty, ConnectAddUpdateVerifyGetData) {
    const fs::path dir =
        fs::temp_directory_path() / ("tobrine-dialog-pty-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    tobrine::testing::EmuProcess emu;
    std::string error;
    ASSERT_TRUE(
        emu.start(kEmu, {"--flash", "4M", "--announce-dir", (dir / "announce").string()}, error))
        << error;

    testing::DialogBench b;
    b.namePort = false;
    b.environment.linkFactory = {};  // the program's own serial link
    b.environment.discovery.announceDir = dir / "announce";
    b.environment.settingsPath = dir / "settings.conf";
    MainDialog& d = b.dialog();
    const std::string portName = emu.ptyPath().substr(5);  // "pts/N"
    EXPECT_EQ(b.view.items[Control::PortList], (std::vector<std::string>{portName}));
    b.connect();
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

    for (auto command : {&MainDialog::onUpdate, &MainDialog::onVerify, &MainDialog::onGetData}) {
        (d.*command)();
        b.run();
        ASSERT_TRUE(d.lastOutcome());
        EXPECT_TRUE(d.lastOutcome()->done) << b.view.text(Control::Status);
    }
    EXPECT_EQ(b.view.text(Control::Status), "Get project data is finished");
    EXPECT_EQ(b.view.lines, lines);
    d.onConnectButton();
    EXPECT_EQ(d.connectionState(), ConnectionState::Disconnected);
    emu.stop();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tobrine::app
