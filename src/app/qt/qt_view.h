#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>

#include "app/main_dialog.h"
#include "app/main_dialog_view.h"
#include "app/qt/about_box.h"
#include "app/qt/window_records.h"
#include "common/message_sink.h"
#include "ui_qt/help_browser.h"
#include "ui_qt/message_box_sink.h"

class QWidget;

// The dialog logic's view on the Qt widgets of MainWindow, and its message sink (message
// boxes). It only shows what the logic says and forwards what the user does; every rule, text
// and step is the logic's.
//
// Thread rules: every member runs on the GUI thread, except postWorkerEvent(), which the worker
// calls; it only queues a call to the GUI thread and returns at once, so the worker never waits
// for the window.
class QSystemTrayIcon;

namespace tobrine::app::qt {

class MainWindow;

class QtView final : public QObject, public MainDialogView, public common::MessageSink {
    Q_OBJECT
  public:
    explicit QtView(MainWindow& window);
    ~QtView() override;

    // Connects the widgets to the logic; called once, before MainDialog::initialise().
    void attach(MainDialog& dialog);
    // Opens the storage-flash console on the connected device; set by whoever links it in.
    std::function<void(QWidget* parent)> debugConsole;
    // Told where Verify found the device different; set by whoever offers to show it.
    std::function<void(const link::CompareDifference&)> compareFailed;

    // MainDialogView
    void setText(Control control, std::string_view text) override;
    void setEnabled(Control control, bool enabled) override;
    void setItems(Control control, const std::vector<std::string>& items) override;
    void setSelection(Control control, int index) override;
    void setListLines(const std::vector<projects::ListEntry>& entries) override;
    void setListHeading(std::string_view heading) override;
    void setUsage(const projects::UsageFigures& figures) override;
    void setProgress(int position) override;
    void setTimeLeft(std::string_view text) override;
    void setTitle(std::string_view title) override;
    void createPane(const std::vector<projects::PaneControlState>& controls) override;
    void destroyPane() override;
    void setPaneVisible(projects::ControlId id, bool visible) override;
    void setPaneValue(const projects::PaneControlState& control) override;
    void setPaneEnabled(bool enabled) override;
    std::optional<std::filesystem::path> chooseOpenFile(const FileChooser& chooser) override;
    std::optional<std::filesystem::path> chooseSaveFile(const FileChooser& chooser) override;
    void setBusy(bool busy) override;
    void showHelp() override;
    void showAbout(const AboutInfo& about) override;
    void openDebugConsole() override;
    void setRecentProjects(const std::vector<std::filesystem::path>& files) override;
    bool windowActive() const override;
    void notifyFinished(std::string_view title, std::string_view text) override;
    void postWorkerEvent(DialogEvent event) override;
    void showCompareDifference(const link::CompareDifference& difference) override {
        if (compareFailed) compareFailed(difference);
    }

    // MessageSink
    using common::MessageSink::ask;
    void show(const common::Message& message) override;
    bool ask(std::string_view text, std::string_view title = {}) override;
    bool ask(const common::Question& question) override;

    ui_qt::HelpBrowser* helpWindow() const { return help_; }

  private:
    void deliverPending();
    void closeWindow();

    MainWindow& window_;
    ui_qt::MessageBoxSink boxes_;
    QPointer<ui_qt::HelpBrowser> help_;
    QPointer<QSystemTrayIcon> tray_;  // made for the first notification
    MainDialog* dialog_ = nullptr;
    // Worker events that reached the GUI thread, in order. A message box shown for one of them
    // runs a nested event loop; the later ones wait here until it is answered, so they are
    // handled one at a time and in order.
    std::deque<DialogEvent> pending_;
    bool delivering_ = false;
    WindowRecords records_;
};

}  // namespace tobrine::app::qt
