// The real main window's conveniences against tobrine-emu: files dropped on it as a desktop
// drops them, Open Project's list of recent files, and the keyboard shortcuts.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/qt/main_window.h"
#include "emu_process.h"
#include "emulated_window_test.h"
#include "window_driver.h"

namespace tobrine::app::qt {
namespace {

namespace fs = std::filesystem;
using projects::ControlId;
using testing::Answer;

class WindowConveniences : public testing::EmulatedWindowTest {
  protected:
    WindowConveniences() : EmulatedWindowTest("tobrine_window_more_") {}
    void SetUp() override {
        EmulatedWindowTest::SetUp();
        startEmu();
    }
    fs::path projectCopy(const std::string& name) const {
        fs::copy_file(fs::path(TOBRINE_TEST_DATA_DIR) / "text" / "windows1252.pprj", dir_ / name,
                      fs::copy_options::overwrite_existing);
        return dir_ / name;
    }
    fs::path touch(const std::string& name) const {
        std::ofstream(dir_ / name) << "x";
        return dir_ / name;
    }

    // Drags `data` over `target` and lets go there, through the window as the desktop does:
    // the window finds the widget that takes drops. False when the drag was not accepted.
    bool drop(QWidget* target, const QMimeData& data) {
        QWidget* window = ui_.window.get();
        const QPointF at = target->mapTo(window, target->rect().center());
        QWindow* handle = window->windowHandle();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &enter);
        if (!enter.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(handle, &leave);
            return false;
        }
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &dropped);
        return dropped.isAccepted();
    }
    bool dropFile(QWidget* target, const fs::path& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        return drop(target, data);
    }
    // Open Project's drop-down as it opens: its entries.
    QStringList recentEntries() {
        QMenu* menu = ui_.window->recentProjectsMenu();
        menu->popup(ui_.button(Control::OpenProject)->mapToGlobal(QPoint(0, 0)));
        QStringList entries;
        for (QAction* item : menu->actions())
            entries << (item->isEnabled() ? item->toolTip()
                                          : QStringLiteral("(") + item->text() + ")");
        menu->hide();
        return entries;
    }
};

TEST_F(WindowConveniences, EachKindOfDroppedFileReachesItsPlaceAndOthersAreRefused) {
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    MainWindow& w = *ui_.window;

    // Text is not a file: the drag is not taken at all.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(drop(w.projectList(), text));

    // A data file dropped on the Data File edit itself fills it (family 1 over JTAG: XSVF).
    const fs::path chain = touch("chain.xsvf");
    EXPECT_TRUE(dropFile(ui_.pane()->widget(ControlId::DataFile), chain));
    EXPECT_EQ(ui_.pane()->text(ControlId::DataFile).toStdString(), chain.string());

    // Refused with a status text, the pane unchanged.
    EXPECT_TRUE(dropFile(w.projectList(), touch("notes.txt")));
    EXPECT_EQ(ui_.status(),
              "Dropped file not taken: notes.txt is not a data, project, firmware "
              "or configuration file");
    EXPECT_EQ(ui_.pane()->text(ControlId::DataFile).toStdString(), chain.string());

    // A configuration file fills the configuration row of FLASH over I2C.
    ASSERT_TRUE(ui_.selectTarget(targets::Family::FlashEeprom, targets::Device::I2c));
    const fs::path config = touch("eeprom.pcfg");
    EXPECT_TRUE(dropFile(w.description(), config));
    EXPECT_EQ(ui_.pane()->text(ControlId::ConfigFile).toStdString(), config.string());
    EXPECT_EQ(w.description()->text(), "");  // the edit did not take the name as text

    // A project file opens wherever it is dropped.
    EXPECT_TRUE(dropFile(ui_.button(Control::Update), projectCopy("one.pprj")));
    EXPECT_GT(w.projectList()->topLevelItemCount(), 0);
    EXPECT_TRUE(answers_.take().empty());

    // A firmware file asks FW Update's question first; No leaves the device alone.
    answers_.expect(Answer::no());
    EXPECT_TRUE(dropFile(w.projectList(), touch("fw.ktv")));
    const auto seen = answers_.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].text.endsWith("Do you want to update firmware now?"));
    EXPECT_EQ(ui_.status(), "Ready");
}

TEST_F(WindowConveniences, OpenProjectOffersTheLastTenProjectFilesAcrossRuns) {
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    EXPECT_EQ(recentEntries(), QStringList{"(No recent projects)"});
    for (int i = 1; i <= 11; ++i)
        ASSERT_TRUE(
            dropFile(ui_.window->projectList(), projectCopy("p" + std::to_string(i) + ".pprj")));
    QStringList expected;
    for (int i = 11; i >= 2; --i)
        expected << QString::fromStdString((dir_ / ("p" + std::to_string(i) + ".pprj")).string());
    QStringList entries = recentEntries();
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(ui_.window->recentProjectsMenu()->actions().front()->text().startsWith("&1 "));
    EXPECT_TRUE(ui_.window->recentProjectsMenu()->actions().back()->text().startsWith("1&0 "));

    // An entry opens its file; a file that is gone leaves the list.
    ui_.window->projectList()->clear();
    ui_.window->recentProjectsMenu()->actions().at(3)->trigger();  // p8
    EXPECT_GT(ui_.window->projectList()->topLevelItemCount(), 0);
    fs::remove(dir_ / "p11.pprj");
    expected.removeFirst();
    expected.move(2, 0);  // p8 is the most recent now
    EXPECT_EQ(recentEntries(), expected);

    // The next run reads the same list from the settings file.
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    EXPECT_EQ(recentEntries(), expected);
    EXPECT_TRUE(answers_.take().empty());
}

// Each shortcut presses its button, and only while the button is enabled; the button's tooltip
// names it.
TEST_F(WindowConveniences, ShortcutsPressOnlyEnabledButtonsAndShowInTooltips) {
    ASSERT_TRUE(ui_.open());
    ui_.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui_.window.get()));
    for (Control id : {Control::OpenProject, Control::SaveProject, Control::Update, Control::Verify,
                       Control::GetData, Control::Help}) {
        const QString keys = MainWindow::shortcut(id).toString(QKeySequence::NativeText);
        EXPECT_FALSE(keys.isEmpty());
        EXPECT_EQ(ui_.window->widget(id)->toolTip(), keys);
    }
    QTest::keyClick(ui_.window.get(), Qt::Key_O, Qt::ControlModifier);  // disconnected: nothing
    QTest::qWait(50);
    EXPECT_TRUE(answers_.take().empty());

    ui_.close();
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    ui_.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui_.window.get()));
    QTest::keyClick(ui_.window.get(), Qt::Key_O, Qt::ControlModifier);  // the file dialog opens
    const auto seen = answers_.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].defaultSuffix, "pprj");
}

}  // namespace
}  // namespace tobrine::app::qt
