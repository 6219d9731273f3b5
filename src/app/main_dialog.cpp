#include "app/main_dialog.h"

#include <algorithm>

#include "common/format.h"
#include "common/strings.h"
#include "common/version.h"
#include "convert/file_types.h"
#include "projects/add/firmware_support.h"
#include "projects/project_file.h"

namespace tobrine::app {

using common::StringId;
using projects::ControlId;
using session::StartOutcome;

namespace {

constexpr const char* kReadQuestion = "Would you like to read contents of Tobrine Device?";
constexpr const char* kFirmwareFilter = "Firmware Files (*.ktv)|*.ktv|";
constexpr const char* kFirmwareExtension = "ktv";

std::string numbered(StringId id) {
    return std::string(common::text(id));
}

// A Yes/No question with the question icon, Yes the default.
common::Question yesNo(std::string text) {
    common::Question q;
    q.text = std::move(text);
    return q;
}

// Runs a command with the busy cursor.
class Busy {
  public:
    explicit Busy(MainDialogView& view) : view_(view) { view_.setBusy(true); }
    ~Busy() { view_.setBusy(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    MainDialogView& view_;
};

}  // namespace

// The session's status line and worker events, on their way to the view.
class MainDialog::SessionRelay final : public session::SessionObserver {
  public:
    explicit SessionRelay(MainDialogView& view) : view_(view) {}
    void statusChanged(std::string_view text) override { view_.setText(Control::Status, text); }
    void post(session::SessionEvent event) override { view_.postWorkerEvent(std::move(event)); }

  private:
    MainDialogView& view_;
};

// The project list's changes as the view shows them. Attached only while the list belongs to
// the GUI thread (see project_list.h).
class MainDialog::ListRelay final : public projects::ProjectListObserver {
  public:
    explicit ListRelay(MainDialogView& view) : view_(view) {}

    void linesChanged(const std::vector<projects::ListEntry>& entries) override {
        view_.setListLines(entries);
        view_.setText(Control::ProjectNumber, std::to_string(entries.size() + 1));
    }
    void usageChanged(const projects::UsageFigures& figures) override { view_.setUsage(figures); }
    void statusChanged(std::string_view text) override { view_.setText(Control::Status, text); }

  private:
    MainDialogView& view_;
};

std::string MainDialogEnvironment::programVersionText() {
    return common::format("%2d.%d.%d", common::kVersionMajor, common::kVersionMinor,
                          common::kVersionPatch);
}

namespace {

MainDialogEnvironment withSettingsApplied(MainDialogEnvironment environment) {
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
      sessionRelay_(std::make_unique<SessionRelay>(view)),
      listRelay_(std::make_unique<ListRelay>(view)),
      session_(*sessionRelay_, sink, environment_) {}

MainDialog::~MainDialog() = default;

std::string MainDialog::disconnectedTitle() const {
    std::string title = numbered(StringId::WindowTitle);
    if (!environment_.versionText.empty())
        title += common::format(" ver %s", environment_.versionText.c_str());
    return title;
}

std::string MainDialog::connectedTitle() const {
    const link::DeviceInfo& device = session_.deviceInfo();
    return numbered(StringId::WindowTitle) +
           common::format(" ver %s (Firmware ver. %d.%d-%d)", environment_.versionText.c_str(),
                          device.majorVersion(), device.minorVersion(),
                          static_cast<int>(device.build));
}

void MainDialog::setStatus(std::string_view status) {
    view_.setText(Control::Status, status);
}

void MainDialog::initialise() {
    view_.setListHeading(numbered(StringId::ListHeadingInterface));
    view_.setItems(Control::FamilyList, projects::familyItems());
    view_.setSelection(Control::FamilyList, 0);
    familyIndex_ = 0;
    deviceIndex_ = 0;
    fillInterfaces();
    view_.setSelection(Control::InterfaceList, 0);
    buildPane();
    refillPorts();
    view_.setText(Control::ProjectNumber, std::to_string(projects().nextProjectNumber()));
    view_.setText(Control::ClearAll,
                  (environment_.settings.debug & session::kDebugConsole) ? "&Debug" : "Clear &All");
    showDisconnected();
    session_.setListObserver(listRelay_.get());
}

// --- Ports and connection ---------------------------------------------------------------------

void MainDialog::refillPorts() {
    ports_.clear();
    view_.setItems(Control::PortList, {});
    const result::Code code = link::discoverPorts(ports_, environment_.discovery);
    if (!result::succeeded(code)) {
        setStatus(common::format(numbered(StringId::FailedToConnect).c_str(), code));
        view_.setItems(Control::PortList, {numbered(StringId::NotFound)});
        view_.setSelection(Control::PortList, 0);
        ports_.clear();
        selectedPort_ = 0;
        return;
    }
    if (environment_.settings.debug & session::kDebugParallelPorts)
        link::appendParallelPortEntries(ports_);
    showPorts();
}

void MainDialog::showPorts() {
    std::vector<std::string> names;
    for (const link::SSerInfo& port : ports_) names.push_back(port.portName);
    if (names.empty()) names.push_back(numbered(StringId::NotFound));
    view_.setItems(Control::PortList, names);
    // Nothing to connect to keeps Connect disabled.
    view_.setEnabled(Control::ConnectButton, !ports_.empty());
    view_.setSelection(Control::PortList, 0);
    selectedPort_ = 0;
}

void MainDialog::onPortListDropDown() {
    if (session_.connected()) return;
    Busy busy(view_);
    refillPorts();
}

void MainDialog::onPortSelected(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < ports_.size()) selectedPort_ = index;
}

void MainDialog::usePort(const link::SSerInfo& port) {
    if (session_.connected()) return;
    ports_ = {port};
    showPorts();
}

void MainDialog::onConnectButton() {
    Busy busy(view_);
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
    if (outcome.state == session::ConnectOutcome::State::AwaitingAnswer) {
        const common::Question question{session::compatibilityQuestion(outcome.device), "Warning",
                                        common::MessageIcon::Stop, true};
        outcome = session_.confirmFirmware(sink_.ask(question));
    }
    if (!outcome.connected()) return;
    showConnected();
    if (sink_.ask(yesNo(kReadQuestion))) started(session_.getData());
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
    session_.stopOperation();
    view_.setProgress(0);
}

void MainDialog::disconnect() {
    if (!session_.connected()) return;
    stopRunningOperation();
    session_.disconnect();
    showDisconnected();
}

void MainDialog::onClose() {
    Busy busy(view_);
    stopRunningOperation();
    session_.clearProjects();
    disconnect();
}

// --- Enable rules -------------------------------------------------------------------------------

void MainDialog::enableProjectControls(bool enable) {
    const bool listed = enable && !projects().empty();
    for (const Control c :
         {Control::Add, Control::Remove, Control::ClearAll, Control::GetData, Control::OpenProject})
        view_.setEnabled(c, enable);
    for (const Control c : {Control::Update, Control::Verify, Control::SaveProject})
        view_.setEnabled(c, listed);
    view_.setEnabled(Control::FwUpdate, enable && !simulate());
}

void MainDialog::enableConfiguration(bool enable) {
    for (const Control c : {Control::Description, Control::FamilyList, Control::InterfaceList})
        view_.setEnabled(c, enable);
    view_.setPaneEnabled(enable);
}

// --- Family, interface and pane -----------------------------------------------------------------

targets::Family MainDialog::familyCode() const {
    const auto families = targets::familiesInSelectorOrder();
    return static_cast<std::size_t>(familyIndex_) < families.size()
               ? families[static_cast<std::size_t>(familyIndex_)]
               : targets::Family{};
}

void MainDialog::fillInterfaces() {
    const targets::Family family = familyCode();
    if (family == targets::Family::Exar) return;  // neither list nor heading changes
    view_.setItems(Control::InterfaceList, projects::interfaceItems(family));
    view_.setListHeading(projects::listHeading(family));
}

bool MainDialog::firmwareCheck() {
    const auto codes = selectedCodes();
    if (!codes) return false;
    if (projects::checkFirmwareSupport(*codes, deviceInfo().firmwareVersion, simulate(), sink_))
        return true;
    deviceIndex_ = 0;
    view_.setSelection(Control::InterfaceList, 0);
    if (codes->family == targets::Family::FlashEeprom) {
        familyIndex_ = 0;
        view_.setSelection(Control::FamilyList, 0);
    }
    return false;
}

void MainDialog::buildPane() {
    const auto codes = selectedCodes();
    if (!codes) return;
    pane_.create(*codes);
    view_.createPane(pane_.controls());
    view_.setPaneEnabled(session_.connected());
}

void MainDialog::destroyPane() {
    pane_.destroy();
    view_.destroyPane();
}

std::optional<targets::TargetCodes> MainDialog::selectedCodes() const {
    return projects::selectedTargetCodes(familyIndex_, deviceIndex_);
}

bool MainDialog::selectionSupported() const {
    const auto codes = selectedCodes();
    return codes &&
           projects::firmwareSupportsTarget(*codes, deviceInfo().firmwareVersion, simulate());
}

void MainDialog::onFamilySelected(int index) {
    // A toolkit reports -1 while it empties a combo.
    if (index < 0 || static_cast<std::size_t>(index) >= targets::familiesInSelectorOrder().size())
        return;
    Busy busy(view_);
    destroyPane();
    view_.setEnabled(Control::InterfaceList, false);
    familyIndex_ = index;
    deviceIndex_ = 0;
    // A refused family leaves the combos on entry 0 (FLASH: on the first family too); the
    // dialog goes on there only when that choice is supported.
    if (!firmwareCheck() && !selectionSupported()) return;
    fillInterfaces();
    view_.setSelection(Control::InterfaceList, 0);
    deviceIndex_ = 0;
    view_.setEnabled(Control::InterfaceList, session_.connected());
    buildPane();
}

void MainDialog::onInterfaceSelected(int index) {
    if (index < 0) return;
    Busy busy(view_);
    destroyPane();
    const int family = familyIndex_;
    deviceIndex_ = index;
    if (!firmwareCheck()) {
        if (!selectionSupported()) return;
        if (familyIndex_ != family) {
            fillInterfaces();
            view_.setSelection(Control::InterfaceList, 0);
        }
    }
    buildPane();
}

void MainDialog::onDescriptionChanged(std::string_view description) {
    description_ = std::string(description.substr(0, kDescriptionMaxChars));
}

void MainDialog::applyPaneUpdate(const projects::PaneUpdate& update, std::optional<ControlId> typed,
                                 std::string_view typedText) {
    auto push = [&](ControlId id) {
        // The text the user is typing is not written back unless the model changed it.
        if (typed && id == *typed && pane_.text(id) == typedText) return;
        if (auto state = pane_.control(id)) view_.setPaneValue(*state);
    };
    for (const ControlId id : update.itemsChanged) push(id);
    for (const ControlId id : update.valuesChanged)
        if (std::find(update.itemsChanged.begin(), update.itemsChanged.end(), id) ==
            update.itemsChanged.end())
            push(id);
    for (const ControlId id : update.visibilityChanged) view_.setPaneVisible(id, pane_.visible(id));
}

void MainDialog::onPaneTextChanged(ControlId id, std::string_view value) {
    applyPaneUpdate(pane_.setText(id, value), id, value);
}

void MainDialog::onPaneIndexChanged(ControlId id, int index) {
    const auto update = pane_.setIndex(id, index);
    applyPaneUpdate(update, std::nullopt, {});
    // A refused index leaves the view on the model's choice.
    if (update.empty() && pane_.has(id) && pane_.index(id) != index)
        if (auto state = pane_.control(id)) view_.setPaneValue(*state);
}

void MainDialog::onPaneChecked(ControlId id, bool checked) {
    pane_.setChecked(id, checked);
}

void MainDialog::onBrowseDataFile() {
    if (!pane_.exists()) return;
    const convert::FileDialogSpec spec = convert::dataFileDialog(pane_.codes());
    if (spec.kind == convert::FileDialogSpec::Kind::UnknownFamily) {
        sink_.error(convert::unknownFamilyText());
        return;
    }
    if (spec.kind != convert::FileDialogSpec::Kind::Offer) return;
    const auto chosen =
        view_.chooseOpenFile({{}, std::string(spec.filter), std::string(spec.defaultExtension)});
    if (!chosen) return;
    applyPaneUpdate(pane_.setText(ControlId::DataFile, chosen->string()), std::nullopt, {});
}

void MainDialog::onBrowseConfigFile() {
    if (!pane_.exists() || !pane_.has(ControlId::ConfigFile)) return;
    const convert::FileDialogSpec spec = convert::configFileDialog(pane_.codes());
    const auto chosen =
        view_.chooseOpenFile({{}, std::string(spec.filter), std::string(spec.defaultExtension)});
    if (!chosen) return;
    applyPaneUpdate(pane_.setText(ControlId::ConfigFile, chosen->string()), std::nullopt, {});
}

// --- Project list -------------------------------------------------------------------------------

void MainDialog::onProjectSelected(std::optional<std::size_t> index) {
    session_.select(index);
}

void MainDialog::onAdd() {
    if (!session_.idleAndConnected()) return;
    Busy busy(view_);
    const projects::AddProjectRequest request =
        pane_.request(familyIndex_, deviceIndex_, description_);
    view_.setText(Control::Add, numbered(StringId::PleaseWait));
    setStatus(numbered(StringId::AddingNewProject));
    enableProjectControls(false);
    enableConfiguration(false);
    if (session_.add(request).added()) {
        description_.clear();
        view_.setText(Control::Description, "");
        applyPaneUpdate(pane_.resetAfterAdd(), std::nullopt, {});
    }
    view_.setText(Control::Add, numbered(StringId::AddButton));
    setStatus(numbered(StringId::Ready));
    enableProjectControls(true);
    enableConfiguration(true);
}

void MainDialog::onRemove() {
    if (!session_.idleAndConnected()) return;
    Busy busy(view_);
    session_.removeSelected();
    enableProjectControls(true);
}

void MainDialog::onClearAll() {
    if (!session_.idleAndConnected()) return;
    Busy busy(view_);
    if (environment_.settings.debug & session::kDebugConsole) {
        view_.openDebugConsole();
        return;
    }
    session_.clearProjects();
    enableProjectControls(true);
}

bool MainDialog::onOpenProject() {
    if (!session_.idleAndConnected()) return false;
    Busy busy(view_);
    const auto chosen = view_.chooseOpenFile({{},
                                              std::string(projects::kProjectFileFilter),
                                              std::string(projects::kProjectFileExtension)});
    if (!chosen) return false;
    const bool read = session_.openProjectFile(*chosen);
    enableProjectControls(true);
    return read;
}

bool MainDialog::onSaveProject() {
    if (!session_.idleAndConnected()) return false;
    Busy busy(view_);
    if (projects().empty()) {
        session_.saveProjectFile({}, false);  // said before any file dialog opens
        return false;
    }
    const auto chosen = view_.chooseSaveFile({{},
                                              std::string(projects::kProjectFileFilter),
                                              std::string(projects::kProjectFileExtension)});
    if (!chosen) return false;
    session::SaveOutcome saved = session_.saveProjectFile(*chosen, false);
    if (saved == session::SaveOutcome::NeedsOverwriteAnswer) {
        if (!sink_.ask(projects::kOverwriteQuestion)) return false;
        saved = session_.saveProjectFile(*chosen, true);
    }
    return saved == session::SaveOutcome::Saved;
}

// --- Device operations --------------------------------------------------------------------------

void MainDialog::started(StartOutcome start) {
    switch (start) {
        case StartOutcome::Started:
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
        case StartOutcome::NotReady:
            break;
    }
}

void MainDialog::onUpdate() {
    if (!session_.idleAndConnected() || projects().empty()) return;
    Busy busy(view_);
    started(session_.update());
}

void MainDialog::onVerify() {
    if (!session_.idleAndConnected() || projects().empty()) return;
    Busy busy(view_);
    started(session_.verify());
}

void MainDialog::onGetData() {
    if (!session_.idleAndConnected()) return;
    Busy busy(view_);
    started(session_.getData());
}

void MainDialog::onEraseAll() {
    if (!session_.idleAndConnected()) return;
    Busy busy(view_);
    started(session_.eraseAll());
}

void MainDialog::onFwUpdate() {
    if (!session_.idleAndConnected() || simulate()) return;
    Busy busy(view_);
    view_.setEnabled(Control::FwUpdate, false);
    session_.refreshFirmwareVersion();
    const bool yes = sink_.ask(yesNo(link::firmwareUpdateQuestion(deviceInfo())));
    view_.setEnabled(Control::FwUpdate, true);
    if (!yes) {
        setStatus(numbered(StringId::Ready));
        return;
    }
    const auto chosen = view_.chooseOpenFile({{}, kFirmwareFilter, kFirmwareExtension});
    if (!chosen) return;
    started(session_.updateFirmware(*chosen));
}

void MainDialog::deliverWorkerEvent(const DialogEvent& event) {
    const session::Delivery delivery = session_.deliver(event);
    if (!delivery.current) return;
    if (const auto* status = std::get_if<link::StatusEvent>(&event.what)) {
        setStatus(status->text);
    } else if (const auto* progress = std::get_if<link::ProgressEvent>(&event.what)) {
        view_.setProgress(progress->position);
    }
    if (!delivery.ended) return;
    view_.setText(Control::Update, numbered(StringId::UpdateButton));
    if (delivery.ended->operation == link::Operation::FirmwareUpdate && delivery.ended->done)
        view_.setTitle(connectedTitle());
    view_.setProgress(0);
    if (delivery.repeated)
        started(*delivery.repeated);
    else
        enableProjectControls(true);
}

// --- Help and About ------------------------------------------------------------------------------

void MainDialog::onHelp() {
    view_.showHelp();
}

void MainDialog::onAbout() {
    AboutInfo about;
    about.programVersion =
        environment_.versionText.empty() ? std::string("Unknown") : environment_.versionText;
    const link::DeviceInfo& device = deviceInfo();
    about.firmwareVersion =
        session_.connected()
            ? common::format("%d.%d (Build %4d - %d.%d)", device.majorVersion(),
                             device.minorVersion(), static_cast<int>(device.build),
                             device.secondVersion >> 4, device.secondVersion & 0x0F)
            : std::string("Unknown");
    view_.showAbout(about);
}

}  // namespace tobrine::app
