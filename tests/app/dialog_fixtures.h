/*
 * Test fixtures that drive the main dialog logic without widgets. ScriptedView implements
 * MainDialogView by recording every text, enablement, list, pane and progress change in public
 * fields, answering file choosers from queued answers, and posting worker events into an EventPump
 * that only runs when a test drains it. LoopbackLinkSession runs the USB worker against an
 * in-process VirtualDevice behind the LinkSession seam. DialogBench wires both with a
 * RecordingSink into a MainDialog that is created lazily on the first dialog() call, so a test can
 * adjust settings, environment, namePort and openResult beforehand.
 */
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../link/worker_fixtures.h"
#include "app/event_pump.h"
#include "app/main_dialog.h"
#include "app/main_dialog_view.h"
#include "common/message_sink.h"
#include "emu/loopback_transport.h"
#include "emu/virtual_device.h"
#include "link/device_link.h"
#include "link/link_session.h"
#include "link/worker.h"
#include "projects/project_file.h"
#include "recording_sink.h"

// A view without widgets that keeps what the logic showed, answers file choosers from a script,
// and carries worker events through an EventPump; and the in-process device behind the link
// seam, on a virtual clock.
namespace tobrine::app::testing {

using session::kDebugConsole;
using session::kDebugParallelPorts;
using session::kDebugRepeatUpdate;
using session::kSimulateBit;
using session::Settings;

// Each setter overwrites the latest value; a few also append to a history (statuses, progressSeen,
// timeLeftSeen) so tests can check the order of changes, not just the end state.
class ScriptedView final : public MainDialogView {
  public:
    void setText(Control c, std::string_view text) override {
        texts[c] = std::string(text);
        // Status texts are also logged in order, so a test can tell whether a status ever
        // appeared, not only which came last.
        if (c == Control::Status) statuses.emplace_back(text);
    }
    void setEnabled(Control c, bool on) override { enabled[c] = on; }
    void setItems(Control c, const std::vector<std::string>& list) override {
        items[c] = list;
        // New items reset the recorded selection to -1 until setSelection sets one.
        selection[c] = -1;
    }
    void setSelection(Control c, int index) override { selection[c] = index; }
    void setListLines(const std::vector<projects::ListEntry>& entries) override { lines = entries; }
    void setListHeading(std::string_view text) override { heading = std::string(text); }
    void setUsage(const projects::UsageFigures& figures) override { usage = figures; }
    void setProgress(int position) override {
        progress = position;
        progressSeen.push_back(position);
    }
    void setTimeLeft(std::string_view text) override {
        timeLeft = std::string(text);
        // Only non-empty texts are logged, each paired with the progress position set before it,
        // so clearing the time left adds no entry.
        if (!timeLeft.empty()) timeLeftSeen.push_back({progress, timeLeft});
    }
    void setTitle(std::string_view text) override { title = std::string(text); }

    void createPane(const std::vector<projects::PaneControlState>& controls) override {
        pane = controls;
        // Counting creations lets a test tell a rebuilt pane from one that was only updated.
        ++panesCreated;
    }
    void destroyPane() override { pane.clear(); }
    void setPaneVisible(projects::ControlId id, bool visible) override {
        // Ids that are not in the current pane are ignored, here and in setPaneValue.
        if (auto* c = paneControl(id)) c->visible = visible;
    }
    void setPaneValue(const projects::PaneControlState& state) override {
        if (auto* c = paneControl(state.id)) {
            // The new state replaces the control's but keeps its visibility, which only
            // setPaneVisible changes.
            const bool visible = c->visible;
            *c = state;
            c->visible = visible;
        }
    }
    void setPaneEnabled(bool on) override { paneEnabled = on; }

    std::optional<std::filesystem::path> chooseOpenFile(const FileChooser& chooser) override {
        openChoosers.push_back(chooser);
        // Each call records the chooser and consumes the next queued answer; with nothing queued
        // the result is nullopt.
        return next(openAnswers);
    }
    std::optional<std::filesystem::path> chooseSaveFile(const FileChooser& chooser) override {
        saveChoosers.push_back(chooser);
        return next(saveAnswers);
    }
    // busyDepth counts nesting: +1 on true, -1 on false, so 0 means every busy state that began
    // has ended.
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void showHelp() override { ++helpShown; }
    void showAbout(const AboutInfo& info) override { about = info; }
    void openDebugConsole() override { ++consolesOpened; }
    void setRecentProjects(const std::vector<std::filesystem::path>& files) override {
        recentProjects = files;
    }
    bool windowActive() const override { return active; }
    void notifyFinished(std::string_view title, std::string_view text) override {
        notifications.emplace_back(std::string(title) + ": " + std::string(text));
    }
    // Worker events wait in the pump instead of reaching the dialog; they are delivered only when
    // a test runs the pump.
    void postWorkerEvent(DialogEvent event) override { pump.post(std::move(event)); }

    projects::PaneControlState* paneControl(projects::ControlId id) {
        for (auto& c : pane)
            if (c.id == id) return &c;
        return nullptr;
    }
    bool isEnabled(Control c) const {
        const auto it = enabled.find(c);
        return it == enabled.end() || it->second;  // a control nobody disabled
    }
    std::string text(Control c) const {
        const auto it = texts.find(c);
        return it == texts.end() ? std::string() : it->second;
    }

    std::map<Control, std::string> texts;
    std::vector<std::string> statuses;
    std::map<Control, bool> enabled;
    std::map<Control, std::vector<std::string>> items;
    std::map<Control, int> selection;
    std::vector<projects::ListEntry> lines;
    std::string heading;
    projects::UsageFigures usage;
    int progress = -1;
    std::vector<int> progressSeen;
    std::string title;
    std::string timeLeft;
    std::vector<std::pair<int, std::string>> timeLeftSeen;  // with the bar's position then
    std::vector<projects::PaneControlState> pane;
    int panesCreated = 0;
    bool paneEnabled = false;
    // Queued answers, consumed front first by chooseOpenFile and chooseSaveFile.
    std::deque<std::optional<std::filesystem::path>> openAnswers, saveAnswers;
    std::vector<FileChooser> openChoosers, saveChoosers;
    int busyDepth = 0;
    int helpShown = 0;
    int consolesOpened = 0;
    std::optional<AboutInfo> about;
    std::vector<std::filesystem::path> recentProjects;
    // Returned by windowActive; a test can set it false.
    bool active = true;
    std::vector<std::string> notifications;  // "title: text"
    EventPump pump;

  private:
    // Pops and returns the front answer; an empty queue yields nullopt without touching it.
    static std::optional<std::filesystem::path> next(
        std::deque<std::optional<std::filesystem::path>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The USB worker on the in-process device, behind the same seam as the serial link.
class LoopbackLinkSession final : public link::LinkSession {
  public:
    // openResult lets a bench make open fail before any worker exists; a failing code is returned
    // unchanged.
    LoopbackLinkSession(emu::VirtualDevice& device, const link::SessionContext& context,
                        result::Code openResult)
        : transport_(device),
          link_(transport_, context.timeouts),
          context_(context),
          openResult_(openResult) {}
    // Stops and frees the worker while link_ and transport_, which it uses, still exist.
    ~LoopbackLinkSession() override { close(); }

    // Both parameters are ignored: the loopback transport always reaches the bench's virtual
    // device.
    result::Code open(const link::SSerInfo&, unsigned) override {
        if (!result::succeeded(openResult_)) return openResult_;
        worker_ = std::make_unique<link::CKtvUsbThread>(
            link_, info_, context_.projects, context_.workerSink, context_.events, context_.worker);
        // A worker that fails to launch is reported as kPortOpenFailed.
        return worker_->launch() ? result::kSuccess : result::kPortOpenFailed;
    }
    // Fills info_ from the device; setFirmwareVersion can overwrite its version and build
    // afterwards.
    result::Code identify() override { return link_.getDeviceInfo(info_); }
    const link::DeviceInfo& deviceInfo() const override { return info_; }
    void setFirmwareVersion(std::uint8_t version, std::uint32_t build) override {
        info_.firmwareVersion = version;
        info_.build = build;
    }
    // With no worker (before open or after close) start and startFirmwareUpdate return false and
    // isIdle returns true.
    bool start(link::Operation operation) override { return worker_ && worker_->start(operation); }
    bool startFirmwareUpdate(const link::FirmwareJob& job) override {
        return worker_ && worker_->startFirmwareUpdate(job);
    }
    bool isIdle() override { return !worker_ || worker_->idle(); }
    void stopWorker() override {
        if (worker_) worker_->stop();
    }
    // Stop comes before reset so the worker ends its run before its object is destroyed; a second
    // close finds no worker and does nothing.
    void close() override {
        stopWorker();
        worker_.reset();
    }

  private:
    emu::LoopbackTransport transport_;
    link::DeviceLink link_;
    link::SessionContext context_;
    result::Code openResult_;
    link::DeviceInfo info_;
    std::unique_ptr<link::CKtvUsbThread> worker_;
};

using link::testing::writeProjectFile;

// A dialog on a scripted view, a recording sink and the in-process device. The device (and its
// flash) lives as long as the bench, across connections.
struct DialogBench {
    // The device is a member of the bench, so flash written during one connection is still there
    // for the next.
    explicit DialogBench(Settings settings = {}, emu::DeviceOptions device = {}) : device(device) {
        environment.settings = settings;
        // No ports on this machine's buses: tests name their port with usePort().
        environment.discovery.sysfsRoot = emptySysfs();
        environment.discovery.announceDir.clear();
        // Worker sleeps return at once, so waits inside the worker cost no real time in tests.
        environment.worker.sleep = [](std::chrono::milliseconds) {};
        environment.versionText = " 1.2.3";
        // Each session request is counted; ports without usbLink get no session, others a loopback
        // session on this bench's device with openResult as it is at that moment, so tests can
        // change openResult between connects.
        environment.linkFactory =
            [this](const link::SSerInfo& port,
                   const link::SessionContext& context) -> std::unique_ptr<link::LinkSession> {
            ++sessionsMade;
            if (!port.usbLink) return nullptr;
            return std::make_unique<LoopbackLinkSession>(this->device, context, openResult);
        };
    }

    // A temp tree whose class/tty directory is empty, so discovery scanning it finds no ports;
    // every bench reuses the same path.
    static std::filesystem::path emptySysfs() {
        const auto root = std::filesystem::temp_directory_path() / "tobrine-empty-sysfs";
        std::filesystem::create_directories(root / "class" / "tty");
        return root;
    }

    // The first call builds and initialises the dialog and, with namePort, adds the single virtual
    // port; anything that must shape the dialog has to be set before this call.
    MainDialog& dialog() {
        if (!made) {
            made = std::make_unique<MainDialog>(view, sink, environment);
            made->initialise();
            if (namePort)
                made->usePort(
                    {"/dev/virtual", "virtual", "Virtual device (virtual)", 1, "Virtual", {}, {}});
        }
        return *made;
    }
    // Connects, answering the questions with `answers` (the read question last).
    void connect(std::deque<bool> answers = {false}) {
        // The sink answers questions front first from this queue; passing {} queues none.
        sink.answers = std::move(answers);
        dialog().onConnectButton();
        // Runs the pump until idle so the worker's events have finished the connection before
        // connect returns.
        run();
    }
    void run() { view.pump.runUntilIdle(dialog()); }
    // Connects and opens a project file, as the user does with Open Project.
    void connectWith(const std::filesystem::path& projectFile) {
        connect();
        // The Open Project chooser answers with projectFile; the pump is not run afterwards.
        view.openAnswers = {projectFile};
        dialog().onOpenProject();
    }

    emu::VirtualDevice device;
    result::Code openResult = result::kSuccess;
    bool namePort = true;  // false: the port list is what discovery finds
    int sessionsMade = 0;
    MainDialogEnvironment environment;
    ScriptedView view;
    tobrine::testing::RecordingSink sink;
    // Empty until dialog() first runs; resetting it destroys the dialog while the rest of the
    // bench lives on.
    std::unique_ptr<MainDialog> made;
};

}  // namespace tobrine::app::testing
