/*
 * Drives one device connection from the owner's thread: connect opens a link through the
 * environment's factory, identifies the device, and either completes or waits for confirmFirmware.
 * Starting an operation hands the project list to the worker by detaching its observer. Worker
 * events come back through WorkerRelay stamped with a connection number, so deliver drops those
 * from an older link. A FinishedEvent goes to finish, which gives the list back, maps a compare
 * difference to a file address and applies new firmware. stopOperation and disconnect end the
 * worker before the list is touched again.
 */
#include "session/device_session.h"

#include <chrono>

#include "common/firmware_version.h"
#include "common/format.h"
#include "common/strings.h"
#include "common/translate.h"
#include "projects/image_address.h"
#include "projects/project_file.h"
#include "session/stopped_status.h"

namespace tobrine::session {

using common::StringId;

namespace {

// With the repeat-update debug flag set, deliver starts up to this many further updates after the
// first one ends.
constexpr int kMaxUpdateRepeats = 5;

constexpr const char* kCompatibilityQuestion = TOBRINE_TRANSLATE_NOOP(
    "DeviceSession",
    "Marrowpine Update application may not be compatible with current firmware version "
    "(%d.%d.x)!\nPlease update the firmware to version %d.%d.x\n\nIf you want to continue, press "
    "YES. Otherwise, NO - for exit.");
constexpr const char* kDipSwitchWarning = TOBRINE_TRANSLATE_NOOP(
    "DeviceSession",
    "WARNING: DIP Switch number 4 is set incorrectly.\nYou can' update project with this "
    "setting!\n\nPlease verify DIP Switch setting and restart application!");
constexpr const char* kUpdateFailed =
    TOBRINE_TRANSLATE_NOOP("DeviceSession", "Failed to update flash!");
constexpr const char* kFirmwareUpdated =
    TOBRINE_TRANSLATE_NOOP("DeviceSession", "Updated to firmware version %d.%d (Build %4d)!");
constexpr const char* kFirmwareFailed =
    TOBRINE_TRANSLATE_NOOP("DeviceSession", "Failed to update firmware!");
constexpr const char* kBusy =
    TOBRINE_TRANSLATE_NOOP("DeviceSession", "The device is busy with another operation.");
constexpr const char* kNoLink = TOBRINE_TRANSLATE_NOOP(
    "DeviceSession",
    "The port %s is served by the parallel-port link, which this build does not have.");

// Fills the translated pattern for id with the result code.
std::string textWithCode(StringId id, result::Code code) {
    return common::translatedPattern(id).fill(code);
}

// The start values of the device information: firmware and second version unknown.
link::DeviceInfo unknownDevice() {
    link::DeviceInfo info;
    info.firmwareVersion = 0xFF;
    info.build = 0;
    info.secondVersion = 0xFF;
    return info;
}

}  // namespace

// The expected firmware byte is shown as its high nibble, then its low nibble, so a byte 0x25
// reads as version 2.5.x.
std::string compatibilityQuestion(const link::DeviceInfo& device) {
    return common::translatePattern("DeviceSession", kCompatibilityQuestion)
        .fill(device.majorVersion(), device.minorVersion(), common::kExpectedFirmwareVersion >> 4,
              common::kExpectedFirmwareVersion & 0x0F);
}

// The worker's side of one connection: every event and message becomes a SessionEvent for the
// observer to carry to the owner's thread. Runs on the worker thread; touches nothing else.
class DeviceSession::WorkerRelay final : public link::WorkerEvents, public common::MessageSink {
  public:
    // connection is the number connect gave this link; every event carries it so deliver can tell
    // a closed link's late events apart.
    WorkerRelay(SessionObserver& observer, std::uint64_t connection)
        : observer_(observer), connection_(connection) {}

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
    // The worker never asks; a question from there could not wait for the owner's thread.
    bool ask(std::string_view text, std::string_view title) override {
        post(common::Message{common::MessageKind::Warning, std::string(text), std::string(title)});
        return false;
    }

  private:
    template <typename T>
    void post(T what) {
        observer_.post(SessionEvent{connection_, std::move(what)});
    }

    SessionObserver& observer_;
    const std::uint64_t connection_;
};

// Without a factory in the environment, the default link factory is used.
DeviceSession::DeviceSession(SessionObserver& observer, common::MessageSink& sink,
                             SessionEnvironment environment)
    : observer_(observer),
      sink_(sink),
      environment_(std::move(environment)),
      settings_(environment_.settings),
      deviceInfo_(unknownDevice()) {
    if (!environment_.linkFactory) environment_.linkFactory = link::makeDefaultLinkSession;
    list_.setVerbose(static_cast<int>(settings_.verbose));
}

// The link is closed explicitly before members are destroyed.
DeviceSession::~DeviceSession() {
    if (link_) link_->close();
}

// While an operation runs, the worker owns the list, so the observer is only stored; finish or
// stopOperation attaches it.
void DeviceSession::setListObserver(projects::ProjectListObserver* observer) {
    listObserver_ = observer;
    if (!running_) list_.setObserver(observer);
}

void DeviceSession::attachListObserver() {
    list_.setObserver(listObserver_);
    list_.refreshObserver();
}

// --- Connection ---------------------------------------------------------------------------------

void DeviceSession::closeLink() {
    if (link_) link_->close();
    link_.reset();
    relay_.reset();
    connection_ = 0;
}

// Sets settings_ and verbosity for this connection. On success the state is Connected, or
// AwaitingAnswer when the firmware differs from the expected version, in which case the link stays
// open and confirmFirmware must follow.
ConnectOutcome DeviceSession::connect(const link::SSerInfo& port, const Settings& settings) {
    ConnectOutcome outcome;
    if (link_) return outcome;  // one connection at a time
    settings_ = settings;
    list_.setVerbose(static_cast<int>(settings_.verbose));
    link::WorkerSettings worker = environment_.worker;
    worker.verbose = static_cast<int>(settings_.verbose);

    const auto fail = [&](result::Code code) {
        outcome.code = code;
        outcome.reason = textWithCode(StringId::FailedToConnect, code);
        setStatus(outcome.reason);
    };
    // Connection numbers start at 1 and are never reused, so 0 can mean no connection.
    connection_ = ++connectionsMade_;
    relay_ = std::make_unique<WorkerRelay>(observer_, connection_);
    const link::SessionContext context{list_, *relay_, *relay_, worker, environment_.timeouts};
    link_ = environment_.linkFactory(port, context);
    // A null link from the factory is reported with the parallel-port identify code and a message
    // naming the port.
    if (!link_) {
        fail(result::kParallelIdentifyFailed);
        sink_.error(common::translatePattern("DeviceSession", kNoLink).fill(port.portName.c_str()));
        closeLink();
        return outcome;
    }
    result::Code code = link_->open(port, settings_.baud);
    if (!result::succeeded(code)) {
        fail(code);
        if (const std::string why = link_->openError(); !why.empty()) sink_.error(why);
        closeLink();
        return outcome;
    }
    // In simulation no device is identified; its information stays unknown apart from the flash
    // size.
    if (simulate()) {
        setStatus(common::translatedText(StringId::SimulationModeStatus));
        deviceInfo_ = unknownDevice();
        // The largest flash a device carries, so projects can be added, saved and opened.
        deviceInfo_.flashSizeMinusOne = static_cast<std::uint32_t>(projects::kLargestFlashSize - 1);
    } else {
        code = link_->identify();
        if (!result::succeeded(code)) {
            fail(code);
            closeLink();
            return outcome;
        }
        deviceInfo_ = link_->deviceInfo();
    }
    outcome.device = deviceInfo_;
    // A device in its loader leaves completeConnection uncalled, so the list's geometry is not set
    // from it.
    if (deviceInfo_.inLoader) {
        // Connected, but the device can do nothing but take new firmware.
        connected_ = true;
        outcome.inLoader = true;
        outcome.state = ConnectOutcome::State::Connected;
        setStatus(common::translate("FirmwareUpdate", link::kDeviceInLoader));
        sink_.warning(common::translate("FirmwareUpdate", link::kDeviceInLoader));
        return outcome;
    }
    outcome.firmwareExpected = deviceInfo_.firmwareVersion == common::kExpectedFirmwareVersion;
    if (!outcome.firmwareExpected) {
        outcome.state = ConnectOutcome::State::AwaitingAnswer;
        return outcome;
    }
    completeConnection();
    outcome.state = ConnectOutcome::State::Connected;
    return outcome;
}

// Answers an AwaitingAnswer connect. With no link, or when already connected, nothing changes and
// only the state is reported. Declining closes the link.
ConnectOutcome DeviceSession::confirmFirmware(bool proceed) {
    ConnectOutcome outcome;
    if (!link_ || connected_) {
        outcome.state = connected_ ? ConnectOutcome::State::Connected : outcome.state;
        return outcome;
    }
    outcome.device = deviceInfo_;
    outcome.firmwareExpected = false;
    if (!proceed) {
        closeLink();
        outcome.state = ConnectOutcome::State::Declined;
        return outcome;
    }
    completeConnection();
    outcome.state = ConnectOutcome::State::Connected;
    return outcome;
}

// The list takes the device's version, flash size and sector mask as its geometry before any
// project is laid out.
void DeviceSession::completeConnection() {
    connected_ = true;
    list_.setGeometry(
        {deviceInfo_.firmwareVersion, deviceInfo_.flashSizeMinusOne, deviceInfo_.sectorMask});
    setStatus(common::translatedText(StringId::Ready));
}

// On failure the status shows the cause and deviceInfo_ keeps its loader information; a reply that
// still says loader counts as no reply.
void DeviceSession::leaveLoader() {
    // The new firmware answers Get device information: the device is whole again.
    const result::Code code = link_->identify();
    if (!result::succeeded(code) || link_->deviceInfo().inLoader) {
        setStatus(textWithCode(StringId::FailedToConnect,
                               result::succeeded(code) ? result::kDeviceInfoNoReply : code));
        return;
    }
    deviceInfo_ = link_->deviceInfo();
}

// Does nothing when idle. The order matters: the worker is stopped before the list is reset and
// its images released, since the worker uses them until then.
void DeviceSession::stopOperation() {
    if (!running_ || !link_) return;
    // The worker ends after its current step; only then is the list the owner's again.
    link_->stopWorker();
    // What the device may now hold, so a partly written device is not taken for a whole one.
    setStatus(stoppedStatus(*running_, lastTransfer_, static_cast<int>(list_.records().size())));
    running_.reset();
    list_.abandonReadBack();
    list_.releaseImages();
    attachListObserver();
}

// The device is told to shut down only on a real, completed connection.
void DeviceSession::disconnect() {
    stopOperation();
    if (connected_ && !simulate() && link_) link_->shutdown();
    connected_ = false;
    closeLink();
}

// --- The project list ---------------------------------------------------------------------------

void DeviceSession::select(std::optional<std::size_t> index) {
    // These list edits are ignored while an operation runs, because the worker owns the list then.
    if (!running_) list_.select(index);
}

void DeviceSession::removeSelected() {
    if (!running_) list_.removeSelected(sink_);
}

void DeviceSession::clearProjects() {
    if (!running_) list_.clear();
}

bool DeviceSession::openProjectFile(const std::filesystem::path& path) {
    return !running_ && projects::openProjectFile(path, list_, sink_);
}

SaveOutcome DeviceSession::saveProjectFile(const std::filesystem::path& path,
                                           bool replaceExisting) {
    if (running_) return SaveOutcome::Failed;
    if (list_.empty()) {
        // Called only for the message it gives about an empty list.
        projects::saveProjectFile(path, list_, sink_);  // says why
        return SaveOutcome::Failed;
    }
    std::error_code ec;
    // When the existence check itself fails, the file is treated as absent and written.
    if (!replaceExisting && std::filesystem::exists(path, ec))
        return SaveOutcome::NeedsOverwriteAnswer;
    // Overwriting without asking happens only when replaceExisting is true.
    return projects::writeProjectFile(path, list_, sink_) ? SaveOutcome::Saved
                                                          : SaveOutcome::Failed;
}

projects::AddProjectEnvironment DeviceSession::addEnvironment() const {
    projects::AddProjectEnvironment environment;
    environment.simulate = simulate();
    environment.debug = settings_.debug;
    environment.verbose = settings_.verbose;
    environment.settingsPath = environment_.settingsPath;
    return environment;
}

// Runs the same checks as add against the current list's next number, used bytes and geometry, but
// adds nothing.
bool DeviceSession::validate(const projects::AddProjectRequest& request) {
    if (!idleAndConnected()) return false;
    const projects::AddProjectContext context{list_.nextProjectNumber(), list_.usedBytes(),
                                              list_.geometry()};
    return projects::validateProject(request, context, addEnvironment(), sink_).added();
}

projects::AddProjectResult DeviceSession::add(const projects::AddProjectRequest& request) {
    if (!idleAndConnected()) return {};
    const projects::AddProjectContext context{list_.nextProjectNumber(), list_.usedBytes(),
                                              list_.geometry()};
    projects::AddProjectResult result =
        projects::buildValidatedProject(request, context, addEnvironment(), sink_);
    // Only a project that passed every check is appended; the result is returned either way so the
    // caller sees why.
    if (result.added()) list_.appendAdded(std::move(*result.record));
    return result;
}

// --- Operations ---------------------------------------------------------------------------------

StartOutcome DeviceSession::start(link::Operation operation) {
    // The worker owns the list until the operation ends.
    list_.setObserver(nullptr);
    // difference_ and lastTransfer_ are cleared so nothing from an earlier operation reaches
    // finish or the time estimate. When the link refuses, the observer is reattached and running_
    // cleared, leaving the list the owner's again.
    running_ = operation;
    difference_.reset();
    lastTransfer_ = {};
    timeLeft_.restart();
    const bool started = operation == link::Operation::FirmwareUpdate
                             ? link_->startFirmwareUpdate(firmwareJob_)
                             : link_->start(operation);
    if (started) return StartOutcome::Started;
    running_.reset();
    list_.setObserver(listObserver_);
    sink_.error(common::translate("DeviceSession", kBusy));
    return StartOutcome::Refused;
}

bool DeviceSession::layOutForUpdate() {
    // Every project must end inside the flash before anything is erased: a project past the
    // end would be written over the start of the area on a real flash.
    const projects::AreaGeometry& geometry = list_.geometry();
    if (const auto beyond = projects::firstProjectBeyond(list_.records(), geometry.sectorMask,
                                                         geometry.flashSizeMinusOne)) {
        sink_.error(projects::doesNotFitText(*beyond));
        return false;
    }
    if (!list_.layOut(sink_)) {
        sink_.error(common::translate("DeviceSession", kUpdateFailed));
        return false;
    }
    return true;
}

StartOutcome DeviceSession::startUpdate() {
    // The DIP switch is consulted only on a non-USB link.
    if (!link_->usbLink() && !link_->dipSwitchAllowsUpdate()) {
        sink_.show({common::MessageKind::Information,
                    common::translate("DeviceSession", kDipSwitchWarning),
                    {},
                    common::MessageIcon::Information});
        return StartOutcome::DipSwitchOff;
    }
    if (!layOutForUpdate()) {
        // A failed layout also ends any repeat series started under the debug flag.
        updateRepeats_ = 0;
        return StartOutcome::Refused;
    }
    const StartOutcome started = start(link::Operation::Update);
    // Layout loaded the images; when the start is refused they are released here, since finish
    // will not run.
    if (started != StartOutcome::Started) list_.releaseImages();
    return started;
}

// Starts a fresh series: the repeat count is reset here, whereas the repeat path in deliver calls
// startUpdate directly and keeps counting.
StartOutcome DeviceSession::update() {
    if (!deviceOperationsAllowed() || list_.empty()) return StartOutcome::NotReady;
    updateRepeats_ = 0;
    return startUpdate();
}

StartOutcome DeviceSession::verify() {
    if (!deviceOperationsAllowed() || list_.empty()) return StartOutcome::NotReady;
    if (!list_.layOut(sink_)) {
        sink_.error(common::translate("DeviceSession", kUpdateFailed));
        return StartOutcome::Refused;
    }
    const StartOutcome started = start(link::Operation::Verify);
    if (started != StartOutcome::Started) list_.releaseImages();
    return started;
}

StartOutcome DeviceSession::getData() {
    if (!deviceOperationsAllowed()) return StartOutcome::NotReady;
    // The list is emptied first, because the data read from the device fills it.
    list_.clear();
    return start(link::Operation::GetData);
}

StartOutcome DeviceSession::eraseAll() {
    if (!deviceOperationsAllowed()) return StartOutcome::NotReady;
    return start(link::Operation::EraseAll);
}

void DeviceSession::refreshFirmwareVersion() {
    // Skipped on a USB link; only the firmware version byte is copied from what the link reads.
    if (!idleAndConnected(true) || link_->usbLink()) return;
    setStatus(common::translatedText(StringId::ReadingFirmwareVersion));
    link_->readFirmwareVersion();
    deviceInfo_.firmwareVersion = link_->deviceInfo().firmwareVersion;
}

StartOutcome DeviceSession::updateFirmware(const std::filesystem::path& path) {
    if (!idleAndConnected(true) || simulate()) return StartOutcome::NotReady;
    auto job = link::checkFirmwareFile(path, deviceInfo_, sink_);
    if (!job) return StartOutcome::Refused;
    // Stored before start, which passes firmwareJob_ to the link and reads it again in finish.
    firmwareJob_ = std::move(*job);
    return start(link::Operation::FirmwareUpdate);
}

// Events from an older or closed connection return an empty Delivery with current false. A
// finished event while nothing runs, such as after stopOperation, is marked current but ends
// nothing.
Delivery DeviceSession::deliver(const SessionEvent& event) {
    Delivery delivery;
    if (event.connection == 0 || event.connection != connection_) return delivery;
    delivery.current = true;
    if (const auto* message = std::get_if<common::Message>(&event.what)) {
        sink_.show(*message);
    } else if (const auto* different = std::get_if<link::DifferenceEvent>(&event.what)) {
        difference_ = different->difference;
    } else if (const auto* transfer = std::get_if<link::TransferEvent>(&event.what)) {
        lastTransfer_ = transfer->progress;
        // The fraction done feeds the estimate: 3000 of 12000 bytes gives 0.25. With no known
        // total nothing is updated here.
        if (lastTransfer_.total > 0)
            timeLeft_.update(
                static_cast<double>(lastTransfer_.done) / static_cast<double>(lastTransfer_.total),
                secondsNow());
    } else if (const auto* progress = std::get_if<link::ProgressEvent>(&event.what)) {
        // Without a known total (Get Data) the step's own bar is all there is to go by.
        if (lastTransfer_.total == 0 && running_)
            timeLeft_.update(progress->position / 100.0, secondsNow());
    } else if (const auto* finished = std::get_if<link::FinishedEvent>(&event.what)) {
        if (!running_) return delivery;
        delivery.ended = finish(finished->outcome);
        // The repeat happens only after finish has run, so the new update starts on a list already
        // given back.
        if (finished->outcome.operation == link::Operation::Update &&
            (settings_.debug & kDebugRepeatUpdate) && updateRepeats_ < kMaxUpdateRepeats) {
            ++updateRepeats_;
            delivery.repeated = startUpdate();
        } else if (finished->outcome.operation == link::Operation::Update) {
            updateRepeats_ = 0;
        }
    }
    return delivery;
}

double DeviceSession::secondsNow() const {
    // Uses the environment's clock, so the time-left estimate follows whatever clock the
    // environment supplies.
    return std::chrono::duration<double>(environment_.now().time_since_epoch()).count();
}

// running_ is cleared and the observer reattached first, so the rest of finish works on the
// owner's list.
OperationOutcome DeviceSession::finish(const link::OperationOutcome& ended) {
    running_.reset();
    OperationOutcome outcome;
    outcome.operation = ended.operation;
    outcome.done = ended.done;
    outcome.code = ended.code;
    outcome.endedOnUnusedHeader = ended.endedOnUnusedHeader;
    outcome.project = ended.project;
    list_.setObserver(listObserver_);
    switch (ended.operation) {
        case link::Operation::Update:
        case link::Operation::Verify:
            if (difference_) {
                Difference d{*difference_, std::nullopt, {}};
                // A difference names a project number and an offset; the matching record turns it
                // into a file address and description. No match leaves the address empty and the
                // description blank; with several matches the last wins.
                for (const auto& record : list_.records()) {
                    if (record.number != d.at.project) continue;
                    d.fileAddress = projects::dataFileAddress(record, d.at.projectOffset);
                    d.description = record.description.shown();
                }
                outcome.difference = std::move(d);
            }
            list_.releaseImages();
            break;
        case link::Operation::FirmwareUpdate:
            if (ended.done) {
                // After firmware written from the loader, the device is identified again before
                // the new version is applied.
                if (deviceInfo_.inLoader) leaveLoader();
                setStatus(common::translatedPattern(StringId::NewFirmwareLoaded)
                              .fill(firmwareJob_.title.c_str()));
                // The version and build come from the firmware job rather than from the device,
                // and the list's geometry is rebuilt with them.
                deviceInfo_.firmwareVersion = firmwareJob_.version;
                deviceInfo_.build = firmwareJob_.build;
                link_->setFirmwareVersion(firmwareJob_.version, firmwareJob_.build);
                list_.setGeometry({deviceInfo_.firmwareVersion, deviceInfo_.flashSizeMinusOne,
                                   deviceInfo_.sectorMask});
                sink_.information(common::translatePattern("DeviceSession", kFirmwareUpdated)
                                      .fill(deviceInfo_.majorVersion(), deviceInfo_.minorVersion(),
                                            static_cast<int>(deviceInfo_.build)));
            } else {
                sink_.show({common::MessageKind::Error,
                            common::translate("DeviceSession", kFirmwareFailed),
                            {},
                            common::MessageIcon::Stop});
            }
            break;
        case link::Operation::GetData:
        case link::Operation::EraseAll:
            break;
    }
    // The observer sees the final list once, after all changes above.
    list_.refreshObserver();
    lastOutcome_ = outcome;
    return outcome;
}

}  // namespace tobrine::session
