#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/event_pump.h"
#include "app/main_dialog.h"
#include "app/main_dialog_view.h"
#include "cli/device_commands.h"
#include "cli/interrupt.h"
#include "cli/operation_reporter.h"

// The device commands as a second view of the main dialog's logic: no window, the status line,
// progress and the facts behind them shown by an operation reporter (bars, lines or JSON
// events), file choosers answered by the command line, questions by --yes or the user, worker
// events delivered on the command's thread in the order they happened.
namespace tobrine::cli {

class HeadlessView final : public app::MainDialogView {
  public:
    explicit HeadlessView(OperationReporter& reporter) : reporter_(reporter) {}

    void setText(app::Control control, std::string_view text) override;
    void setEnabled(app::Control, bool) override {}
    void setItems(app::Control, const std::vector<std::string>&) override {}
    void setSelection(app::Control, int) override {}
    void setListLines(const std::vector<projects::ListEntry>&) override {}
    void setListHeading(std::string_view) override {}
    void setUsage(const projects::UsageFigures&) override {}
    void setProgress(int position) override { reporter_.progress(position); }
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
    void showTransfer(const link::TransferProgress& t) override;
    void showCompareDifference(const link::CompareDifference& difference) override {
        difference_ = difference;
    }

    const std::string& lastStatus() const { return lastStatus_; }
    // Where the last compare that gave up found the device different, if one did.
    const std::optional<link::CompareDifference>& difference() const { return difference_; }

    std::optional<std::filesystem::path> openFile;
    std::optional<std::filesystem::path> saveFile;
    app::EventPump pump;

  private:
    OperationReporter& reporter_;
    std::string lastStatus_;
    std::optional<link::CompareDifference> difference_;
};

// A device connected through the dialog logic as its Connect leaves it.
class DeviceConnection {
  public:
    // operation names the command in its events (write, verify, ...); confirmFirmware: ask the
    // compatibility question for firmware other than 3.6.
    DeviceConnection(const DeviceOptions& options, std::string operation,
                     bool confirmFirmware = true);

    // False after showing why (the status text with its code). A device in its boot loader is
    // refused unless loaderAllowed (firmware, info); deviceInLoader() tells.
    bool connect(bool loaderAllowed = false);
    bool deviceInLoader() { return dialog_.deviceInfo().inLoader; }
    // The first SIGINT during the operation shows this warning and lets it go on; a second
    // one (or SIGTERM) stops it.
    void warnBeforeStopping(std::string warning) { stopWarning_ = std::move(warning); }
    // Delivers the running operation's events until it ends; true when it succeeded. False at
    // once when no operation was started (the reason was shown).
    bool runOperation();
    // Shows why the operation failed: its last status text (which carries its code) and, for a
    // compare, the first difference: the project, the addresses in the area and in the data
    // file (where known), the bytes expected and found.
    void reportFailure();
    // The end of the command: the result event or the summary line (why: its text for a failure
    // the status line does not tell); the exit status.
    int finish(bool ok, const std::string& why = {});
    // The result names the operation that ran last until now, even when another follows (a
    // verify whose differences are then read back).
    void keepOutcome() {
        keptOutcome_ = dialog_.lastOutcome();
        keptStatus_ = view_.lastStatus();
    }

    app::MainDialog& dialog() { return dialog_; }
    HeadlessView& view() { return view_; }
    ReportingSink& sink() { return sink_; }
    OperationReporter& reporter() { return reporter_; }

  private:
    std::optional<OperationEvent::Difference> differenceFacts() const;

    // A signal during the connection's life stops the operation after its current step rather
    // than ending the program with the port in use.
    InterruptDeferral deferral_;
    const DeviceOptions& options_;
    std::string stopWarning_;
    std::optional<std::uint32_t> connectCode_;   // why connecting failed
    std::unique_ptr<ReportChannel> ownChannel_;  // when the command gave none
    OperationReporter reporter_;
    HeadlessView view_;
    ReportingSink sink_;
    app::MainDialog dialog_;
    std::optional<link::OperationOutcome> keptOutcome_;
    std::optional<std::string> keptStatus_;
};

}  // namespace tobrine::cli
