#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include <memory>
#include <thread>

#include "debug/console_lines.h"
#include "debug/debug_console.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The debug console's window. It shows a DebugConsole that outlives it between openings; the
// fields and the selected command are read back from the console each time it opens.
namespace tobrine::debug {

// The storage-flash debug console's window ("Flash Debug").
class CTobrineDebug final : public QDialog, public DebugConsoleView {
  public:
    explicit CTobrineDebug(DebugConsole& console, QWidget* parent = nullptr);
    ~CTobrineDebug() override;

    // Opens the console modally: fields from the console, lines assigned; returns when closed.
    int run();
    // Whether Memory Test or Flash Map is running on its own thread.
    bool commandRunning() const { return job_.joinable(); }
    void done(int result) override;

    // DebugConsoleView
    void setExecuteText(std::string_view text) override;
    void setMemoryTestText(std::string_view text) override;
    void setStatusText(std::string_view text) override;
    void setProgress(int percent) override;
    void addTraceLine(std::string_view line) override;
    void clearTrace() override;

    // For tests and the screenshot.
    QPushButton* executeButton() const { return execute_; }
    QPushButton* memoryTestButton() const { return memoryTest_; }
    QRadioButton* commandButton(int index) const { return commands_[index]; }
    QLineEdit* addressEdit() const { return address_; }
    QLineEdit* dataEdit() const { return data_; }
    QListWidget* traceList() const { return trace_; }
    QLabel* statusLabel() const { return status_; }

  private:
    class QueuedSink;

    void loadFields();
    // Runs a long console command on a thread of its own; its view calls and messages come
    // back to this window's thread queued, in order, and the buttons wait until it ends.
    void runInBackground(void (DebugConsole::*command)());
    void backgroundEnded();
    void setCommandsEnabled(bool enabled);
    // The call on this window's thread: now when called there, else queued.
    void onGuiThread(std::function<void()> call);

    DebugConsole& console_;
    std::array<QRadioButton*, kCommandNames.size()> commands_{};
    QButtonGroup* commandGroup_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* data_ = nullptr;
    QPushButton* execute_ = nullptr;
    QPushButton* memoryTest_ = nullptr;
    QListWidget* trace_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<QWidget*> inputs_;  // everything a running command disables
    std::unique_ptr<QueuedSink> relay_;
    std::thread job_;
};

// The console of the whole run and its window, for the main window's "&Debug" button:
//   host.open(this, session->debugFlash())  // or nullptr when not connected over COM1-COM3
class DebugConsoleHost {
  public:
    // sink shows the console's message boxes; backends gives the console a port of its own
    // when no parallel link is connected (emu::parallelBackends(settings store)).
    DebugConsoleHost(common::MessageSink& sink, link::ParallelBackendFactory backends)
        : console_(sink), lines_(std::move(backends)) {}

    // Opens the console modally; returns when the user closes it.
    int open(QWidget* parent, link::SpiFlash* connected);
    DebugConsole& console() { return console_; }
    CTobrineDebug* window() const { return window_.get(); }

  private:
    DebugConsole console_;
    ConsoleLines lines_;
    std::unique_ptr<CTobrineDebug> window_;
};

}  // namespace tobrine::debug
