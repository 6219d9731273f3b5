#include "debug/qt/debug_dialog.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
    static QApplication a(argc, argv);
    return a;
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
