#include "debug/qt/debug_dialog.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "emu/simulated_board.h"
#include "link/parallel_link.h"
#include "recording_sink.h"

namespace tobrine::debug {
namespace {

QApplication& app() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "debug_dialog_test";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroyed among the other statics at exit it would go
    // before the input devices that key events create.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

struct Bench {
    Bench() : flash(4u << 20, 0x10000), board(flash), link(board), console(sink) {
        console.setFlash(&link.flash());
    }
    emu::FlashModel flash;
    emu::SimulatedBoard board;
    link::ParallelLink link;
    tobrine::testing::RecordingSink sink;
    DebugConsole console;
};

// Opens the window modally and closes it from the event loop at once.
void openAndClose(CTobrineDebug& dialog) {
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    dialog.run();
}

TEST(DebugDialog, ButtonsDriveTheConsoleAndFieldsSurviveReopening) {
    app();
    Bench b;
    auto dialog = std::make_unique<CTobrineDebug>(b.console);
    EXPECT_EQ(dialog->windowTitle(), "Flash Debug");
    openAndClose(*dialog);
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(dialog->commandButton(i)->isChecked()) << i;

    dialog->commandButton(10)->click();  // PP
    dialog->addressEdit()->setText("40");
    dialog->dataEdit()->setText("3c");
    dialog->executeButton()->click();
    EXPECT_EQ(b.sink.texts().back(), "Page Program: Addr=00000040 Data=3C");
    EXPECT_EQ(b.flash.bytes()[0x40], 0x3C);
    EXPECT_EQ(dialog->executeButton()->text(), "&Execute");

    // The window goes, the console stays: a new window shows the same fields.
    dialog = std::make_unique<CTobrineDebug>(b.console);
    openAndClose(*dialog);
    EXPECT_TRUE(dialog->commandButton(10)->isChecked());
    EXPECT_EQ(dialog->addressEdit()->text(), "40");
    EXPECT_EQ(dialog->dataEdit()->text(), "3c");

    b.board.wait(std::chrono::seconds(1));  // the user's pause: the page program has ended
    b.console.memoryTest();                 // 0x3C programmed over by 0x40 reads 0x3C & 0x40
    EXPECT_EQ(b.sink.texts().back(), "Verify Program: Failed Off:40 (00:40)");
    EXPECT_EQ(dialog->statusLabel()->text(), "Verify Program: Off:40");
    EXPECT_EQ(dialog->memoryTestButton()->text(), "&Memory Test");

    dialog->addTraceLine("line");
    EXPECT_EQ(dialog->traceList()->count(), 1);
    b.console.clear();
    EXPECT_EQ(dialog->traceList()->count(), 0);
}

// A key press and release as the keyboard sends them.
void press(QWidget* to, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &down);
    QApplication::sendEvent(to, &up);
}

// Runs the event loop until `done` holds or ten seconds have passed.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(DebugDialog, EnterInAFieldExecutesAndEscCloses) {
    app();
    Bench b;
    CTobrineDebug dialog(b.console);
    QTimer::singleShot(0, &dialog, [&] {
        dialog.commandButton(9)->click();  // READ
        dialog.addressEdit()->setText("10");
        press(dialog.addressEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        press(dialog.dataEdit(), Qt::Key_Enter);
        EXPECT_TRUE(dialog.isVisible());
        press(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.run(), QDialog::Rejected);
    EXPECT_EQ(b.sink.texts(), (std::vector<std::string>{"Read Data: Addr=00000010 Data=FF",
                                                        "Read Data: Addr=00000010 Data=FF"}));
}

// Memory Test and Flash Map run beside the window: it keeps handling events, the buttons wait,
// Esc does not close under a running command, and the texts are those of the console.
TEST(DebugDialog, LongCommandsRunOffTheWindowThread) {
    app();
    Bench b;
    CTobrineDebug dialog(b.console);
    b.console.opened();  // the lines, as run() assigns them
    dialog.show();
    auto* progress = dialog.findChild<QProgressBar*>();
    int seenBetween = 0;  // positions the bar showed while programming
    QObject::connect(progress, &QProgressBar::valueChanged,
                     [&](int value) { seenBetween += value > 0 && value < 50 ? 1 : 0; });
    dialog.memoryTestButton()->click();
    ASSERT_TRUE(dialog.commandRunning());
    EXPECT_FALSE(dialog.executeButton()->isEnabled());
    press(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(waitUntil([&] { return !dialog.commandRunning(); }));
    EXPECT_GT(seenBetween, 0) << "the progress bar did not move while programming";
    EXPECT_EQ(b.sink.texts(), (std::vector<std::string>{"Memory Test Passed!"}));
    EXPECT_EQ(dialog.statusLabel()->text(), "Verify Program: Off:270E");
    EXPECT_EQ(dialog.memoryTestButton()->text(), "&Memory Test");
    EXPECT_EQ(progress->value(), 100);
    EXPECT_TRUE(dialog.executeButton()->isEnabled());
    EXPECT_EQ(&b.console.sink(), &b.sink);

    // Flash Map over an erased area: the map is empty, nothing is shown.
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "&Flash Map") button->click();
    ASSERT_TRUE(waitUntil([&] { return !dialog.commandRunning(); }));
    EXPECT_EQ(dialog.traceList()->count(), 0);
    EXPECT_EQ(b.sink.texts().size(), 1u);
}

TEST(DebugDialog, HostOpensOnTheConnectedLinkOrAPortOfItsOwn) {
    app();
    tobrine::testing::RecordingSink sink;
    int backendsOpened = 0;
    emu::FlashModel ownFlash(4u << 20, 0x10000);
    DebugConsoleHost host(
        sink,
        [&](const link::SSerInfo& port, std::string& error) -> std::unique_ptr<link::PinBackend> {
            ++backendsOpened;
            EXPECT_EQ(port.portName, "COM1");
            if (backendsOpened > 1) {
                error = "Cannot open the parallel port /dev/parport0: Device or resource busy";
                return nullptr;
            }
            return std::make_unique<emu::SimulatedBoard>(ownFlash);
        });
    Bench connected;
    const auto runWith = [&](link::SpiFlash* flash, int command) {
        QTimer::singleShot(0, [&host, command] {
            host.window()->commandButton(command)->click();
            host.window()->executeButton()->click();
            host.window()->accept();
        });
        host.open(nullptr, flash);
    };
    runWith(&connected.link.flash(), 3);  // BE on the connected link's flash
    EXPECT_EQ(connected.board.opcodes().back(), 0xC7);
    EXPECT_EQ(backendsOpened, 0);
    runWith(nullptr, 7);  // RDSR on a port of its own
    EXPECT_EQ(backendsOpened, 1);
    EXPECT_EQ(sink.texts().back(), "Status Register: SRWD:0 BP2:0 BP1:0 BP0:0 WEL:0 WIP:0");
    runWith(nullptr, 7);  // the port is busy: the command says why
    EXPECT_EQ(sink.texts().back(),
              "Cannot open the parallel port /dev/parport0: Device or resource busy");
    EXPECT_EQ(host.console().flash(), nullptr);
}

}  // namespace
}  // namespace tobrine::debug
