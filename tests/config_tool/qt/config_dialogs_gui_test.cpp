/*
 * Exercises the configurator's Qt widgets offscreen: CTobrineParam, the dialog for one parameter,
 * and CTobrineConfigDlg, the main window. A global environment creates the QApplication before any
 * fixture builds widgets. Widgets are found by object name and driven with QTest clicks and keys
 * and with synthetic drag-and-drop events. ScriptedMainDialog replaces the window's file dialogs,
 * message sink and parameter dialog with scripted ones. ModalParameterDialog restores the real
 * parameter dialog, which ModalDriver answers from a timer while it runs modally.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "common/file_io.h"
#include "config_files.h"
#include "config_tool/qt/config_main_dialog.h"
#include "config_tool/qt/parameter_dialog.h"
#include "recording_sink.h"
#include "scripted_views.h"

namespace tobrine::config_tool {
namespace {

using namespace testing;
using qt::CTobrineConfigDlg;
using qt::CTobrineParam;

// The application exists before any fixture builds its widgets.
class QtApplication final : public ::testing::Environment {
  public:
    void SetUp() override {
        // The variable is only set when it is empty, so a platform chosen by the caller still
        // wins; the offscreen platform needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication needs argc and argv to stay valid for its whole lifetime, which is why they
        // are members and not locals.
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // Resetting the pointer destroys the application once, after the last test has run.
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    // The name is a writable array because argv needs a char*, not a pointer to a string literal.
    char name_[32] = "config_tool_gui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest takes ownership of the environment, and registering it during static initialisation
// puts it in place before the tests run.
[[maybe_unused]] const auto* const kApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

// A missing child records a failure under its object name, but the null pointer is still returned
// to the caller.
template <typename T>
T* child(QWidget& parent, const char* name) {
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The matching default row is returned as a copy, and a default Parameter is returned when no
// prompt matches.
Parameter rowOf(ConfigInterface interface, std::string_view prompt) {
    for (Parameter& p : defaultParameters(interface))
        if (p.row->prompt == prompt) return p;
    return {};
}

class ParameterDialogGui : public ::testing::Test {
  protected:
    // Shows the dialog for one row as a table run would.
    void prepare(Parameter& p, ConfigInterface interface, bool single, bool last) {
        // The accept callback holds p by reference, so an accepted entry writes into the caller's
        // Parameter, and p has to outlive the dialog's use of it. Refusals are reported to sink.
        dialog.prepare(dialogSetup(p, single, last), [&p, interface, this](const auto& entry) {
            return acceptEntry(p, interface, entry, sink);
        });
        // The dialog is shown without being modal, so the test can click it and check visibility
        // directly.
        dialog.show();
    }
    void click(const char* name) {
        QTest::mouseClick(child<QPushButton>(dialog, name), Qt::LeftButton);
    }

    CTobrineParam dialog;
    tobrine::testing::RecordingSink sink;
};

TEST_F(ParameterDialogGui, RefusedEntryKeepsTheDialogOpen) {
    Parameter p = rowOf(ConfigInterface::I2c, "I2C control code (hex)");
    prepare(p, ConfigInterface::I2c, false, false);
    EXPECT_EQ(dialog.windowTitle(), "Configuration Parameter");
    EXPECT_EQ(child<QLabel>(dialog, "prompt")->text(), "I2C control code (hex)");
    // This row has help text and no choices, so the help is shown and the combo box stays hidden.
    EXPECT_TRUE(child<QPlainTextEdit>(dialog, "help")->isVisible());
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "help")->toPlainText(),
              "For all EEPROM device the value must be A.");
    EXPECT_FALSE(child<QComboBox>(dialog, "choices")->isVisible());
    EXPECT_EQ(child<QPushButton>(dialog, "continue")->text(), "&Continue");
    EXPECT_EQ(child<QPushButton>(dialog, "cancel")->text(), "&Cancel");
    EXPECT_TRUE(child<QPushButton>(dialog, "back")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(dialog, "continue")->isDefault());

    QLineEdit* value = child<QLineEdit>(dialog, "value");
    // 0x1FF is out of range for this row, so it is refused with two messages and the dialog stays
    // open.
    QTest::keyClicks(value, "1FF");
    click("continue");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Invalid value (too big)... Retry!",
                                                      "Invalid I2C value!\nPlease try again!"}));
    value->clear();
    QTest::keyClicks(value, "ff");
    // Continue is the default button, as checked above, so Return acts like a click on Continue.
    QTest::keyClick(value, Qt::Key_Return);  // Return presses the default button
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.pressed(), DialogButton::Continue);
    // The lower-case hex "ff" is accepted as 0xFF; on the next showing it reads back as "FF".
    EXPECT_EQ(p.value, 0xFFu);

    // Shown again, the box starts with the stored value; Escape cancels.
    prepare(p, ConfigInterface::I2c, false, false);
    EXPECT_EQ(value->text(), "FF");
    // Escape rejects the dialog, which is reported as Cancel.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.pressed(), DialogButton::Cancel);
}

TEST_F(ParameterDialogGui, ListRowsAndSingleEdit) {
    Parameter clock = rowOf(ConfigInterface::Spi, "SPI clock frequency");
    prepare(clock, ConfigInterface::Spi, false, false);
    QComboBox* choices = child<QComboBox>(dialog, "choices");
    // A list row swaps the line edit for the combo box and has no help text.
    EXPECT_TRUE(choices->isVisible());
    EXPECT_FALSE(child<QLineEdit>(dialog, "value")->isVisible());
    EXPECT_FALSE(child<QPlainTextEdit>(dialog, "help")->isVisible());
    ASSERT_EQ(choices->count(), 14);
    EXPECT_EQ(choices->itemText(2), "6.7Mhz");
    choices->setCurrentIndex(2);
    click("continue");
    // For a list row, the stored value is the index of the chosen item.
    EXPECT_EQ(clock.value, 2u);

    Parameter mask = rowOf(ConfigInterface::Spi, "Sector Erase bit mask");
    // A row edited alone as the last row gets Save and Close, with Back disabled.
    prepare(mask, ConfigInterface::Spi, true, true);
    EXPECT_EQ(child<QPushButton>(dialog, "continue")->text(), "&Save");
    EXPECT_EQ(child<QPushButton>(dialog, "cancel")->text(), "&Close");
    EXPECT_FALSE(child<QPushButton>(dialog, "back")->isEnabled());
    click("cancel");
    EXPECT_EQ(dialog.pressed(), DialogButton::Cancel);
    // Closing without an entry leaves the row unset.
    EXPECT_FALSE(mask.set);

    prepare(clock, ConfigInterface::Spi, false, false);
    // The combo box starts at the stored index, which is 2 here.
    EXPECT_EQ(choices->currentIndex(), 2);
    click("back");
    EXPECT_EQ(dialog.pressed(), DialogButton::Back);
}

// The main window with its file dialogs, message boxes and parameter dialog scripted.
class ScriptedMainDialog : public CTobrineConfigDlg {
  public:
    // Each chooser takes the next scripted path, and an empty script answers as a cancel.
    std::optional<std::filesystem::path> chooseFileToOpen(const FileDialogRequest&) override {
        return answers.next();
    }
    std::optional<std::filesystem::path> chooseFileToSave(const FileDialogRequest&) override {
        return answers.next();
    }
    common::MessageSink& messages() override { return sink; }
    ParameterDialogView& parameterDialog() override { return dialog; }

    tobrine::testing::RecordingSink sink;
    ScriptedParameterDialog dialog;
    ScriptedFiles answers;
};

class MainDialogGui : public TempDirTest {
  protected:
    // The base SetUp runs first so that the temporary folder exists before the window is shown.
    void SetUp() override {
        TempDirTest::SetUp();
        window.show();
    }
    QPushButton* button(const char* name) { return child<QPushButton>(window, name); }

    ScriptedMainDialog window;
};

TEST_F(MainDialogGui, NewSaveEditAndDropAConfiguration) {
    EXPECT_TRUE(window.windowTitle().startsWith("Marrowpine Custom Target Configurator"));
    QComboBox* target = child<QComboBox>(window, "target");
    QComboBox* interface = child<QComboBox>(window, "interface");
    QListWidget* list = child<QListWidget>(window, "parameters");
    // Until a target is chosen, the interface box and all four buttons stay disabled.
    EXPECT_FALSE(interface->isEnabled());
    for (const char* name : {"new", "open", "save", "modify"})
        EXPECT_FALSE(button(name)->isEnabled());

    target->setCurrentIndex(1);
    EXPECT_TRUE(interface->isEnabled());
    ASSERT_EQ(interface->count(), 3);
    EXPECT_EQ(interface->itemText(2), "SPI: SCK/SCS/SDI/SDO");
    // After a target is chosen, interface index 0 still leaves New disabled; only index 1 or later
    // enables it.
    EXPECT_FALSE(button("new")->isEnabled());
    interface->setCurrentIndex(1);
    EXPECT_TRUE(button("new")->isEnabled());
    EXPECT_FALSE(button("save")->isEnabled());

    window.dialog.presses = enterAll(
        {"24LC64", "8192", "13",  "2",   "32",   "A",   "F",   "4", "0",   "7",   "1",    "0", "0",
         "0",      "FF",   "400", "600", "1300", "600", "600", "0", "100", "600", "1300", "5"});
    QTest::mouseClick(button("new"), Qt::LeftButton);
    ASSERT_EQ(list->count(), 25);
    // Each list line is the value right-aligned to 20 characters, then "; " and the prompt: 14
    // spaces and the 6 characters of "24LC64" make 20.
    EXPECT_EQ(list->item(0)->text(), "              24LC64 ; Device name");
    EXPECT_TRUE(button("save")->isEnabled());
    EXPECT_TRUE(button("modify")->isEnabled());

    window.answers.files = {dir_ / "24lc64.pcfg"};
    QTest::mouseClick(button("save"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(window, "status")->text(), "Configuration saved (132 bytes)");
    EXPECT_EQ(child<QLineEdit>(window, "configFile")->text().toStdString(),
              (dir_ / "24lc64.pcfg").string());
    EXPECT_TRUE(child<QLineEdit>(window, "configFile")->isReadOnly());

    // A double-click edits the one line in place.
    window.dialog.presses = {type("16384")};
    QListWidgetItem* line = list->item(1);
    list->scrollToItem(line);
    const QPoint at = list->visualItemRect(line).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // The 25 setups of the table run plus one for the single edit make 26.
    ASSERT_EQ(window.dialog.setups.size(), 26u);
    EXPECT_EQ(window.dialog.setups.back().continueLabel, "&Save");
    EXPECT_EQ(list->item(1)->text(), "               16384 ; Total flash memory size (bytes)");

    // Going back to interface index 0 clears the list and disables the buttons again.
    interface->setCurrentIndex(0);
    EXPECT_EQ(list->count(), 0);
    for (const char* name : {"new", "open", "save", "modify"})
        EXPECT_FALSE(button(name)->isEnabled());
    // The whole flow, including the save and the in-place edit, posts no message.
    EXPECT_TRUE(window.sink.messages.empty());
}

// A configuration file dropped on the window, as the desktop drops it, opens on its interface.
TEST_F(MainDialogGui, ADroppedConfigurationFileOpens) {
    ASSERT_TRUE(common::writeFileAtomically(dir_ / "24lc64.pcfg", i2cV3File()));
    QMimeData data;
    // The file arrives as a list of local-file URLs, the way a desktop file manager drops it.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString((dir_ / "24lc64.pcfg").string()))});
    QListWidget* list = child<QListWidget>(window, "parameters");
    // The drop point is the centre of the list, mapped into window coordinates.
    const QPoint at = list->mapTo(&window, list->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The events go to the window handle, so Qt routes them to the widget under the point, as it
    // would for a real drop.
    QApplication::sendEvent(window.windowHandle(), &enter);
    // A drop is only delivered after the enter event has been accepted.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &drop);

    // Opening the file selects target 1 and interface 1 (I2C) and lists all 25 rows.
    EXPECT_EQ(child<QComboBox>(window, "target")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(window, "interface")->currentIndex(), 1);
    EXPECT_EQ(list->count(), 25);
    EXPECT_EQ(child<QLineEdit>(window, "configFile")->text().toStdString(),
              (dir_ / "24lc64.pcfg").string());
    EXPECT_TRUE(button("save")->isEnabled());
    EXPECT_TRUE(window.sink.messages.empty());
}

TEST_F(MainDialogGui, HelpButtonMenuOffersExportAndAbout) {
    QMenu* menu = button("help")->menu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    QAction* exportAction = nullptr;
    for (QAction* a : menu->actions()) {
        // Separators have no text, so they are left out of the compared list.
        if (a->isSeparator()) continue;
        texts << a->text();
        if (a->text() == "&Export Configuration...") exportAction = a;
    }
    EXPECT_EQ(texts, (QStringList{"&Help", "&Export Configuration...", "&About TobrineConfig..."}));
    ASSERT_NE(exportAction, nullptr);
    // Export stays disabled until a configuration exists.
    EXPECT_FALSE(exportAction->isEnabled());

    child<QComboBox>(window, "target")->setCurrentIndex(1);
    child<QComboBox>(window, "interface")->setCurrentIndex(2);
    window.dialog.presses = {back()};  // Back on the first value: a configuration of defaults
    QTest::mouseClick(button("new"), Qt::LeftButton);
    EXPECT_TRUE(exportAction->isEnabled());
    window.answers.files = {dir_ / "spi.txt"};
    // The export runs at once when triggered, and the scripted file answer names its output file.
    exportAction->trigger();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "spi.txt"));
    EXPECT_EQ(window.sink.texts(),
              std::vector<std::string>{"Target device configuration is exported into " +
                                       (dir_ / "spi.txt").string()});
}

// The same window with its own parameter dialog, run modally as the program runs it.
class ModalParameterDialog final : public ScriptedMainDialog {
  public:
    // Only the parameter dialog returns to the real one, so file choices and messages stay
    // scripted.
    ParameterDialogView& parameterDialog() override { return CTobrineConfigDlg::parameterDialog(); }
};

// Works through the steps, each one when the parameter dialog is the modal window.
class ModalDriver {
  public:
    explicit ModalDriver(std::deque<std::function<void(CTobrineParam&)>> steps)
        : steps_(std::move(steps)) {
        // The timer keeps firing inside the dialog's modal event loop; each tick does nothing
        // unless a CTobrineParam is the active modal widget and a step remains, and otherwise it
        // runs exactly one step.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<CTobrineParam*>(QApplication::activeModalWidget());
            if (!dialog || steps_.empty()) return;
            // The step is taken out of the queue before it runs, so a click that re-enters the
            // event loop cannot run the same step twice.
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step(*dialog);
        });
        timer_.start(1);
    }
    bool done() const { return steps_.empty(); }

  private:
    std::deque<std::function<void(CTobrineParam&)>> steps_;
    QTimer timer_;
};

void press(CTobrineParam& dialog, const char* button, const QString& text = {}) {
    // A null text leaves the line edit as it is, while an empty but non-null text clears it.
    if (!text.isNull()) dialog.findChild<QLineEdit*>("value")->setText(text);
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
}

TEST_F(MainDialogGui, NewRunsTheParameterDialogModally) {
    ModalParameterDialog modal;
    modal.show();
    child<QComboBox>(modal, "target")->setCurrentIndex(1);
    child<QComboBox>(modal, "interface")->setCurrentIndex(1);
    QStringList prompts;
    // Step 1 is refused, so the same row-0 dialog stays open for step 2. Step 3 is on row 1, where
    // Back returns to row 0. Step 4 sees the entered name there and ends the run with Back.
    ModalDriver driver({
        [](CTobrineParam& d) { press(d, "continue", ""); },  // refused: stays open
        [&](CTobrineParam& d) {
            prompts << d.findChild<QLabel*>("prompt")->text();
            press(d, "continue", "24LC64");
        },
        [&](CTobrineParam& d) {
            prompts << d.findChild<QLabel*>("prompt")->text();
            press(d, "back");
        },
        [&](CTobrineParam& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>("value")->text(), "24LC64");
            press(d, "back");  // Back on the first value ends the run well
        },
    });
    // The click returns only after the modal runs have finished, so every step has already been
    // taken when the checks below run.
    QTest::mouseClick(child<QPushButton>(modal, "new"), Qt::LeftButton);
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(prompts, (QStringList{"Device name", "Total flash memory size (bytes)"}));
    // Only the refused empty entry produces a message.
    EXPECT_EQ(modal.sink.texts(),
              std::vector<std::string>{"I2C configuration value is empty!\nTry again or click "
                                       "Close button."});
    QListWidget* list = child<QListWidget>(modal, "parameters");
    // Even with a single value entered, the list shows all 25 rows; the others keep their
    // defaults.
    ASSERT_EQ(list->count(), 25);
    EXPECT_EQ(list->item(0)->text(), "              24LC64 ; Device name");
    EXPECT_TRUE(child<QPushButton>(modal, "save")->isEnabled());
}

}  // namespace
}  // namespace tobrine::config_tool
