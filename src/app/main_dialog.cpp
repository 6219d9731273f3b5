/*
 * Drives the main window through MainDialogView. It turns user commands into calls on the session,
 * such as connecting, adding, opening or saving projects, device operations, firmware updates and
 * dropped files. It then re-derives which controls are enabled from the connection, boot-loader
 * and simulation state. Worker events reach the session through SessionRelay, which sends them to
 * the view; the view hands them back to deliverWorkerEvent on the dialog's thread. ListRelay
 * mirrors project-list changes once initialise() has attached it. Every device operation goes
 * through started(), which stamps the start time that notifyIfLong later reads.
 */
#include "app/main_dialog.h"

#include <system_error>
#include <utility>

#include "app/busy_cursor.h"
#include "common/format.h"
#include "common/strings.h"
#include "common/text.h"
#include "common/translate.h"
#include "common/version.h"
#include "convert/file_types.h"
#include "projects/project_file.h"

namespace tobrine::app {

using common::StringId;
using session::StartOutcome;

namespace {

// Only marked for translation here; connect() translates it in the same "MainDialog" context when
// it asks.
constexpr const char* kReadQuestion =
    TOBRINE_TRANSLATE_NOOP("MainDialog", "Would you like to read contents of Tobrine Device?");
// Only the description is marked for translation; the pattern after the bar is joined on as a
// plain literal, so it is never translated.
constexpr const char* kFirmwareFilter =
    TOBRINE_TRANSLATE_NOOP("FileFilters", "Firmware Files (*.ktv)") "|*.ktv|";
// Extensions are kept without the dot, as extensionOf returns them.
constexpr const char* kFirmwareExtension = "ktv";
constexpr const char* kConfigExtension = "pcfg";

// An operation that took longer than this and ended while the window was in the background is
// announced on the desktop.
constexpr std::chrono::seconds kLongOperation{10};

// The title of that announcement.
std::string finishedTitle(link::Operation operation) {
    // The switch has no default: any operation not listed falls through to the generic title after
    // it.
    switch (operation) {
        case link::Operation::Update:
            return common::translate("MainDialog", "Tobrine: Update finished");
        case link::Operation::Verify:
            return common::translate("MainDialog", "Tobrine: Verify finished");
        case link::Operation::GetData:
            return common::translate("MainDialog", "Tobrine: Get Data finished");
        case link::Operation::EraseAll:
            return common::translate("MainDialog", "Tobrine: Erase finished");
        case link::Operation::FirmwareUpdate:
            return common::translate("MainDialog", "Tobrine: Firmware update finished");
    }
    return common::translate("MainDialog", "Tobrine: Operation finished");
}

// The file's extension without the dot, in lower case.
std::string extensionOf(const std::filesystem::path& file) {
    // A path such as "Data.KTV" gives ".ktv" here and "ktv" after the erase; a path with no
    // extension stays empty and nothing is erased.
    std::string extension = common::asciiLowered(file.extension().string());
    if (!extension.empty()) extension.erase(0, 1);
    return extension;
}

std::string numbered(StringId id) {
    return common::translatedText(id);
}

// A Yes/No question with the question icon, Yes the default.
common::Question yesNo(std::string text) {
    common::Question q;
    q.text = std::move(text);
    return q;
}

}  // namespace

// The session's status line and worker events, on their way to the view.
class MainDialog::SessionRelay final : public session::SessionObserver {
  public:
    explicit SessionRelay(MainDialog& dialog) : dialog_(dialog) {}
    void statusChanged(std::string_view text) override { dialog_.setStatus(text); }
    // Events are not applied here: the view hands them back to deliverWorkerEvent on the dialog's
    // thread.
    void post(session::SessionEvent event) override {
        dialog_.view_.postWorkerEvent(std::move(event));
    }

  private:
    MainDialog& dialog_;
};

// The project list's changes as the view shows them. Attached only while the list belongs to
// the GUI thread (see project_list.h).
class MainDialog::ListRelay final : public projects::ProjectListObserver {
  public:
    explicit ListRelay(MainDialog& dialog) : dialog_(dialog) {}

    void linesChanged(const std::vector<projects::ListEntry>& entries) override {
        dialog_.view_.setListLines(entries);
        // Shows the number the next project would get, so a list of 3 entries shows 4.
        dialog_.view_.setText(Control::ProjectNumber, std::to_string(entries.size() + 1));
    }
    void usageChanged(const projects::UsageFigures& figures) override {
        dialog_.view_.setUsage(figures);
    }
    void statusChanged(std::string_view text) override { dialog_.setStatus(text); }

  private:
    MainDialog& dialog_;
};

std::string MainDialogEnvironment::programVersionText() {
    // Width 2 pads the major version with a space, so 1, 4, 0 gives " 1.4.0".
    return common::format("%2d.%d.%d", common::kVersionMajor, common::kVersionMinor,
                          common::kVersionPatch);
}

namespace {

MainDialogEnvironment withSettingsApplied(MainDialogEnvironment environment) {
    // The verbose level goes to the worker, and the debug bit decides whether discovery accepts
    // the generic bridge; both are fixed by the settings given at construction.
    environment.worker.verbose = static_cast<int>(environment.settings.verbose);
    environment.discovery.acceptGenericBridge =
        (environment.settings.debug & session::kDebugAcceptEa60) != 0;
    return environment;
}

}  // namespace

MainDialog::MainDialog(MainDialogView& view, common::MessageSink& sink,
                       MainDialogEnvironment environment)
    : view_(view),
      sink_(sink),
      environment_(withSettingsApplied(std::move(environment))),
      recent_(environment_.recentFilesPath),
      sessionRelay_(std::make_unique<SessionRelay>(*this)),
      listRelay_(std::make_unique<ListRelay>(*this)),
      session_(*sessionRelay_, sink, environment_),
      target_(view, sink, recent_, [this] {
          // Evaluated on each call, so the target pane always sees the session's current
          // connection, firmware version and simulation state.
          return TargetPaneDevice{session_.connected(), session_.deviceInfo().firmwareVersion,
                                  session_.simulate()};
      }) {}

MainDialog::~MainDialog() = default;

std::string MainDialog::disconnectedTitle() const {
    std::string title = numbered(StringId::WindowTitle);
    // The " ver" suffix appears only when a version text is known.
    if (!environment_.versionText.empty())
        title += common::translatePattern("MainDialog", " ver %s")
                     .fill(environment_.versionText.c_str());
    return title;
}

std::string MainDialog::connectedTitle() const {
    const link::DeviceInfo& device = session_.deviceInfo();
    // A device with major 2, minor 1 and build 37 gives " (Firmware ver. 2.1-37)" after the
    // version.
    return numbered(StringId::WindowTitle) +
           common::translatePattern("MainDialog", " ver %s (Firmware ver. %d.%d-%d)")
               .fill(environment_.versionText.c_str(), device.majorVersion(), device.minorVersion(),
                     static_cast<int>(device.build));
}

void MainDialog::setStatus(std::string_view status) {
    // Kept so that notifyIfLong can repeat the last status in the desktop announcement.
    status_ = std::string(status);
    view_.setText(Control::Status, status);
}

void MainDialog::initialise() {
    target_.initialise();
    refillPorts();
    // Set once from the list here; once the list observer is attached below, linesChanged keeps it
    // current.
    view_.setText(Control::ProjectNumber, std::to_string(projects().nextProjectNumber()));
    view_.setText(Control::ClearAll, (environment_.settings.debug & session::kDebugConsole)
                                         ? common::translate("MainDialog", "De&bug")
                                         : common::translate("MainDialog", "C&lear All"));
    showDisconnected();
    session_.setListObserver(listRelay_.get());
}

// --- Ports and connection ---------------------------------------------------------------------

void MainDialog::refillPorts() {
    // Cleared before discovery, so a failed discovery never leaves ports from an earlier run.
    ports_.clear();
    view_.setItems(Control::PortList, {});
    const result::Code code = link::discoverPorts(ports_, environment_.discovery);
    if (!result::succeeded(code)) {
        setStatus(common::translatedPattern(StringId::FailedToConnect).fill(code));
        view_.setItems(Control::PortList, {numbered(StringId::NotFound)});
        view_.setSelection(Control::PortList, 0);
        // Discovery may have filled some entries before failing; clearing them again means
        // connect() finds nothing to use, even though the list shows the not-found entry.
        ports_.clear();
        selectedPort_ = 0;
        return;
    }
    // Parallel-port entries are added only with the debug flag, and only after discovery
    // succeeded.
    if (environment_.settings.debug & session::kDebugParallelPorts)
        link::appendParallelPortEntries(ports_);
    showPorts();
}

void MainDialog::showPorts() {
    std::vector<std::string> names;
    for (const link::SSerInfo& port : ports_) names.push_back(port.portName);
    // The placeholder appears only in the view; ports_ stays empty, so selection 0 maps to no
    // port.
    if (names.empty()) names.push_back(numbered(StringId::NotFound));
    view_.setItems(Control::PortList, names);
    // Nothing to connect to keeps Connect disabled.
    view_.setEnabled(Control::ConnectButton, !ports_.empty());
    view_.setSelection(Control::PortList, 0);
    selectedPort_ = 0;
}

void MainDialog::onPortListDropDown() {
    // While connected the list is left alone, so the selection keeps naming the open port.
    if (session_.connected()) return;
    BusyCursor busy(view_);
    refillPorts();
}

void MainDialog::onPortSelected(int index) {
    // Out-of-range indices, such as -1 for no selection, are ignored, and the previous selection
    // stays.
    if (index >= 0 && static_cast<std::size_t>(index) < ports_.size()) selectedPort_ = index;
}

void MainDialog::usePort(const link::SSerInfo& port) {
    if (session_.connected()) return;
    ports_ = {port};
    showPorts();
}

void MainDialog::onConnectButton() {
    BusyCursor busy(view_);
    // Disabled for the attempt, then enabled again if connected (so Disconnect works) or if any
    // port can be chosen.
    view_.setEnabled(Control::ConnectButton, false);
    if (session_.connected())
        disconnect();
    else
        connect();
    view_.setEnabled(Control::ConnectButton, session_.connected() || !ports_.empty());
}

void MainDialog::connect() {
    if (ports_.empty() || static_cast<std::size_t>(selectedPort_) >= ports_.size()) return;
    session::ConnectOutcome outcome =
        session_.connect(ports_[static_cast<std::size_t>(selectedPort_)], environment_.settings);
    // Stored whatever the outcome, including failed attempts.
    connectCode_ = outcome.code;
    // A device in its boot loader gets only the loader state: no title change, no configuration
    // and no read question.
    if (outcome.inLoader) {
        showLoaderState();
        return;
    }
    if (outcome.state == session::ConnectOutcome::State::AwaitingAnswer) {
        const common::Question question{session::compatibilityQuestion(outcome.device),
                                        common::translate("MainDialog", "Warning"),
                                        common::MessageIcon::Stop, true};
        // The user's answer decides the final outcome; after a No, connected() is false and the
        // window stays disconnected.
        outcome = session_.confirmFirmware(sink_.ask(question));
    }
    if (!outcome.connected()) return;
    showConnected();
    // Offered only with a real device; Yes starts Get Data through started() like any other
    // operation.
    if (!simulate() && sink_.ask(yesNo(common::translate("MainDialog", kReadQuestion))))
        started(session_.getData());
}

void MainDialog::showLoaderState() {
    // With the device in its loader, enableProjectControls turns everything off except Firmware
    // Update, so passing true only enables that button.
    enableProjectControls(true);
    view_.setText(Control::ConnectionStatus, numbered(StringId::Connected));
    view_.setText(Control::ConnectButton, numbered(StringId::DisconnectButton));
    view_.setEnabled(Control::PortList, false);
}

void MainDialog::showConnected() {
    view_.setTitle(connectedTitle());
    enableProjectControls(true);
    enableConfiguration(true);
    view_.setText(Control::ConnectionStatus,
                  numbered(simulate() ? StringId::Simulation : StringId::Connected));
    view_.setText(Control::ConnectButton, numbered(StringId::DisconnectButton));
    view_.setEnabled(Control::PortList, false);
}

void MainDialog::showDisconnected() {
    enableProjectControls(false);
    enableConfiguration(false);
    view_.setText(Control::ConnectionStatus, numbered(StringId::Disconnected));
    view_.setText(Control::ConnectButton, numbered(StringId::ConnectButton));
    view_.setEnabled(Control::PortList, true);
    view_.setTitle(disconnectedTitle());
}

void MainDialog::stopRunningOperation() {
    if (!session_.operationRunning()) return;
    // Progress is cleared and time left is refreshed once the session has been told to stop.
    session_.stopOperation();
    view_.setProgress(0);
    showTimeLeft();
}

void MainDialog::disconnect() {
    if (!session_.connected()) return;
    stopRunningOperation();
    session_.disconnect();
    showDisconnected();
}

void MainDialog::onClose() {
    BusyCursor busy(view_);
    stopRunningOperation();
    // Projects are cleared even when no device is connected; disconnect() itself does nothing
    // then.
    session_.clearProjects();
    disconnect();
}

// --- Enable rules -------------------------------------------------------------------------------

void MainDialog::enableProjectControls(bool enable) {
    // Computed before the loader check, so a device in its loader still gets Firmware Update when
    // enable is true and not simulating.
    const bool fwUpdate = enable && !simulate();
    // A device in its boot loader takes a firmware update and nothing else.
    if (session_.inLoader()) enable = false;
    const bool listed = enable && !projects().empty();
    // Simulation pretends a flash the port's device need not have: nothing that reads or
    // writes the device is offered.
    const bool device = enable && !simulate();
    // These four follow enable alone, so they also stay usable in simulation.
    for (const Control c : {Control::Add, Control::Remove, Control::ClearAll, Control::OpenProject})
        view_.setEnabled(c, enable);
    view_.setEnabled(Control::SaveProject, listed);
    // Update and Verify need both a project in the list and a real device; Get Data needs only the
    // device.
    for (const Control c : {Control::Update, Control::Verify})
        view_.setEnabled(c, listed && !simulate());
    view_.setEnabled(Control::GetData, device);
    view_.setEnabled(Control::FwUpdate, fwUpdate);
}

void MainDialog::enableConfiguration(bool enable) {
    // Remembered so that onFileDropped accepts data and configuration files only while Browse
    // could be clicked.
    configurationEnabled_ = enable;
    for (const Control c : {Control::Description, Control::FamilyList}) view_.setEnabled(c, enable);
    view_.setEnabled(Control::InterfaceList, enable && target_.interfaceChoosable());
    view_.setPaneEnabled(enable);
}

// --- Project list -------------------------------------------------------------------------------

void MainDialog::onProjectSelected(std::optional<std::size_t> index) {
    session_.select(index);
}

void MainDialog::onAdd() {
    if (!session_.idleAndConnected()) return;
    BusyCursor busy(view_);
    const auto chosen = target_.request();
    if (!chosen) {
        sink_.error(common::translate("MainDialog", "Internal Error"));
        return;
    }
    const projects::AddProjectRequest& request = *chosen;
    // Checks and questions over a live dialog; the busy state only for the build itself.
    if (!session_.validate(request)) return;
    view_.setText(Control::Add, numbered(StringId::PleaseWait));
    setStatus(numbered(StringId::AddingNewProject));
    // Controls are restored whatever the build's result, but the target pane is reset only when
    // the project was actually added.
    enableProjectControls(false);
    enableConfiguration(false);
    if (session_.add(request).added()) target_.resetAfterAdd();
    view_.setText(Control::Add, numbered(StringId::AddButton));
    setStatus(numbered(StringId::Ready));
    enableProjectControls(true);
    enableConfiguration(true);
}

void MainDialog::onRemove() {
    if (!session_.idleAndConnected()) return;
    BusyCursor busy(view_);
    session_.removeSelected();
    // Re-run so that Save, Update and Verify follow whether the list is now empty.
    enableProjectControls(true);
}

void MainDialog::onClearAll() {
    if (!session_.idleAndConnected()) return;
    BusyCursor busy(view_);
    // In console mode the button is labelled Debug (see initialise) and opens the console instead
    // of clearing.
    if (environment_.settings.debug & session::kDebugConsole) {
        view_.openDebugConsole();
        return;
    }
    session_.clearProjects();
    enableProjectControls(true);
}

bool MainDialog::onOpenProject() {
    if (!session_.idleAndConnected()) return false;
    BusyCursor busy(view_);
    const auto chosen = view_.chooseOpenFile({{},
                                              std::string(projects::kProjectFileFilter),
                                              std::string(projects::kProjectFileExtension),
                                              recent_.projectFolder()});
    // False when the file dialog is cancelled or the file can't be read.
    return chosen && openProject(*chosen);
}

bool MainDialog::onOpenRecentProject(const std::filesystem::path& file) {
    if (!session_.idleAndConnected()) return false;
    BusyCursor busy(view_);
    return openProject(file);
}

bool MainDialog::openProject(const std::filesystem::path& file) {
    const bool read = session_.openProjectFile(file);
    // Only files that were read become recent projects.
    if (read) recent_.projectUsed(file);
    enableProjectControls(true);
    return read;
}

void MainDialog::onRecentProjectsMenu() {
    view_.setRecentProjects(recent_.projects());
}

bool MainDialog::onSaveProject() {
    if (!session_.idleAndConnected()) return false;
    BusyCursor busy(view_);
    if (projects().empty()) {
        session_.saveProjectFile({}, false);  // said before any file dialog opens
        return false;
    }
    const auto chosen = view_.chooseSaveFile({{},
                                              std::string(projects::kProjectFileFilter),
                                              std::string(projects::kProjectFileExtension),
                                              recent_.projectFolder()});
    if (!chosen) return false;
    session::SaveOutcome saved = session_.saveProjectFile(*chosen, false);
    // The first try never overwrites; only after a Yes is the save repeated with overwrite
    // allowed, and No ends with nothing saved.
    if (saved == session::SaveOutcome::NeedsOverwriteAnswer) {
        if (!sink_.ask(common::translate("ProjectFile", projects::kOverwriteQuestion)))
            return false;
        saved = session_.saveProjectFile(*chosen, true);
    }
    if (saved != session::SaveOutcome::Saved) return false;
    // The file becomes recent only when the session reports it saved.
    recent_.projectUsed(*chosen);
    return true;
}

// --- Device operations --------------------------------------------------------------------------

void MainDialog::started(StartOutcome start) {
    switch (start) {
        case StartOutcome::Started:
            // Only a real start stamps the time; notifyIfLong stays silent for operations without
            // one.
            operationStarted_ = environment_.now();
            enableProjectControls(false);
            // The parallel link's operations are slow: the Update button says so meanwhile.
            if (!session_.usbLink()) view_.setText(Control::Update, numbered(StringId::PleaseWait));
            break;
        case StartOutcome::Refused:
            enableProjectControls(true);
            break;
        case StartOutcome::DipSwitchOff:
            // The link can't be used for Update; a whole disconnect leaves no port open behind a
            // window that says "Disconnected".
            disconnect();
            break;
        // Nothing changes: the controls stay as they were before the click.
        case StartOutcome::NotReady:
            break;
    }
}

void MainDialog::onUpdate() {
    // Update and Verify also need at least one project; Get Data and Erase All do not.
    if (!session_.deviceOperationsAllowed() || projects().empty()) return;
    BusyCursor busy(view_);
    started(session_.update());
}

void MainDialog::onVerify() {
    if (!session_.deviceOperationsAllowed() || projects().empty()) return;
    BusyCursor busy(view_);
    started(session_.verify());
}

void MainDialog::onGetData() {
    if (!session_.deviceOperationsAllowed()) return;
    BusyCursor busy(view_);
    started(session_.getData());
}

void MainDialog::onEraseAll() {
    if (!session_.deviceOperationsAllowed()) return;
    BusyCursor busy(view_);
    started(session_.eraseAll());
}

void MainDialog::onFwUpdate() {
    updateFirmware(std::nullopt);
}

void MainDialog::updateFirmware(const std::optional<std::filesystem::path>& dropped) {
    // A firmware update is never offered in simulation.
    if (!session_.idleAndConnected(true) || simulate()) return;
    BusyCursor busy(view_);
    view_.setEnabled(Control::FwUpdate, false);
    // Refreshed first, so the question shows the firmware version the device reports now.
    session_.refreshFirmwareVersion();
    const bool yes = sink_.ask(yesNo(link::firmwareUpdateQuestion(deviceInfo())));
    view_.setEnabled(Control::FwUpdate, true);
    if (!yes) {
        setStatus(numbered(StringId::Ready));
        return;
    }
    const auto chosen =
        dropped ? dropped : view_.chooseOpenFile({{}, kFirmwareFilter, kFirmwareExtension});
    if (!chosen) return;
    started(session_.updateFirmware(*chosen));
}

void MainDialog::onFileDropped(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    auto refuse = [&](const common::TranslatedPattern& text) {
        setStatus(text.fill(name.c_str()));
    };
    auto notNow = [&] {
        refuse(
            common::translatePattern("MainDialog",
                                     "Dropped file not taken now: %s (connect first, or wait until "
                                     "the operation has ended)"));
    };
    // The error_code overload keeps a missing or unreadable path from throwing; it simply counts
    // as not a regular file.
    std::error_code ec;
    const std::string extension = extensionOf(file);
    const bool project = extension == projects::kProjectFileExtension;
    const bool firmware = extension == kFirmwareExtension;
    const bool config = extension == kConfigExtension;
    // A data file is any file with none of the three extensions whose type fileTypeOf recognises.
    const bool data =
        !project && !firmware && !config && convert::fileTypeOf(file) != convert::FileType::Unknown;
    if (!std::filesystem::is_regular_file(file, ec) || !(project || firmware || config || data)) {
        refuse(
            common::translatePattern("MainDialog",
                                     "Dropped file not taken: %s is not a data, project, firmware "
                                     "or configuration file"));
        return;
    }
    if (project) {
        // Unlike the button handlers, which return silently, a drop that can't be taken now always
        // leaves a status line.
        if (!session_.idleAndConnected()) return notNow();
        BusyCursor busy(view_);
        openProject(file);
        return;
    }
    if (firmware) {
        // The same checks as updateFirmware, run first so a refused drop is announced rather than
        // ignored.
        if (!session_.idleAndConnected(true) || simulate()) return notNow();
        updateFirmware(file);
        return;
    }
    // Where Browse can be clicked, a file may be dropped.
    if (!configurationEnabled_) return notNow();
    const PaneDrop dropped = config ? target_.dropConfigFile(file) : target_.dropDataFile(file);
    // Only NoSuchFile gets a status here; the pane deals with the other results itself.
    if (dropped == PaneDrop::NoSuchFile)
        refuse(common::translatePattern(
            "MainDialog", "Dropped file not taken: the chosen target takes no file like %s"));
}

void MainDialog::notifyIfLong(link::Operation operation) {
    // Taking the stamp out clears it, so each start gives at most one announcement.
    const auto started = std::exchange(operationStarted_, std::nullopt);
    // Started at t and ended at t+12s with the window in the background, the operation is
    // announced; ending at exactly t+10s is not.
    if (!started || environment_.now() - *started <= kLongOperation || view_.windowActive()) return;
    view_.notifyFinished(finishedTitle(operation), status_);
}

void MainDialog::deliverWorkerEvent(const DialogEvent& event) {
    const session::Delivery delivery = session_.deliver(event);
    // Events the session doesn't count as current are dropped whole, including any end they carry.
    if (!delivery.current) return;
    if (const auto* status = std::get_if<link::StatusEvent>(&event.what)) {
        setStatus(status->text);
    } else if (const auto* progress = std::get_if<link::ProgressEvent>(&event.what)) {
        view_.setProgress(progress->position);
        showTimeLeft();
    } else if (std::holds_alternative<link::TransferEvent>(event.what)) {
        showTimeLeft();
    } else if (const auto* different = std::get_if<link::DifferenceEvent>(&event.what)) {
        view_.showCompareDifference(different->difference);
    }
    if (!delivery.ended) return;
    notifyIfLong(delivery.ended->operation);
    view_.setText(Control::Update, numbered(StringId::UpdateButton));
    // After a successful firmware update the title shows the new version; configuration comes back
    // only once the device has left its loader.
    if (delivery.ended->operation == link::Operation::FirmwareUpdate && delivery.ended->done) {
        view_.setTitle(connectedTitle());
        if (!session_.inLoader()) enableConfiguration(true);
    }
    view_.setProgress(0);
    showTimeLeft();
    // A repeated operation goes through started() again, which stamps a new start time and keeps
    // the controls disabled; otherwise they come back.
    if (delivery.repeated)
        started(*delivery.repeated);
    else
        enableProjectControls(true);
}

void MainDialog::showTimeLeft() {
    const auto seconds = session_.secondsLeft();
    std::string text = seconds ? session::timeLeftText(*seconds) : std::string();
    // The view is touched only when the text changes.
    if (text == timeLeftShown_) return;
    timeLeftShown_ = std::move(text);
    view_.setTimeLeft(timeLeftShown_);
}

// --- Help and About ------------------------------------------------------------------------------

void MainDialog::onHelp() {
    view_.showHelp();
}

void MainDialog::onAbout() {
    AboutInfo about;
    about.programVersion = environment_.versionText.empty()
                               ? common::translate("MainDialog", "Unknown")
                               : environment_.versionText;
    const link::DeviceInfo& device = deviceInfo();
    // The build is padded to 4 places, and secondVersion splits into its high and low nibbles, so
    // 0x23 shows as "2.3".
    about.firmwareVersion =
        session_.connected()
            ? common::format("%d.%d (Build %4d - %d.%d)", device.majorVersion(),
                             device.minorVersion(), static_cast<int>(device.build),
                             device.secondVersion >> 4, device.secondVersion & 0x0F)
            : common::translate("MainDialog", "Unknown");
    view_.showAbout(about);
}

}  // namespace tobrine::app
