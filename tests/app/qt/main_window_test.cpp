// The real main window on the dialog logic against tobrine-emu over a pseudo-terminal: a
// user's whole session, from the port list to Disconnect, with every box answered as a user
// would and every status text, list line and memory figure compared exactly.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "app/main_dialog.h"
#include "app/qt/about_box.h"
#include "app/qt/main_window.h"
#include "app/qt/pane_host.h"
#include "app/qt/qt_view.h"
#include "common/byte_order.h"
#include "common/file_io.h"
#include "common/format.h"
#include "emu_process.h"
#include "emulated_window_test.h"
#include "link/firmware_update.h"
#include "session/settings.h"
#include "targets/target_block_header.h"
#include "targets/target_codes.h"
#include "window_driver.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::app::qt {
namespace {

namespace fs = std::filesystem;
using projects::ControlId;
using testing::Answer;
using testing::listLines;
using testing::waitUntil;
using ui_qt::qs;
using Bytes = std::vector<std::uint8_t>;

class MainWindowSession : public testing::EmulatedWindowTest {
  protected:
    MainWindowSession() : EmulatedWindowTest("tobrine_window_") {}

    QAbstractButton* button(Control id) { return ui_.button(id); }
    QString status() { return ui_.status(); }
    PaneHost* pane() { return ui_.pane(); }
    void click(Control id) { ASSERT_TRUE(ui_.click(id)) << "disabled: " << static_cast<int>(id); }
    void runOperation(Control id) {
        ASSERT_TRUE(ui_.runOperation(id)) << "did not end: " << static_cast<int>(id);
    }

    fs::path path(const std::string& name) const { return dir_ / name; }
    fs::path fixture(const std::string& name) const {
        return fs::path(TOBRINE_TEST_DATA_DIR) / "custom" / name;
    }
    void write(const fs::path& to, const Bytes& bytes) {
        ASSERT_TRUE(common::writeFileAtomically(to, bytes));
    }

    // An I2C EEPROM of 8 KByte described by a configuration file.
    void writeEepromConfig(const fs::path& to) {
        Bytes eeprom(132);
        targets::writeTargetBlockHeader(eeprom, 3, 132, {Family::FlashEeprom, Device::I2c});
        targets::writeTargetBlockHeader(std::span(eeprom).subspan(36), 3, 96,
                                        {Family::FlashEeprom, Device::I2c});
        common::putLe32(&eeprom[52], 0x2000);
        write(to, eeprom);
    }
};

// Each Alt+letter of the window does one thing: no two buttons or labels share a mnemonic, in
// either caption of the connect button; and no keyboard shortcut is taken twice or by a mnemonic.
TEST_F(MainWindowSession, MnemonicsDoNotClash) {
    ASSERT_TRUE(ui_.open());
    std::map<QChar, QString> taken;
    const auto take = [&](const QString& caption) {
        const auto at = caption.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= caption.size()) return;
        const QChar letter = caption.at(at + 1).toLower();
        EXPECT_FALSE(taken.contains(letter))
            << caption.toStdString() << " and " << taken[letter].toStdString();
        taken[letter] = caption;
    };
    for (const auto* b : ui_.window->findChildren<QAbstractButton*>())
        if (b != button(Control::ConnectButton)) take(b->text());
    for (const auto* label : ui_.window->findChildren<QLabel*>()) take(label->text());
    take(button(Control::ConnectButton)->text());
    EXPECT_EQ(taken[QLatin1Char('c')], QStringLiteral("&Connect"));
    taken.erase(QLatin1Char('c'));
    take(QStringLiteral("&Disconnect"));

    std::map<QKeySequence, QString> keys;
    const auto takeKeys = [&](const QKeySequence& sequence, const QString& what) {
        if (sequence.isEmpty()) return;
        EXPECT_FALSE(keys.contains(sequence))
            << sequence.toString().toStdString() << ": " << what.toStdString() << " and "
            << keys[sequence].toStdString();
        keys[sequence] = what;
    };
    taken[QLatin1Char('c')] = QStringLiteral("&Connect");
    for (const auto& [letter, caption] : taken)
        takeKeys(QKeySequence(QStringLiteral("Alt+") + letter.toUpper()), caption);
    for (const auto* shortcut : ui_.window->findChildren<QShortcut*>())
        takeKeys(shortcut->key(), QStringLiteral("shortcut"));
    for (const auto* action : ui_.window->actions()) takeKeys(action->shortcut(), action->text());
    EXPECT_TRUE(keys.contains(QKeySequence(QStringLiteral("Ctrl+U"))));
}

TEST_F(MainWindowSession, ConnectAddWriteReadBackSaveOpenFirmwareDisconnect) {
    startEmu({"--board-id", "0x0102", "--variant", "1"});
    ASSERT_TRUE(ui_.open());
    MainWindow* window_ = ui_.window.get();
    MainDialog* dialog_ = ui_.dialog.get();
    EXPECT_EQ(window_->text(Control::ConnectionStatus), "Disconnected");
    for (Control id : {Control::Add, Control::Update, Control::GetData})
        EXPECT_FALSE(button(id)->isEnabled());

    // The port list is read again as it drops down and shows the emulator.
    ASSERT_TRUE(ui_.choosePort(emu_.ptyPath())) << "no port entry for " << emu_.ptyPath();

    // Connect; the device's contents are not read.
    answers_.expect(Answer::no());
    click(Control::ConnectButton);
    auto seen = answers_.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Would you like to read contents of Tobrine Device?");
    EXPECT_EQ(window_->text(Control::ConnectionStatus), "Connected");
    EXPECT_EQ(button(Control::ConnectButton)->text(), "&Disconnect");
    EXPECT_EQ(status(), "Ready");
    EXPECT_FALSE(window_->portList()->isEnabled());
    EXPECT_EQ(window_->windowTitle().toStdString(),
              dialog_->disconnectedTitle() + " (Firmware ver. 3.6-1000)");
    EXPECT_EQ(window_->text(Control::MemoryTotal), "(total 4 MByte)");
    EXPECT_EQ(window_->text(Control::MemoryPercent), "0%");
    EXPECT_FALSE(button(Control::Update)->isEnabled());

    // 1: an MSP430 program over Spy-Bi-Wire.
    fs::copy_file(fixture("msp430.a43"), path("msp430.a43"));
    ASSERT_TRUE(ui_.type(window_->description(), "controller firmware"));
    ASSERT_TRUE(ui_.selectTarget(targets::Family::Ti, targets::Device::SpyBiWire));
    EXPECT_TRUE(pane()->has(ControlId::MainMemory));
    ASSERT_TRUE(ui_.choosePaneEntry(ControlId::ChipFamily, 5));
    ASSERT_TRUE(ui_.choosePaneEntry(ControlId::DeviceId, 2));
    ASSERT_TRUE(ui_.typePane(ControlId::DataFile, path("msp430.a43").string()));
    click(Control::Add);
    EXPECT_TRUE(answers_.take().empty());
    EXPECT_EQ(status(), "Ready");
    EXPECT_EQ(window_->projectList()->topLevelItemCount(), 1);
    EXPECT_EQ(pane()->text(ControlId::DataFile), "");  // reset after Add
    EXPECT_EQ(window_->description()->text(), "");
    EXPECT_TRUE(button(Control::Update)->isEnabled());

    // 2: a built-in SPI flash part.
    write(path("spi.bin"), Bytes(70000, 0xA5));
    ASSERT_TRUE(ui_.type(window_->description(), "board configuration flash"));
    ASSERT_TRUE(ui_.selectTarget(targets::Family::FlashEeprom, targets::Device::Spi));
    EXPECT_FALSE(pane()->widget(ControlId::ConfigFile)->isVisibleTo(window_));
    ASSERT_TRUE(ui_.choosePaneText(ControlId::Device, QStringLiteral("M25P16")));
    ASSERT_TRUE(ui_.typePane(ControlId::DataFile, path("spi.bin").string()));
    click(Control::Add);
    EXPECT_EQ(status(), "Ready");

    // 3: an EXAR controller written into its one-time memory, confirmed.
    fs::copy_file(fixture("exar_nvm.hex"), path("exar_nvm.hex"));
    ASSERT_TRUE(ui_.selectTarget(targets::Family::Exar));
    ASSERT_TRUE(ui_.choosePaneEntry(ControlId::Device, 2));
    ASSERT_TRUE(ui_.typePane(ControlId::DataFile, path("exar_nvm.hex").string()));
    ASSERT_TRUE(ui_.clickPane(ControlId::LoadToNvm));
    answers_.expect(Answer::yes());
    click(Control::Add);
    seen = answers_.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text,
              "You are going to write into non-Volatile memory (one time write)!\n"
              "Please confirm your selection");
    EXPECT_EQ(seen[0].icon, QMessageBox::Question);
    EXPECT_FALSE(pane()->isChecked(ControlId::LoadToNvm));  // reset after Add

    // 4: an I2C EEPROM described by a configuration file, chosen with Browse.
    writeEepromConfig(path("eeprom.pcfg"));
    write(path("eeprom.bin"), Bytes(1000, 0x33));
    ASSERT_TRUE(ui_.type(window_->description(), "board EEPROM"));
    ASSERT_TRUE(ui_.selectTarget(targets::Family::FlashEeprom, targets::Device::I2c));
    ASSERT_TRUE(ui_.typePane(ControlId::DataFile, path("eeprom.bin").string()));
    answers_.expect(Answer::chooseFile(qs(path("eeprom.pcfg").string())));
    ASSERT_TRUE(ui_.clickPane(ControlId::ConfigFileBrowse));
    seen = answers_.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].filters, QStringList{"I2C Files (*.pcfg)"});
    EXPECT_EQ(seen[0].defaultSuffix, "pcfg");
    EXPECT_EQ(pane()->text(ControlId::ConfigFile), qs(path("eeprom.pcfg").string()));
    click(Control::Add);
    EXPECT_TRUE(answers_.take().empty());

    const std::vector<std::string> added = listLines(window_->projectList());
    const std::vector<std::string> expected = {
        "  1          TI MCU    MSP430F2274        63     msp430.a43,Built-in Config,verify",
        "  controller firmware",
        "  2           FLASH      SPI       127     spi.bin,Built-in Config,verify",
        "  board configuration flash",
        "  3            EXAR    XRP7708        63     exar_nvm.hex,Built-in Config,verify,NVM",
        "  4           FLASH      I2C        63     eeprom.bin,eeprom.pcfg,verify",
        "  board EEPROM",
    };
    EXPECT_EQ(added, expected);
    EXPECT_EQ(window_->text(Control::MemoryPercent), "7%");
    EXPECT_EQ(window_->text(Control::ProjectNumber), "5");

    // Update, Verify, then Get Data lists the same lines.
    runOperation(Control::Update);
    EXPECT_EQ(status(), "Programming succeeded");
    EXPECT_EQ(qobject_cast<QProgressBar*>(window_->widget(Control::Progress))->value(), 0);
    runOperation(Control::Verify);
    EXPECT_EQ(status(), "Verification succeeded");
    runOperation(Control::GetData);
    EXPECT_EQ(status(), "Get project data is finished");
    EXPECT_EQ(listLines(window_->projectList()), added);
    EXPECT_EQ(window_->text(Control::MemoryPercent), "7%");
    EXPECT_TRUE(answers_.take().empty());

    // Save, Clear All, Open: the same list again. The save dialog leaves the overwrite
    // question to the logic.
    answers_.expect(Answer::chooseFile(qs(path("line").string())));  // extension added
    click(Control::SaveProject);
    seen = answers_.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].filters, QStringList{"Marrowpine Project (*.pprj)"});
    EXPECT_EQ(seen[0].defaultSuffix, "pprj");
    EXPECT_FALSE(seen[0].confirmsOverwrite);
    ASSERT_TRUE(fs::exists(path("line.pprj")));
    click(Control::ClearAll);
    EXPECT_EQ(window_->projectList()->topLevelItemCount(), 0);
    EXPECT_EQ(window_->text(Control::MemoryPercent), "0%");
    EXPECT_FALSE(button(Control::Update)->isEnabled());
    answers_.expect(Answer::chooseFile(qs(path("line.pprj").string())));
    click(Control::OpenProject);
    answers_.take();
    EXPECT_EQ(listLines(window_->projectList()), added);
    EXPECT_EQ(window_->text(Control::MemoryPercent), "7%");

    // Firmware update: the new version reaches the status line, a message and the title.
    {
        std::ofstream out(path("fw.ktv"), std::ios::binary);
        const auto head =
            link::buildFirmwareHeader({link::kFirmwareSignature, 0x37, 812, 16, 0x0102, 1});
        out.write(reinterpret_cast<const char*>(head.data()), head.size());
        out << ":0400000001020300F6\r\n:00000001FF\r\n";
    }
    answers_.expect(Answer::yes());
    answers_.expect(Answer::chooseFile(qs(path("fw.ktv").string())));
    answers_.expect(Answer::ok());
    const QString titleBefore = window_->windowTitle();
    runOperation(Control::FwUpdate);
    ASSERT_TRUE(waitUntil([this] { return answers_.scriptDone(); }));
    seen = answers_.take();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(
        seen[0].text,
        "Current firmware version is 3.6 (Build 1000)!\n\nDo you want to update firmware now?");
    EXPECT_EQ(seen[1].filters, QStringList{"Firmware Files (*.ktv)"});
    EXPECT_EQ(seen[1].defaultSuffix, "ktv");
    EXPECT_EQ(seen.back().text, "Updated to firmware version 3.7 (Build  812)!");
    EXPECT_EQ(status(), "New firmware <fw.ktv> is loaded");
    EXPECT_NE(window_->windowTitle(), titleBefore);
    EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("(Firmware ver. 3.7-812)")))
        << window_->windowTitle().toStdString();

    // F1 shows the help page shipped inside the program; the Help button's menu the About box.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    QTest::keyClick(window_, Qt::Key_F1);
    ASSERT_NE(ui_.view->helpWindow(), nullptr);
    EXPECT_TRUE(ui_.view->helpWindow()->isVisible());
    EXPECT_TRUE(
        ui_.view->helpWindow()->pageText().startsWith("Working with the Tobrine programmer"));
    ui_.view->helpWindow()->close();
    emit window_->aboutRequested();
    seen = answers_.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "About Marrowpine Update");
    EXPECT_EQ(seen[0].text.split('\n'),
              QStringList({"Marrowpine Update Version:",
                           qs(ui_.dialog->disconnectedTitle()).section("ver ", 1),
                           "Marrowpine Firmware Version:", "3.7 (Build  812 - 1.0)"}));

    click(Control::ConnectButton);
    EXPECT_EQ(window_->text(Control::ConnectionStatus), "Disconnected");
    EXPECT_EQ(button(Control::ConnectButton)->text(), "&Connect");
    EXPECT_TRUE(window_->portList()->isEnabled());
    EXPECT_EQ(window_->windowTitle().toStdString(), dialog_->disconnectedTitle());
    EXPECT_TRUE(answers_.take().empty());
}

TEST_F(MainWindowSession, WorkerEventsArriveQueuedInOrderAndThoseOfAClosedConnectionAreDropped) {
    startEmu({});
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    const std::uint64_t current = ui_.dialog->connection();
    auto post = [&](std::uint64_t connection, std::string text, int progress) {
        ui_.view->postWorkerEvent({connection, link::StatusEvent{std::move(text)}});
        ui_.view->postWorkerEvent({connection, link::ProgressEvent{progress}});
    };
    // From another thread, as the worker posts; nothing reaches a widget until the window's
    // own thread runs its event loop.
    std::thread worker([&] {
        post(current, "first", 10);
        post(current + 1, "from a closed connection", 99);
        post(current, "second", 20);
    });
    worker.join();
    EXPECT_EQ(status(), "Ready");
    auto* progress = qobject_cast<QProgressBar*>(ui_.window->widget(Control::Progress));
    ASSERT_TRUE(waitUntil([&] { return status() == "second"; }));
    EXPECT_EQ(progress->value(), 20);

    // After Disconnect the old connection's events are dropped too.
    click(Control::ConnectButton);
    post(current, "late", 50);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(status(), "second");
    EXPECT_EQ(progress->value(), 20);
}

TEST_F(MainWindowSession, EscDuringAnUpdateStopsItDisconnectsAndClosesTheWindow) {
    startEmu({"--baud", "500000"});
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    write(path("image.bin"), Bytes(512 * 1024, 0x5A));
    ASSERT_TRUE(ui_.selectTarget(targets::Family::FlashEeprom, targets::Device::Spi));
    ASSERT_TRUE(ui_.choosePaneText(ControlId::Device, QStringLiteral("M25P16")));
    ASSERT_TRUE(ui_.typePane(ControlId::DataFile, path("image.bin").string()));
    click(Control::Add);
    click(Control::Update);
    ASSERT_TRUE(ui_.dialog->operationRunning());
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<QProgressBar*>(ui_.window->widget(Control::Progress))->value() > 0;
    }));
    // The close button stays usable while an operation runs; Esc is the same as Close.
    EXPECT_TRUE(button(Control::Close)->isEnabled());
    QTest::keyClick(ui_.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(ui_.dialog->operationRunning());
    EXPECT_EQ(ui_.dialog->connectionState(), ConnectionState::Disconnected);
    EXPECT_FALSE(ui_.window->isVisible());
    EXPECT_EQ(ui_.window->projectList()->topLevelItemCount(), 0);
    EXPECT_TRUE(answers_.take().empty());
    // The port was closed: a new window connects to it again.
    ASSERT_NO_FATAL_FAILURE(connectWindow());
}

// The Help button's arrow opens its menu, whose About item (string 101) opens the About box;
// Ctrl+F1 opens it from the keyboard.
TEST_F(MainWindowSession, AboutOpensFromTheHelpMenuByMouseAndFromTheKeyboard) {
    ASSERT_TRUE(ui_.open());
    auto* help = qobject_cast<QToolButton*>(button(Control::Help));
    ASSERT_NE(help, nullptr);
    std::vector<testing::Seen> seen;
    const auto aboutSeen = [&] {
        for (auto& s : answers_.take()) seen.push_back(s);
        return !seen.empty();
    };
    QString item;
    QTimer::singleShot(100, help, [&item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->actions().size() < 2) return;
        QAction* about = menu->actions()[1];
        item = about->text();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(about).center());
    });
    // The arrow is the button's right end.
    QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(help->width() - 4, help->height() / 2));
    ASSERT_TRUE(waitUntil(aboutSeen, 10000)) << "no About box from the menu";
    EXPECT_EQ(item, "&About Marrowpine...");
    EXPECT_EQ(seen[0].title, "About Marrowpine Update");
    EXPECT_TRUE(seen[0].text.startsWith("Marrowpine Update Version:"))
        << seen[0].text.toStdString();
    EXPECT_EQ(ui_.view->helpWindow(), nullptr);  // the item did not open the help page too

    seen.clear();
    ui_.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui_.window.get()));
    QTest::keyClick(ui_.window.get(), Qt::Key_F1, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil(aboutSeen, 10000)) << "no About box from Ctrl+F1";
    EXPECT_EQ(seen[0].title, "About Marrowpine Update");
}

// Add asks and refuses over a live window: the checks come before "Please wait..." and the
// greyed controls. Typed texts are stored as Windows-1252 (a limit counts characters), shown
// back unchanged and kept through a project file; one it cannot hold is refused there. The
// window keeps its size throughout.
TEST_F(MainWindowSession, AddChecksBeforeItWaitsAndStoresTypedTextAsTyped) {
    startEmu({});
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    MainWindow* window = ui_.window.get();
    ASSERT_TRUE(ui_.selectTarget(Family::FlashEeprom, Device::Spi));
    ASSERT_TRUE(ui_.choosePaneText(ControlId::Device, QStringLiteral("M25P16")));
    struct Look {
        QString status;
        bool addEnabled;
        bool descriptionEnabled;
    };
    std::vector<Look> looks;
    answers_.onEachBox([&] {
        looks.push_back(
            {status(), button(Control::Add)->isEnabled(), window->description()->isEnabled()});
    });
    const QSize size = window->size();
    // Replaces an edit's text as a user does.
    const auto retype = [&](QWidget* widget, const std::string& text) {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        ASSERT_TRUE(ui_.type(edit, text));
    };
    const auto typeDescription = [&](const std::string& text) {
        retype(window->description(), text);
    };

    click(Control::Add);  // no data file
    auto seen = answers_.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Please specify project file name");
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].status, "Ready");
    EXPECT_TRUE(looks[0].addEnabled);
    EXPECT_TRUE(looks[0].descriptionEnabled);

    const std::string data =
        "pr\xC3\xBC"
        "fung_\xC3\xA4\xC3\xB6\xC3\xBC_\xC3\xB6\xC3\xA4\xC3\xBC_"
        "\xC3\x9F\xC3\x9F\xC3\x9F.bin";  // "prüfung_äöü_öäü_ßßß.bin"
    write(path(data), Bytes(1000, 0x5A));
    ASSERT_NO_FATAL_FAILURE(typeDescription("angle \xCE\xA9"));
    ASSERT_TRUE(ui_.typePane(ControlId::DataFile, path(data).string()));
    click(Control::Add);
    seen = answers_.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text,
              "Description: the character \"\xCE\xA9\" cannot be stored (project texts hold "
              "Windows-1252 characters only)");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[1].status, "Ready");
    EXPECT_TRUE(looks[1].addEnabled);
    EXPECT_EQ(window->projectList()->topLevelItemCount(), 0);
    EXPECT_EQ(window->size(), size);

    std::string fortySix;
    for (int i = 0; i < 46; ++i) fortySix += "\xC3\xA4";
    const struct {
        std::string typed, shown;
    } texts[] = {
        {"boot loader", "boot loader"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
        {fortySix, fortySix.substr(0, 90)},  // the edit keeps 45 characters
    };
    std::vector<std::string> expected;
    int number = 0;
    for (const auto& t : texts) {
        ASSERT_NO_FATAL_FAILURE(typeDescription(t.typed));
        ASSERT_NO_FATAL_FAILURE(retype(pane()->widget(ControlId::DataFile), path(data).string()));
        click(Control::Add);
        for (const auto& box : answers_.take()) ADD_FAILURE() << box.text.toStdString();
        EXPECT_EQ(window->size(), size) << "Add changed the window's size";
        // The file list keeps the name's first 19 characters: "prüfung_äöü_öäü_ßßß".
        expected.push_back(common::format("%3d           FLASH      SPI        63     ", ++number) +
                           data.substr(0, 29) + ",Built-in Config,verify");
        expected.push_back("  " + t.shown);
    }
    EXPECT_EQ(listLines(window->projectList()), expected);

    // Saved and opened again, the texts come back the same.
    answers_.expect(Answer::chooseFile(qs(path("typed.pprj").string())));
    click(Control::SaveProject);
    click(Control::ClearAll);
    answers_.expect(Answer::chooseFile(qs(path("typed.pprj").string())));
    click(Control::OpenProject);
    EXPECT_EQ(answers_.take().size(), 2u);
    EXPECT_EQ(listLines(window->projectList()), expected);

    // A file of the earlier tools holds "äü€" as the bytes E4 FC 80.
    click(Control::ClearAll);
    answers_.expect(Answer::chooseFile(
        qs((fs::path(TOBRINE_TEST_DATA_DIR) / "text" / "windows1252.pprj").string())));
    click(Control::OpenProject);
    answers_.take();
    const auto lines = listLines(window->projectList());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\xC3\xA4\xC3\xBC\xE2\x82\xAC.bin,Built-in Config"), std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1], "  \xC3\xA4\xC3\xBC\xE2\x82\xAC");
}

TEST_F(MainWindowSession, AnUpdateShowsItsTimeLeftAndADisconnectSaysTheDeviceMayBePartlyWritten) {
    startEmu({"--baud", "500000"});
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    write(path("image.bin"), Bytes(512 * 1024, 0x5A));
    ASSERT_TRUE(ui_.selectTarget(Family::FlashEeprom, Device::Spi));
    ASSERT_TRUE(ui_.choosePaneText(ControlId::Device, QStringLiteral("M25P16")));
    ASSERT_TRUE(ui_.typePane(ControlId::DataFile, path("image.bin").string()));
    click(Control::Add);
    click(Control::Update);
    // Once a twentieth is written the bar says how long the rest will take.
    auto* bar = qobject_cast<QProgressBar*>(ui_.window->widget(Control::Progress));
    ASSERT_TRUE(waitUntil([&] { return bar->isTextVisible(); }));
    EXPECT_TRUE(bar->text().endsWith(QStringLiteral(" left"))) << bar->text().toStdString();
    click(Control::ConnectButton);
    EXPECT_EQ(ui_.dialog->connectionState(), ConnectionState::Disconnected);
    EXPECT_FALSE(bar->isTextVisible());
    EXPECT_EQ(status(), "Update stopped: project 1 of 1 may be incomplete");
    // Nothing from the stopped worker overwrites it.
    QTest::qWait(50);
    EXPECT_EQ(status(), "Update stopped: project 1 of 1 may be incomplete");
}

// EXAR keeps the previous family's Interface entries, which would rebuild its pane: the list is
// shut while EXAR is chosen, and open again for the next family.
TEST_F(MainWindowSession, ExarShutsTheInterfaceList) {
    startEmu({});
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    ASSERT_TRUE(ui_.selectTarget(Family::Exar));
    EXPECT_FALSE(ui_.window->interfaceList()->isEnabled());
    ASSERT_TRUE(ui_.typePane(ControlId::SlaveAddress, "4A"));
    click(Control::Add);  // refused (no data file); the list stays shut after it
    answers_.take();
    EXPECT_FALSE(ui_.window->interfaceList()->isEnabled());
    ASSERT_TRUE(ui_.selectTarget(Family::Ti));
    EXPECT_TRUE(ui_.window->interfaceList()->isEnabled());
}

// The window fits a 1024x768 screen, and a 1920x1080 one at 200 % (960x540 logical pixels),
// with room for a frame and a title bar. The captions are exact.
TEST(MainWindowLayout, FitsSmallScreensAndShowsExactCaptions) {
    MainWindow window;
    const QSize least = window.minimumSizeHint();
    EXPECT_LE(least.width(), 940);
    EXPECT_LE(least.height(), 500);
    QStringList groups;
    for (auto* box : window.findChildren<QGroupBox*>())
        if (!box->title().isEmpty()) groups << box->title();
    EXPECT_TRUE(groups.contains("Port Control")) << groups.join(", ").toStdString();
}

}  // namespace
}  // namespace tobrine::app::qt

int main(int argc, char** argv) {
    const auto runtime = tobrine::app::qt::testing::useOwnRuntimeDir("window_test");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(runtime);
    return result;
}
