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
    common::RecordingSink sink;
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
    EXPECT_EQ(dialog->windowTitle(), "Dialog");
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

}  // namespace
}  // namespace tobrine::debug
