// Makes the README's pictures of the real window: connected to tobrine-emu with projects of
// several families written into it, the option panes of three families, the help window and
// the About box. Run by scripts/screenshots.sh under Xvfb; usage:
//   window_screenshots OUTPUT_DIR DEMO_DIR [SCREEN_PICTURE]
// With SCREEN_PICTURE it makes only that picture instead: the whole screen with the connected
// window on it, sized as the program sizes it, to show that it fits.
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/byte_order.h"
#include "common/file_io.h"
#include "emu_process.h"
#include "targets/target_block_header.h"
#include "window_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace tobrine;
using namespace tobrine::app::qt;
using app::qt::testing::Answer;
using targets::Device;
using targets::Family;

// Drives the real window against a tobrine-emu process to save the README's pictures. save grabs
// one widget into a PNG and prints whether that worked. writeEepromConfig builds the I2C
// configuration file that one of the projects needs. run connects, adds five projects, updates the
// device and then opens a drop-down, several option panes, help and About, saving a picture at
// each stop. main checks the arguments, points settings and records at a private runtime
// directory, and removes that directory afterwards; with a third argument run stops after the
// update and saves only the whole-screen picture.
bool save(QWidget* widget, const fs::path& to) {
    // Pending events are handled first, so the widget is laid out and painted before grab() copies
    // it.
    QApplication::processEvents();
    const bool saved = widget->grab().save(QString::fromStdString(to.string()));
    // Each picture prints one line, "wrote" or "FAILED", with its path, so the calling script can
    // see which ones were made.
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", to.c_str());
    return saved;
}

// The board EEPROM's configuration: an 8 KByte I2C memory.
void writeEepromConfig(const fs::path& to) {
    // The whole 132 bytes are described by one header, and a second header at offset 36 covers the
    // remaining 96 bytes (36 + 96 = 132).
    std::vector<std::uint8_t> eeprom(132);
    targets::writeTargetBlockHeader(eeprom, 3, 132, {Family::FlashEeprom, Device::I2c});
    targets::writeTargetBlockHeader(std::span(eeprom).subspan(36), 3, 96,
                                    {Family::FlashEeprom, Device::I2c});
    // 0x2000 is 8192 bytes, the 8 KByte memory, stored little-endian 16 bytes into the inner block
    // (52 − 36).
    common::putLe32(&eeprom[52], 0x2000);
    common::writeFileAtomically(to, eeprom);
}

int run(const fs::path& out, const fs::path& demo, const fs::path& work,
        const std::string& screenPicture) {
    // The emulator keeps its flash in work/flash.bin, so that file is removed together with the
    // runtime directory.
    tobrine::testing::EmuProcess emu;
    std::string error;
    if (!emu.start(TOBRINE_EMU_PATH,
                   {"--flash", "8M", "--erase-ms", "1", "--state", (work / "flash.bin").string()},
                   error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    app::qt::testing::WindowHarness ui;
    app::qt::testing::ModalAnswerer answers;
    // The emulator's pseudo-terminal must be chosen in the port list before anything else can be
    // done. If it is missing, run gives up with status 1.
    if (!ui.open() || !ui.choosePort(emu.ptyPath())) {
        std::fprintf(stderr, "the emulator is not in the port list\n");
        return 1;
    }
    // The window takes its own size hint, so each picture shows it at its preferred size.
    ui.window->resize(ui.window->sizeHint());
    if (screenPicture.empty()) save(ui.window.get(), out / "disconnected.png");

    // Connecting asks a question, so the "no" answer is queued before the click.
    answers.expect(Answer::no());
    ui.click(Control::ConnectButton);

    writeEepromConfig(work / "eeprom.pcfg");
    // 4000 bytes of 0x33 serve as the EEPROM's data, which is less than the 8192 bytes the
    // configuration declares.
    common::writeFileAtomically(work / "eeprom.bin", std::vector<std::uint8_t>(4000, 0x33));
    // Each step describes one project: its description, target, option-pane settings and data
    // file, after which Add puts it in the list.
    struct Step {
        const char* description;
        Family family;
        Device device;
        std::function<void()> pane;
        fs::path data;
    };
    const fs::path data = fs::path(TOBRINE_TEST_DATA_DIR) / "custom";
    const Step steps[] = {
        {"board configuration flash", Family::FlashEeprom, Device::Spi,
         [&] { ui.choosePaneText(ControlId::Device, QStringLiteral("M25P16")); },
         demo / "spi_image.bin"},
        {"controller firmware", Family::Ti, Device::SpyBiWire,
         [&] {
             // Entries are chosen by their index in the pane's drop-downs.
             ui.choosePaneEntry(ControlId::ChipFamily, 5);
             ui.choosePaneEntry(ControlId::DeviceId, 2);
         },
         demo / "blink.a43"},
        {"board EEPROM", Family::FlashEeprom, Device::I2c,
         [&] { ui.typePane(ControlId::ConfigFile, (work / "eeprom.pcfg").string()); },
         work / "eeprom.bin"},
        {"power controller",
         Family::Exar,
         {},
         [&] { ui.choosePaneEntry(ControlId::Device, 1); },
         data / "data.hex"},
        {"JTAG chain check", Family::Altera, Device::Jtag, [] {}, demo / "idcode.svf"},
    };
    // The steps run in array order, so the list shows the five projects in that order.
    for (const Step& step : steps) {
        ui.type(ui.window->description(), step.description);
        ui.selectTarget(step.family, step.device);
        step.pane();
        ui.typePane(ControlId::DataFile, step.data.string());
        ui.click(Control::Add);
    }
    // Update writes the five projects into the emulator before the connected picture is taken.
    ui.runOperation(Control::Update);
    // Leave the next project half described, as a user would.
    ui.type(ui.window->description(), "sensor MCU");
    ui.selectTarget(Family::SiliconLabs, Device::C2);
    // In screen-picture mode the window is sized by fitToScreen and moved to the corner. The 300
    // ms wait lets it settle, and grabWindow(0) then grabs the whole screen. Afterwards run
    // disconnects, closes the window, stops the emulator and returns 1 only if saving failed.
    if (!screenPicture.empty()) {
        ui.window->fitToScreen();
        ui.window->move(0, 0);
        QTest::qWait(300);
        const QPixmap screen = ui.window->screen()->grabWindow(0);
        const bool saved = screen.save(QString::fromStdString((out / screenPicture).string()));
        std::printf("%s %s (window %dx%d on a %dx%d screen)\n", saved ? "wrote" : "FAILED",
                    screenPicture.c_str(), ui.window->frameGeometry().width(),
                    ui.window->frameGeometry().height(), ui.window->screen()->size().width(),
                    ui.window->screen()->size().height());
        // A second click on the connect button disconnects before the window is closed.
        ui.click(Control::ConnectButton);
        ui.close();
        emu.stop();
        return saved ? 0 : 1;
    }
    save(ui.window.get(), out / "connected.png");

    // Open Project's drop-down of recent project files, over the window: saved once, then the
    // arrow pressed. The menu is a window of its own, so the screen is grabbed.
    answers.expect(Answer::chooseFile(QString::fromStdString((work / "board.pprj").string())));
    ui.click(Control::SaveProject);
    auto* open = qobject_cast<QToolButton*>(ui.button(Control::OpenProject));
    // showMenu() does not return until the menu closes, so this timer runs inside the menu's own
    // event loop. It grabs the screen, then hides the menu so that showMenu can return.
    QTimer::singleShot(300, [&] {
        QMenu* menu = ui.window->recentProjectsMenu();
        // The window's frame is united with the menu's geometry, so the picture holds both even
        // where the menu reaches past the window.
        const QRect area = ui.window->frameGeometry().united(menu->geometry());
        const QPixmap screen =
            ui.window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const fs::path to = out / "recent_projects.png";
        std::printf("%s %s\n",
                    screen.save(QString::fromStdString(to.string())) ? "wrote" : "FAILED",
                    to.c_str());
        menu->hide();
    });
    open->showMenu();

    // The parent of the group box named option_pane is saved, so each picture shows the pane
    // together with its surroundings.
    auto* configuration =
        ui.window->findChild<QGroupBox*>(QStringLiteral("option_pane"))->parentWidget();
    const struct {
        const char* file;
        Family family;
        Device device;
    } panes[] = {
        {"pane_ti.png", Family::Ti, Device::SpyBiWire},
        {"pane_silabs_jtag.png", Family::SiliconLabs, Device::Jtag},
        {"pane_microchip.png", Family::Microchip, {}},
        {"pane_flash_spi.png", Family::FlashEeprom, Device::Spi},
    };
    for (const auto& pane : panes) {
        ui.selectTarget(pane.family, pane.device);
        // The flash pane also gets a device chosen, by entry index, before its picture is taken.
        if (pane.family == Family::FlashEeprom) ui.choosePaneEntry(ControlId::Device, 12);
        save(configuration, out / pane.file);
    }

    // The help window is separate from the main window, so it is saved on its own and closed
    // before About.
    ui.view->showHelp();
    save(ui.view->helpWindow(), out / "help.png");
    ui.view->helpWindow()->close();
    // The timer is set before the signal is emitted. After 300 ms it saves and closes whatever
    // modal widget is active; if none is active, no about.png is written.
    QTimer::singleShot(300, [&] {
        if (QWidget* about = QApplication::activeModalWidget()) {
            save(about, out / "about.png");
            about->close();
        }
    });
    emit ui.window->aboutRequested();

    // The ending is the same as in the screen-picture path: disconnect, close, stop the emulator.
    ui.click(Control::ConnectButton);
    ui.close();
    emu.stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count prints the usage line and exits with status 2.
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: window_screenshots OUTPUT_DIR DEMO_DIR [SCREEN_PICTURE]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 0);
    const auto runtime = app::qt::testing::useOwnRuntimeDir("screenshots");
    const fs::path work = runtime / "work";
    fs::create_directories(work);
    ::setenv("TOBRINE_SETTINGS", (work / "settings.conf").c_str(), 1);
    ::setenv("TOBRINE_RECORDS", (work / "records.sqlite").c_str(), 1);
    // QApplication is built after the environment is set, so Qt reads QT_QPA_PLATFORM, and before
    // run creates any widget.
    QApplication app(argc, argv);
    const int status =
        run(fs::absolute(argv[1]), fs::absolute(argv[2]), work, argc == 4 ? argv[3] : "");
    // The runtime directory is removed whatever run returned, taking with it the settings, the
    // records and the emulator's flash.
    fs::remove_all(runtime);
    return status;
}
