#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/event_pump.h"
#include "app/main_dialog.h"
#include "app/main_dialog_view.h"
#include "cli/console_sink.h"
#include "cli/device_commands.h"
#include "cli/interrupt.h"
#include "cli/progress_view.h"

// The device commands as a second view of the main dialog's logic: no window, the status line
// and progress on the terminal, file choosers answered by the command line, questions by the
// console sink (--yes), worker events delivered on the main thread in the order they happened.
namespace tobrine::cli {

class HeadlessView final : public app::MainDialogView {
  public:
    explicit HeadlessView(ProgressStyle style) : progress_(style) {}

    void setText(app::Control control, std::string_view text) override;
    void setEnabled(app::Control, bool) override {}
    void setItems(app::Control, const std::vector<std::string>&) override {}
    void setSelection(app::Control, int) override {}
    void setListLines(const std::vector<projects::ListEntry>&) override {}
    void setListHeading(std::string_view) override {}
    void setUsage(const projects::UsageFigures&) override {}
    void setProgress(int position) override;
    void setTitle(std::string_view) override {}
    void createPane(const std::vector<projects::PaneControlState>&) override {}
    void destroyPane() override {}
    void setPaneVisible(projects::ControlId, bool) override {}
    void setPaneValue(const projects::PaneControlState&) override {}
    void setPaneEnabled(bool) override {}
    // The file the command names, once.
    std::optional<std::filesystem::path> chooseOpenFile(const app::FileChooser&) override {
        return std::exchange(openFile, std::nullopt);
    }
    std::optional<std::filesystem::path> chooseSaveFile(const app::FileChooser&) override {
        return std::exchange(saveFile, std::nullopt);
    }
    void setBusy(bool) override {}
    void showHelp() override {}
    void showAbout(const app::AboutInfo&) override {}
    void openDebugConsole() override {}
    void postWorkerEvent(app::DialogEvent event) override { pump.post(std::move(event)); }

    // Ends a progress bar line so that a message starts on a fresh line.
    void endLine() { progress_.finish(); }
    const std::string& lastStatus() const { return progress_.lastStatus(); }

    std::optional<std::filesystem::path> openFile;
    std::optional<std::filesystem::path> saveFile;
    app::EventPump pump;

  private:
    ProgressView progress_;
};

// The console sink behind a view that may be drawing a progress bar.
class TerminalSink final : public common::MessageSink {
  public:
    TerminalSink(HeadlessView& view, bool assumeYes) : view_(view), console_(assumeYes) {}
    using common::MessageSink::ask;
    void show(const common::Message& message) override {
        view_.endLine();
        console_.show(message);
    }
    bool ask(std::string_view text, std::string_view title = {}) override {
        view_.endLine();
        return console_.ask(text, title);
    }

  private:
    // A signal during the connection's life stops the operation after its current step rather
    // than ending the program with the port in use.
    InterruptDeferral deferral_;
    HeadlessView& view_;
    ConsoleSink console_;
};

// A device connected through the dialog logic as its Connect leaves it.
class DeviceConnection {
  public:
    // confirmFirmware: ask the compatibility question for firmware other than 3.6.
    DeviceConnection(const DeviceOptions& options, bool confirmFirmware = true);
    ~DeviceConnection();

    // False after showing why (the status text with its code).
    bool connect();
    // Delivers the running operation's events until it ends; true when it succeeded. False at
    // once when no operation was started (the reason was shown).
    bool runOperation();
    // Shows the last status text as the failure, for a failed operation.
    void reportFailure();

    app::MainDialog& dialog() { return dialog_; }
    HeadlessView& view() { return view_; }
    common::MessageSink& sink() { return sink_; }

  private:
    // A signal during the connection's life stops the operation after its current step rather
    // than ending the program with the port in use.
    InterruptDeferral deferral_;
    const DeviceOptions& options_;
    HeadlessView view_;
    TerminalSink sink_;
    app::MainDialog dialog_;
};

}  // namespace tobrine::cli
