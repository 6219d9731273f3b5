#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QTest>

#include <memory>

#include "app/main_dialog.h"
#include "app/qt/main_window.h"
#include "app/qt/pane_host.h"
#include "app/qt/qt_view.h"
#include "session/settings.h"
#include "targets/target_codes.h"
#include "ui_qt/text.h"

// Readable QStrings in GoogleTest's failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Drives the real window as a user would: answers the modal boxes and file dialogs it opens,
// in order, from a script, and waits for the event loop without sleeping through time-outs.
namespace tobrine::app::qt::testing {

using ui_qt::qs;

// One scripted answer to the next modal window.
struct Answer {
    enum class Kind { Button, File };
    Kind kind;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QString file;

    static Answer yes() { return {Kind::Button, QMessageBox::Yes, {}}; }
    static Answer no() { return {Kind::Button, QMessageBox::No, {}}; }
    static Answer ok() { return {Kind::Button, QMessageBox::Ok, {}}; }
    static Answer chooseFile(const QString& path) {
        return {Kind::File, QMessageBox::NoButton, path};
    }
};

// What a modal window showed: a message box's title, text, icon and default button, or a file
// dialog's filters and default suffix.
struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QStringList filters;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
};

class ModalAnswerer : public QObject {
  public:
    ModalAnswerer() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    void expect(Answer answer) { script_.push_back(std::move(answer)); }
    // Called as each box is seen, before it is answered: the window behind it as it stands.
    void onEachBox(std::function<void()> look) { look_ = std::move(look); }
    bool scriptDone() const { return script_.empty(); }
    // Everything answered so far, in order; taken out.
    std::vector<Seen> take() { return std::exchange(seen_, {}); }

  private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == handled_) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            handled_ = modal;
            if (look_) look_();
            Seen seen;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            if (box->defaultButton())
                seen.defaultButton = box->standardButton(box->defaultButton());
            seen_.push_back(seen);
            // The scripted answer when the box offers it; else the box's own way out, and the
            // text is marked so the test's comparison fails.
            QMessageBox::StandardButton press = QMessageBox::NoButton;
            if (!script_.empty() && script_.front().kind == Answer::Kind::Button &&
                (box->standardButtons() & script_.front().button)) {
                press = script_.front().button;
                script_.pop_front();
            } else {
                press =
                    (box->standardButtons() & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
                if (press != QMessageBox::Ok || !script_.empty())
                    seen_.back().text.prepend(QStringLiteral("UNSCRIPTED: "));
            }
            QTimer::singleShot(0, box, [box, press] { box->button(press)->click(); });
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            handled_ = modal;
            Seen seen;
            seen.title = dialog->windowTitle();
            seen.filters = dialog->nameFilters();
            seen.defaultSuffix = dialog->defaultSuffix();
            seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            seen_.push_back(seen);
            if (!script_.empty() && script_.front().kind == Answer::Kind::File) {
                const QString file = script_.front().file;
                script_.pop_front();
                QTimer::singleShot(0, dialog, [dialog, file] {
                    // Typed into the name field, as a user does; the dialog's own
                    // selectFile() does not reach a directory it has not listed yet.
                    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(file);
                    static_cast<QDialog*>(dialog)->accept();
                });
            } else {
                QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            }
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            // Any other box (About): its title and texts, then closed.
            handled_ = modal;
            Seen seen;
            seen.title = other->windowTitle();
            QStringList texts;
            for (auto* label : other->findChildren<QLabel*>())
                if (!label->text().isEmpty()) texts << label->text();
            seen.text = texts.join(QLatin1Char('\n'));
            seen_.push_back(seen);
            QTimer::singleShot(0, other, [other] { other->reject(); });
        }
    }

    QTimer timer_;
    // A guarded pointer: the next box may be made at the address of the last one.
    QPointer<QWidget> handled_;
    std::deque<Answer> script_;
    std::vector<Seen> seen_;
    std::function<void()> look_;
};

// Runs the event loop until `done` holds; false when it still does not after `limitMs` (a
// guard against a hung test, not a measurement).
inline bool waitUntil(const std::function<bool()>& done, int limitMs = 120000) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;  // wakes the loop below at least every 10 ms
    tick.start(10);
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        // Sleeps until something happens instead of spinning on a core the worker and the
        // emulator need.
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Every line of the project list: top-level lines, each description line indented by two.
inline std::vector<std::string> listLines(QTreeWidget* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        lines.push_back(item->text(0).toStdString());
        for (int c = 0; c < item->childCount(); ++c)
            lines.push_back("  " + item->child(c)->text(0).toStdString());
    }
    return lines;
}

// Picks a combo entry the way a user does: the entry is chosen, then `activated` is sent.
inline bool choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    if (index < 0) return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

// The offscreen platform (unless one is chosen) and a runtime folder of our own, so that the port
// list shows only the emulators this program starts; call before QApplication exists. Returns
// the folder, for removal at the end.
inline std::filesystem::path useOwnRuntimeDir(const std::string& tag) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto runtime = std::filesystem::temp_directory_path() /
                         ("tobrine_" + tag + "_runtime_" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    return runtime;
}

// The real window, its view and the dialog logic, put together as the program does, with the
// steps a user takes. Each step returns false when the window does not offer it.
class WindowHarness {
  public:
    bool open() {
        close();
        window = std::make_unique<MainWindow>();
        view = std::make_unique<QtView>(*window);
        MainDialogEnvironment environment;
        environment.settings = session::loadSettings(*view);
        environment.recentFilesPath = common::SettingsStore::defaultPath();
        dialog = std::make_unique<MainDialog>(*view, *view, std::move(environment));
        view->attach(*dialog);
        dialog->initialise();
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    void close() {
        dialog.reset();
        view.reset();
        window.reset();
    }

    QAbstractButton* button(Control id) const { return window->button(id); }
    PaneHost* pane() const { return window->pane(); }
    QString status() const { return window->text(Control::Status); }

    bool click(Control id) {
        if (!button(id)->isEnabled()) return false;
        QTest::mouseClick(button(id), Qt::LeftButton);
        return true;
    }
    // Opens the port list (which refills it) and picks the entry of this pty.
    bool choosePort(const std::string& ptyPath) {
        QTest::mouseClick(window->portList(), Qt::LeftButton);
        window->portList()->hidePopup();
        const QString name = qs(ptyPath).mid(5);  // "pts/N"
        const int entry = window->portList()->findText(name);
        if (entry < 0) return false;
        window->portList()->setCurrentIndex(entry);
        emit window->portList()->activated(entry);
        return true;
    }
    bool selectTarget(targets::Family family, targets::Device device = {}) {
        if (!choose(window->familyList(), qs(targets::familyLabel(family)))) return false;
        return device == targets::Device{} ||
               choose(window->interfaceList(), qs(targets::deviceLabel(device)));
    }
    bool choosePaneEntry(ControlId id, int index) {
        auto* combo = qobject_cast<QComboBox*>(pane()->widget(id));
        if (!combo || index >= combo->count()) return false;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        return true;
    }
    bool choosePaneText(ControlId id, const QString& text) {
        auto* combo = qobject_cast<QComboBox*>(pane()->widget(id));
        return combo && choose(combo, text);
    }
    // Key by key, as typed; a character beyond ASCII as the text of its key event (QTest's own
    // key clicks know only ASCII keys).
    bool type(QWidget* edit, const std::string& text) {
        if (!edit) return false;
        const QString typed = qs(text);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            const QString key = typed.at(i).isHighSurrogate() ? typed.mid(i++, 2) : typed.mid(i, 1);
            if (key.size() == 1 && key.at(0).unicode() < 0x80) {
                QTest::keyClick(edit, key.at(0).toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
        return true;
    }
    bool typePane(ControlId id, const std::string& text) { return type(pane()->widget(id), text); }
    // Ticks or unticks a pane check box, or presses a pane button, as a click does.
    bool clickPane(ControlId id) {
        auto* button = qobject_cast<QAbstractButton*>(pane()->widget(id));
        if (!button || !button->isEnabled()) return false;
        button->click();
        return true;
    }
    // Clicks a button that starts a device operation and waits until it has ended and the
    // controls are back.
    bool runOperation(Control id) {
        if (!click(id)) return false;
        return waitUntil([this] { return !dialog->operationRunning(); }) &&
               waitUntil([this] { return button(Control::GetData)->isEnabled(); });
    }

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QtView> view;
    std::unique_ptr<MainDialog> dialog;
};

}  // namespace tobrine::app::qt::testing
