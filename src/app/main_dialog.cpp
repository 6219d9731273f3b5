#include "app/main_dialog.h"

#include <algorithm>

#include "app/stopped_status.h"
#include "common/format.h"
#include "common/strings.h"
#include "common/version.h"
#include "common/windows1252.h"
#include "convert/file_types.h"
#include "projects/add/firmware_support.h"
#include "projects/project_file.h"
#include "targets/target_codes.h"

namespace tobrine::app {

using common::StringId;
using projects::ControlId;

namespace {

constexpr std::uint8_t kExpectedFirmware = 0x36;  // 3.6
constexpr int kMaxUpdateRepeats = 5;

constexpr const char* kReadQuestion = "Would you like to read contents of Tobrine Device?";
constexpr const char* kCompatibilityQuestion =
    "Marrowpine Update application may not be compatible with current firmware version "
    "(%d.%d.x)!\nPlease update the firmware to version %d.%d.x\n\nIf you want to continue, press "
    "YES. Otherwise, NO - for exit.";
constexpr const char* kDipSwitchWarning =
    "WARNING: DIP Switch number 4 is set incorrectly.\nYou can' update project with this "
    "setting!\n\nPlease verify DIP Switch setting and restart application!";
constexpr const char* kUpdateFailed = "Failed to update flash!";
constexpr const char* kDoesNotFit = "Project %d does not fit into the flash!";
constexpr const char* kFirmwareUpdated = "Updated to firmware version %d.%d (Build %4d)!";
constexpr const char* kFirmwareFailed = "Failed to update firmware!";
constexpr const char* kFirmwareFilter = "Firmware Files (*.ktv)|*.ktv|";
constexpr const char* kFirmwareExtension = "ktv";
constexpr const char* kNoLink =
    "The port %s is served by the parallel-port link, which this build does not have.";

std::string numbered(StringId id) {
    return std::string(common::text(id));
}

std::string textWithCode(StringId id, result::Code code) {
    return common::format(numbered(id).c_str(), code);
}

// A Yes/No question with the question icon, Yes the default.
common::Question yesNo(std::string text) {
    common::Question q;
    q.text = std::move(text);
    return q;
}

// The start values of the device information: firmware and second version unknown.
link::DeviceInfo unknownDevice() {
    link::DeviceInfo info;
    info.firmwareVersion = 0xFF;
    info.build = 0;
    info.secondVersion = 0xFF;
    return info;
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

// The worker's side of one connection: every event and message becomes a DialogEvent for the
// view to carry to the GUI thread. Runs on the worker thread; touches nothing else.
class MainDialog::WorkerRelay final : public link::WorkerEvents, public common::MessageSink {
  public:
    WorkerRelay(MainDialogView& view, std::uint64_t connection)
        : view_(view), connection_(connection) {}

    void statusChanged(const std::string& text) override { post(link::StatusEvent{text}); }
    void progressChanged(int position) override { post(link::ProgressEvent{position}); }
    void operationFinished(const link::OperationOutcome& outcome) override {
        post(link::FinishedEvent{outcome});
    }
    void transferProgressed(const link::TransferProgress& progress) override {
        post(link::TransferEvent{progress});
    }
    void compareFailed(const link::CompareDifference& difference) override {
        post(link::DifferenceEvent{difference});
    }
    void show(const common::Message& message) override { post(message); }
    // The worker never asks; a question from there could not wait for the GUI thread.
    bool ask(std::string_view text, std::string_view title) override {
        post(common::Message{common::MessageKind::Warning, std::string(text), std::string(title)});
        return false;
    }

  private:
    template <typename T>
    void post(T what) {
        view_.postWorkerEvent(DialogEvent{connection_, std::move(what)});
    }

    MainDialogView& view_;
    const std::uint64_t connection_;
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

MainDialog::MainDialog(MainDialogView& view, common::MessageSink& sink,
                       MainDialogEnvironment environment)
    : view_(view),
      sink_(sink),
      environment_(std::move(environment)),
      deviceInfo_(unknownDevice()),
      listRelay_(std::make_unique<ListRelay>(view)) {
    if (!environment_.linkFactory) environment_.linkFactory = link::makeDefaultLinkSession;
    environment_.worker.verbose = static_cast<int>(environment_.settings.verbose);
    environment_.discovery.acceptGenericBridge =
        (environment_.settings.debug & kDebugAcceptEa60) != 0;
    list_.setVerbose(static_cast<int>(environment_.settings.verbose));
}

MainDialog::~MainDialog() {
    if (session_) session_->close();
}

bool MainDialog::simulate() const {
    return (environment_.settings.simulate & kSimulateBit) != 0;
}

std::string MainDialog::disconnectedTitle() const {
    std::string title = numbered(StringId::WindowTitle);
    if (!environment_.versionText.empty())
        title += common::format(" ver %s", environment_.versionText.c_str());
    return title;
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
    view_.setText(Control::ProjectNumber, std::to_string(list_.nextProjectNumber()));
    updateRepeats_ = 0;
    view_.setText(Control::ClearAll,
                  (environment_.settings.debug & kDebugConsole) ? "De&bug" : "C&lear All");
    showDisconnected();
    view_.setTitle(disconnectedTitle());
    list_.setObserver(listRelay_.get());
    list_.refreshObserver();
}

// --- Ports and connection ---------------------------------------------------------------------

void MainDialog::refillPorts() {
    ports_.clear();
    view_.setItems(Control::PortList, {});
    const result::Code code = link::discoverPorts(ports_, environment_.discovery);
    if (!result::succeeded(code)) {
        setStatus(textWithCode(StringId::FailedToConnect, code));
        view_.setItems(Control::PortList, {numbered(StringId::NotFound)});
        view_.setSelection(Control::PortList, 0);
        ports_.clear();
        selectedPort_ = 0;
        return;
    }
    if (environment_.settings.debug & kDebugParallelPorts) link::appendParallelPortEntries(ports_);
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
    if (state_ == ConnectionState::Connected) return;
    Busy busy(view_);
    refillPorts();
}

void MainDialog::onPortSelected(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < ports_.size()) selectedPort_ = index;
}

void MainDialog::usePort(const link::SSerInfo& port) {
    if (state_ == ConnectionState::Connected) return;
    ports_ = {port};
    showPorts();
}

void MainDialog::onConnectButton() {
    Busy busy(view_);
    view_.setEnabled(Control::ConnectButton, false);
    if (state_ == ConnectionState::Disconnected)
        connect();
    else
        disconnect();
    view_.setEnabled(Control::ConnectButton,
                     state_ == ConnectionState::Connected || !ports_.empty());
}

void MainDialog::closeSession() {
    if (session_) session_->close();
    session_.reset();
    relay_.reset();
    connection_ = 0;
}

void MainDialog::connect() {
    if (ports_.empty() || static_cast<std::size_t>(selectedPort_) >= ports_.size()) return;
    const link::SSerInfo& port = ports_[static_cast<std::size_t>(selectedPort_)];
    connection_ = ++connectionsMade_;
    relay_ = std::make_unique<WorkerRelay>(view_, connection_);
    const link::SessionContext context{list_, *relay_, *relay_, environment_.worker,
                                       environment_.timeouts};
    session_ = environment_.linkFactory(port, context);
    connectCode_ = result::kSuccess;
    if (!session_) {
        connectCode_ = result::kParallelIdentifyFailed;
        setStatus(textWithCode(StringId::FailedToConnect, result::kParallelIdentifyFailed));
        sink_.error(common::format(kNoLink, port.portName.c_str()));
        closeSession();
        return;
    }
    result::Code code = session_->open(port, environment_.settings.baud);
    if (!result::succeeded(code)) {
        connectCode_ = code;
        setStatus(textWithCode(StringId::FailedToConnect, code));
        if (const std::string why = session_->openError(); !why.empty()) sink_.error(why);
        closeSession();
        return;
    }
    if (simulate()) {
        setStatus(numbered(StringId::SimulationModeStatus));
        deviceInfo_ = unknownDevice();
        // The largest flash a device carries, so projects can be added, saved and opened.
        deviceInfo_.flashSizeMinusOne = static_cast<std::uint32_t>(projects::kLargestFlashSize - 1);
    } else {
        code = session_->identify();
        if (!result::succeeded(code)) {
            connectCode_ = code;
            setStatus(textWithCode(StringId::FailedToConnect, code));
            closeSession();
            return;
        }
        deviceInfo_ = session_->deviceInfo();
    }
    if (deviceInfo_.inLoader) {
        showLoaderState();
        return;
    }
    if (environment_.confirmFirmwareOnConnect && deviceInfo_.firmwareVersion != kExpectedFirmware) {
        const common::Question question{
            common::format(kCompatibilityQuestion, deviceInfo_.majorVersion(),
                           deviceInfo_.minorVersion(), kExpectedFirmware >> 4,
                           kExpectedFirmware & 0x0F),
            "Warning", common::MessageIcon::Stop, true};
        if (!sink_.ask(question)) {
            closeSession();
            return;
        }
    }

    state_ = ConnectionState::Connected;
    view_.setTitle(connectedTitle());
    list_.setGeometry(
        {deviceInfo_.firmwareVersion, deviceInfo_.flashSizeMinusOne, deviceInfo_.sectorMask});
    enableProjectControls(true);
    enableConfiguration(true);
    view_.setText(Control::ConnectionStatus,
                  numbered(simulate() ? StringId::Simulation : StringId::Connected));
    view_.setText(Control::ConnectButton, numbered(StringId::DisconnectButton));
    view_.setEnabled(Control::PortList, false);
    setStatus(numbered(StringId::Ready));

    if (environment_.askToReadOnConnect && !simulate() && sink_.ask(yesNo(kReadQuestion))) {
        list_.clear();
        start(link::Operation::GetData);
    }
}

void MainDialog::showLoaderState() {
    // Connected, but the device can do nothing but take new firmware: FW Update alone is on.
    state_ = ConnectionState::Connected;
    enableProjectControls(true);
    view_.setText(Control::ConnectionStatus, numbered(StringId::Connected));
    view_.setText(Control::ConnectButton, numbered(StringId::DisconnectButton));
    view_.setEnabled(Control::PortList, false);
    setStatus(link::kDeviceInLoader);
    sink_.warning(link::kDeviceInLoader);
}

void MainDialog::leaveLoaderState() {
    // The new firmware answers Get device information: the device is whole again.
    const result::Code code = session_->identify();
    if (!result::succeeded(code) || session_->deviceInfo().inLoader) {
        setStatus(textWithCode(StringId::FailedToConnect,
                               result::succeeded(code) ? result::kDeviceInfoNoReply : code));
        return;
    }
    deviceInfo_ = session_->deviceInfo();
    enableConfiguration(true);
}

std::string MainDialog::connectedTitle() const {
    return numbered(StringId::WindowTitle) +
           common::format(" ver %s (Firmware ver. %d.%d-%d)", environment_.versionText.c_str(),
                          deviceInfo_.majorVersion(), deviceInfo_.minorVersion(),
                          static_cast<int>(deviceInfo_.build));
}

void MainDialog::showDisconnected() {
    enableProjectControls(false);
    enableConfiguration(false);
    view_.setText(Control::ConnectionStatus, numbered(StringId::Disconnected));
    view_.setText(Control::ConnectButton, numbered(StringId::ConnectButton));
    view_.setEnabled(Control::PortList, true);
    state_ = ConnectionState::Disconnected;
    view_.setTitle(disconnectedTitle());
}

void MainDialog::stopRunningOperation() {
    if (!running_ || !session_) return;
    // The worker ends after its current step; only then is the list the GUI thread's again.
    session_->stopWorker();
    setStatus(stoppedStatus(*running_, lastTransfer_, static_cast<int>(list_.records().size())));
    running_.reset();
    list_.abandonReadBack();
    list_.releaseImages();
    list_.setObserver(listRelay_.get());
    list_.refreshObserver();
    view_.setProgress(0);
}

void MainDialog::disconnect() {
    if (state_ != ConnectionState::Connected) return;
    stopRunningOperation();
    if (!simulate() && session_) session_->shutdown();
    showDisconnected();
    closeSession();
}

void MainDialog::onClose() {
    Busy busy(view_);
    stopRunningOperation();
    list_.clear();
    disconnect();
}

// --- Enable rules -------------------------------------------------------------------------------

void MainDialog::enableProjectControls(bool enable) {
    const bool fwUpdate = enable && !simulate();
    // A device in its boot loader takes a firmware update and nothing else.
    if (deviceInfo_.inLoader) enable = false;
    const bool listed = enable && !list_.empty();
    // Simulation pretends a flash the port's device need not have: nothing that reads or
    // writes the device is offered.
    const bool device = enable && !simulate();
    for (const Control c : {Control::Add, Control::Remove, Control::ClearAll, Control::OpenProject})
        view_.setEnabled(c, enable);
    view_.setEnabled(Control::SaveProject, listed);
    for (const Control c : {Control::Update, Control::Verify})
        view_.setEnabled(c, listed && !simulate());
    view_.setEnabled(Control::GetData, device);
    view_.setEnabled(Control::FwUpdate, fwUpdate);
}

bool MainDialog::deviceOperationsAllowed() const {
    return idleAndConnected() && !simulate();
}

void MainDialog::enableConfiguration(bool enable) {
    for (const Control c : {Control::Description, Control::FamilyList}) view_.setEnabled(c, enable);
    view_.setEnabled(Control::InterfaceList, enable && interfaceChoosable());
    view_.setPaneEnabled(enable);
}

bool MainDialog::interfaceChoosable() const {
    // EXAR keeps the previous family's list, whose entries would rebuild the pane and drop
    // what was typed into it: the list stays shut while EXAR is chosen.
    return familyCode() != targets::Family::Exar;
}

bool MainDialog::idleAndConnected(bool inLoaderToo) const {
    return state_ == ConnectionState::Connected && !running_ && session_ &&
           (inLoaderToo || !deviceInfo_.inLoader);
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
    if (projects::checkFirmwareSupport(*codes, deviceInfo_.firmwareVersion, simulate(), sink_))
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
    view_.setPaneEnabled(state_ == ConnectionState::Connected);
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
           projects::firmwareSupportsTarget(*codes, deviceInfo_.firmwareVersion, simulate());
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
    view_.setEnabled(Control::InterfaceList,
                     state_ == ConnectionState::Connected && interfaceChoosable());
    buildPane();
}

void MainDialog::onInterfaceSelected(int index) {
    if (index < 0 || !interfaceChoosable()) return;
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
    // The limit counts characters: each is one stored byte.
    description_ =
        common::firstCharacters(description, static_cast<std::size_t>(kDescriptionMaxChars));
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
    if (running_) return;
    list_.select(index);
}

void MainDialog::onAdd() {
    if (!idleAndConnected()) return;
    Busy busy(view_);
    projects::AddProjectEnvironment environment;
    environment.simulate = simulate();
    environment.debug = environment_.settings.debug;
    environment.verbose = environment_.settings.verbose;
    environment.settingsPath = environment_.settingsPath;
    const projects::AddProjectRequest request =
        pane_.request(familyIndex_, deviceIndex_, description_);
    const projects::AddProjectContext context{list_.nextProjectNumber(), list_.usedBytes(),
                                              list_.geometry()};
    // Checks and questions over a live dialog; the busy state only for the build itself.
    if (!projects::validateProject(request, context, environment, sink_).added()) return;

    view_.setText(Control::Add, numbered(StringId::PleaseWait));
    setStatus(numbered(StringId::AddingNewProject));
    enableProjectControls(false);
    enableConfiguration(false);
    projects::AddProjectResult result =
        projects::buildValidatedProject(request, context, environment, sink_);
    if (result.added()) {
        list_.appendAdded(std::move(*result.record));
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
    if (!idleAndConnected()) return;
    Busy busy(view_);
    list_.removeSelected(sink_);
    enableProjectControls(true);
}

void MainDialog::onClearAll() {
    if (!idleAndConnected()) return;
    Busy busy(view_);
    if (environment_.settings.debug & kDebugConsole) {
        view_.openDebugConsole();
        return;
    }
    list_.clear();
    enableProjectControls(true);
}

bool MainDialog::onOpenProject() {
    if (!idleAndConnected()) return false;
    Busy busy(view_);
    const auto chosen = view_.chooseOpenFile({{},
                                              std::string(projects::kProjectFileFilter),
                                              std::string(projects::kProjectFileExtension)});
    if (!chosen) return false;
    const bool read = projects::openProjectFile(*chosen, list_, sink_);
    enableProjectControls(true);
    return read;
}

bool MainDialog::onSaveProject() {
    if (!idleAndConnected()) return false;
    Busy busy(view_);
    if (list_.empty()) {
        // Said before any file dialog opens.
        projects::saveProjectFile({}, list_, sink_);
        return false;
    }
    const auto chosen = view_.chooseSaveFile({{},
                                              std::string(projects::kProjectFileFilter),
                                              std::string(projects::kProjectFileExtension)});
    if (!chosen) return false;
    return projects::saveProjectFile(*chosen, list_, sink_) == projects::SaveResult::Saved;
}

// --- Device operations --------------------------------------------------------------------------

bool MainDialog::start(link::Operation operation) {
    enableProjectControls(false);
    // The worker owns the list until the operation ends.
    list_.setObserver(nullptr);
    running_ = operation;
    lastTransfer_ = {};
    const bool started = operation == link::Operation::FirmwareUpdate
                             ? session_->startFirmwareUpdate(firmwareJob_)
                             : session_->start(operation);
    if (!started) {
        running_.reset();
        list_.setObserver(listRelay_.get());
        enableProjectControls(true);
        sink_.error("The device is busy with another operation.");
    } else if (!session_->usbLink()) {
        // The parallel link's operations are slow: the Update button says so while they run.
        view_.setText(Control::Update, numbered(StringId::PleaseWait));
    }
    return started;
}

bool MainDialog::layOutForUpdate() {
    // Every project must end inside the flash before anything is erased: a project past the
    // end would be written over the start of the area on a real flash.
    std::uint64_t offset = 0;
    const std::uint32_t mask = list_.geometry().sectorMask;
    for (const projects::ProjectRecord& record : list_.records()) {
        offset += std::uint64_t{projects::roundedSize(record.size, mask)} + 1;
        if (offset - 1 > list_.geometry().flashSizeMinusOne) {
            sink_.error(common::format(kDoesNotFit, static_cast<int>(record.number)));
            return false;
        }
    }
    if (!list_.layOut(sink_)) {
        sink_.error(kUpdateFailed);
        return false;
    }
    return true;
}

void MainDialog::startUpdate() {
    if (!session_->usbLink() && !session_->dipSwitchAllowsUpdate()) {
        sink_.show({common::MessageKind::Information,
                    kDipSwitchWarning,
                    {},
                    common::MessageIcon::Information});
        // The link can't be used for Update; a whole disconnect leaves no port open behind a
        // window that says "Disconnected".
        disconnect();
        return;
    }
    if (!layOutForUpdate()) {
        updateRepeats_ = 0;
        enableProjectControls(true);
        return;
    }
    if (!start(link::Operation::Update)) list_.releaseImages();
}

void MainDialog::onUpdate() {
    if (!deviceOperationsAllowed() || list_.empty()) return;
    Busy busy(view_);
    updateRepeats_ = 0;
    startUpdate();
}

void MainDialog::onVerify() {
    if (!deviceOperationsAllowed() || list_.empty()) return;
    Busy busy(view_);
    if (!list_.layOut(sink_)) {
        sink_.error(kUpdateFailed);
        return;
    }
    if (!start(link::Operation::Verify)) list_.releaseImages();
}

void MainDialog::onGetData() {
    if (!deviceOperationsAllowed()) return;
    Busy busy(view_);
    list_.clear();
    start(link::Operation::GetData);
}

void MainDialog::onEraseAll() {
    if (!deviceOperationsAllowed()) return;
    Busy busy(view_);
    start(link::Operation::EraseAll);
}

void MainDialog::onFwUpdate() {
    if (!idleAndConnected(true) || simulate()) return;
    Busy busy(view_);
    view_.setEnabled(Control::FwUpdate, false);
    if (!session_->usbLink()) {
        setStatus(numbered(StringId::ReadingFirmwareVersion));
        session_->readFirmwareVersion();
        deviceInfo_.firmwareVersion = session_->deviceInfo().firmwareVersion;
    }
    const bool yes = sink_.ask(yesNo(link::firmwareUpdateQuestion(deviceInfo_)));
    view_.setEnabled(Control::FwUpdate, true);
    if (!yes) {
        setStatus(numbered(StringId::Ready));
        return;
    }
    const auto chosen = view_.chooseOpenFile({{}, kFirmwareFilter, kFirmwareExtension});
    if (!chosen) return;
    auto job = link::checkFirmwareFile(*chosen, deviceInfo_, sink_);
    if (!job) return;
    firmwareJob_ = std::move(*job);
    start(link::Operation::FirmwareUpdate);
}

void MainDialog::deliverWorkerEvent(const DialogEvent& event) {
    if (event.connection == 0 || event.connection != connection_) return;  // a closed link's
    if (const auto* status = std::get_if<link::StatusEvent>(&event.what)) {
        setStatus(status->text);
    } else if (const auto* progress = std::get_if<link::ProgressEvent>(&event.what)) {
        view_.setProgress(progress->position);
    } else if (const auto* message = std::get_if<common::Message>(&event.what)) {
        sink_.show(*message);
    } else if (const auto* finished = std::get_if<link::FinishedEvent>(&event.what)) {
        if (running_) operationEnded(finished->outcome);
    } else if (const auto* transfer = std::get_if<link::TransferEvent>(&event.what)) {
        lastTransfer_ = transfer->progress;
        view_.showTransfer(transfer->progress);
    } else if (const auto* different = std::get_if<link::DifferenceEvent>(&event.what)) {
        view_.showCompareDifference(different->difference);
    }
}

void MainDialog::operationEnded(const link::OperationOutcome& outcome) {
    running_.reset();
    view_.setText(Control::Update, numbered(StringId::UpdateButton));
    lastOutcome_ = outcome;
    list_.setObserver(listRelay_.get());
    bool restart = false;
    switch (outcome.operation) {
        case link::Operation::Update:
            list_.releaseImages();
            if ((environment_.settings.debug & kDebugRepeatUpdate) &&
                updateRepeats_ < kMaxUpdateRepeats) {
                ++updateRepeats_;
                restart = true;
            } else {
                updateRepeats_ = 0;
            }
            break;
        case link::Operation::Verify:
            list_.releaseImages();
            break;
        case link::Operation::FirmwareUpdate:
            if (outcome.done) {
                if (deviceInfo_.inLoader) leaveLoaderState();
                setStatus(common::format(numbered(StringId::NewFirmwareLoaded).c_str(),
                                         firmwareJob_.title.c_str()));
                deviceInfo_.firmwareVersion = firmwareJob_.version;
                deviceInfo_.build = firmwareJob_.build;
                session_->setFirmwareVersion(firmwareJob_.version, firmwareJob_.build);
                list_.setGeometry({deviceInfo_.firmwareVersion, deviceInfo_.flashSizeMinusOne,
                                   deviceInfo_.sectorMask});
                view_.setTitle(connectedTitle());
                sink_.information(common::format(kFirmwareUpdated, deviceInfo_.majorVersion(),
                                                 deviceInfo_.minorVersion(),
                                                 static_cast<int>(deviceInfo_.build)));
            } else {
                sink_.show(
                    {common::MessageKind::Error, kFirmwareFailed, {}, common::MessageIcon::Stop});
            }
            break;
        case link::Operation::GetData:
        case link::Operation::EraseAll:
            break;
    }
    list_.refreshObserver();
    view_.setProgress(0);
    if (restart)
        startUpdate();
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
    about.firmwareVersion =
        state_ == ConnectionState::Connected
            ? common::format("%d.%d (Build %4d - %d.%d)", deviceInfo_.majorVersion(),
                             deviceInfo_.minorVersion(), static_cast<int>(deviceInfo_.build),
                             deviceInfo_.secondVersion >> 4, deviceInfo_.secondVersion & 0x0F)
            : std::string("Unknown");
    view_.showAbout(about);
}

}  // namespace tobrine::app
