#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/message_sink.h"
#include "link/discovery.h"
#include "link/firmware_update.h"
#include "link/link_session.h"
#include "projects/add/add_project.h"
#include "projects/project_list.h"
#include "session/outcomes.h"
#include "session/session_event.h"
#include "session/settings.h"
#include "session/time_left.h"

// The device session under every front end: the connection, the project list, the operations
// and the firmware update, called with explicit arguments and answering with outcomes. It never
// asks and never draws: where a flow needs a decision (the firmware compatibility, overwriting a
// file) the outcome says so and the front end answers with the next call. Failures are shown
// once, where they are found, through the message sink; the status line of its own steps goes
// to the observer.
//
// Thread rules:
// - Every public member is called on one thread, the owner's (the GUI thread, the command's).
// - The worker never calls the session. Its events and the messages it raises go to
//   SessionObserver::post() on the worker thread, tagged with the connection; the owner hands
//   them back to deliver() on its own thread, where events of a closed connection are dropped.
// - While an operation runs, the project list belongs to the worker (see project_list.h): the
//   list observer is detached from start to end, and the calls that change the list refuse.
// - Nothing here waits for the owner's thread; disconnect() waits for the worker, which never
//   waits for the owner either.
namespace tobrine::session {

// What the session needs from its surroundings; tests replace the parts that touch the system.
struct SessionEnvironment {
    Settings settings;
    link::DiscoveryOptions discovery;  // discovery.acceptGenericBridge follows Debug bit 3
    // Makes the link for a port entry; empty: link::makeDefaultLinkSession.
    link::LinkFactory linkFactory;
    link::WorkerSettings worker;  // worker.verbose follows the settings
    link::LinkTimeouts timeouts;
    // Where the stored SPI target lives; empty: nowhere (adding such a target warns).
    std::filesystem::path settingsPath;
    // The time operations are measured with (their time left, how long they took); empty: the
    // steady clock.
    std::function<std::chrono::steady_clock::time_point()> clock;

    std::chrono::steady_clock::time_point now() const {
        return clock ? clock() : std::chrono::steady_clock::now();
    }
};

// What one delivered event meant.
struct Delivery {
    bool current = false;                   // false: a closed connection's event, dropped
    std::optional<OperationOutcome> ended;  // the operation ended (the session's part is done)
    // Debug bit 1: a finished Update was started again; its start when it was tried.
    std::optional<StartOutcome> repeated;
};

class DeviceSession {
  public:
    DeviceSession(SessionObserver& observer, common::MessageSink& sink,
                  SessionEnvironment environment);
    // Stops a running operation after its current step and closes the link.
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // The project list's observer while the list is the owner's (detached during operations).
    void setListObserver(projects::ProjectListObserver* observer);

    // --- Connection --------------------------------------------------------------------------
    // Opens the port with these settings (baud, simulation) and reads what the device says of
    // itself. Firmware other than kExpectedFirmwareVersion waits for confirmFirmware().
    ConnectOutcome connect(const link::SSerInfo& port, const Settings& settings);
    // The answer to AwaitingAnswer: true completes the connection, false closes it.
    ConnectOutcome confirmFirmware(bool proceed);
    // Stops a running operation after its current step; the list is the owner's again.
    void stopOperation();
    // Stops a running operation after its current step, shuts the link down and closes it.
    void disconnect();

    bool connected() const { return connected_; }
    // Connected to a device that is in its boot loader: it takes a firmware update, nothing else.
    bool inLoader() const { return connected_ && deviceInfo_.inLoader; }
    bool operationRunning() const { return running_.has_value(); }
    // Connected and idle; a device in its loader counts only with inLoaderToo (firmware update).
    bool idleAndConnected(bool inLoaderToo = false) const {
        return connected_ && !running_ && link_ && (inLoaderToo || !deviceInfo_.inLoader);
    }
    // Idle, connected and not simulating: the device may be read or written.
    bool deviceOperationsAllowed() const { return idleAndConnected() && !simulate(); }
    bool simulate() const { return (settings_.simulate & kSimulateBit) != 0; }
    const Settings& settings() const { return settings_; }
    // The connection whose events are current; 0 while nothing is open.
    std::uint64_t connection() const { return connection_; }
    const link::DeviceInfo& deviceInfo() const { return deviceInfo_; }
    // False for the parallel-port link, whose operations are slow and checked differently.
    bool usbLink() const { return !link_ || link_->usbLink(); }
    // For the debug console: the connected parallel link's flash lines while no operation
    // runs; nullptr otherwise.
    link::SpiFlash* debugFlash() {
        return link_ && !operationRunning() ? link_->debugFlash() : nullptr;
    }

    // --- The project list (only while no operation runs) -------------------------------------
    const projects::ProjectList& projects() const { return list_; }
    void select(std::optional<std::size_t> index);
    void removeSelected();
    void clearProjects();
    bool openProjectFile(const std::filesystem::path& path);
    // An empty list is refused (said) before anything else; an existing file is replaced only
    // with replaceExisting.
    SaveOutcome saveProjectFile(const std::filesystem::path& path, bool replaceExisting);
    // Add's checks and questions (see projects::validateProject); the failure was shown. A front
    // end shows its busy state only after they passed.
    bool validate(const projects::AddProjectRequest& request);
    // Builds a validated request's project against the list and appends it; the failure was
    // shown.
    projects::AddProjectResult add(const projects::AddProjectRequest& request);

    // --- Operations on the worker; their end comes through deliver() -----------------------
    StartOutcome update();
    StartOutcome verify();
    StartOutcome getData();  // the list is cleared first
    StartOutcome eraseAll();
    // The parallel link's loader reports the firmware version byte first; the USB link knows it.
    void refreshFirmwareVersion();
    // Checks the file against the device (each refusal shown) and starts the update.
    StartOutcome updateFirmware(const std::filesystem::path& path);

    // Applies a posted event on the owner's thread.
    Delivery deliver(const SessionEvent& event);
    const std::optional<OperationOutcome>& lastOutcome() const { return lastOutcome_; }
    // The running operation's time left, from its rate so far; none while idle and until the
    // first share of its work is done.
    std::optional<double> secondsLeft() const { return running_ ? timeLeft_.last() : std::nullopt; }
    int updateRepeats() const { return updateRepeats_; }

  private:
    class WorkerRelay;

    void setStatus(std::string_view text) { observer_.statusChanged(text); }
    void closeLink();
    void completeConnection();
    void leaveLoader();
    projects::AddProjectEnvironment addEnvironment() const;
    void attachListObserver();
    StartOutcome start(link::Operation operation);
    StartOutcome startUpdate();
    bool layOutForUpdate();
    OperationOutcome finish(const link::OperationOutcome& ended);
    double secondsNow() const;  // the environment's clock, for the time left

    SessionObserver& observer_;
    common::MessageSink& sink_;
    SessionEnvironment environment_;
    Settings settings_;

    bool connected_ = false;
    std::uint64_t connection_ = 0;  // 0: none; counts up with every connect
    std::uint64_t connectionsMade_ = 0;
    std::unique_ptr<WorkerRelay> relay_;
    std::unique_ptr<link::LinkSession> link_;
    link::DeviceInfo deviceInfo_;
    projects::ProjectListObserver* listObserver_ = nullptr;
    projects::ProjectList list_;
    std::optional<link::Operation> running_;
    std::optional<link::CompareDifference> difference_;
    link::TransferProgress lastTransfer_;  // where the running operation last reported it was
    TimeLeft timeLeft_;
    std::optional<OperationOutcome> lastOutcome_;
    int updateRepeats_ = 0;
    link::FirmwareJob firmwareJob_;
};

// The question a front end puts before confirmFirmware().
std::string compatibilityQuestion(const link::DeviceInfo& device);

}  // namespace tobrine::session
