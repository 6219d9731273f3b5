#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_dialog_view.h"
#include "app/settings.h"
#include "common/message_sink.h"
#include "link/discovery.h"
#include "link/link_session.h"
#include "link/worker_events.h"
#include "projects/add/add_project.h"
#include "projects/add/pane_model.h"
#include "projects/project_list.h"
#include "targets/target_codes.h"

// The main dialog's logic: the connection, the project list, the add-project pane, the device
// operations and the firmware update, with every enable rule, text and question, and no
// toolkit. It talks to its window only through MainDialogView and to the user's eyes and
// answers only through the message sink.
//
// Thread rules:
// - Every public member is called on one thread, the view's (GUI) thread. The view forwards
//   each user action to its on...() method.
// - The worker never calls the logic or the view's widgets. Its events, and the messages it
//   raises (Verbose), go to MainDialogView::postWorkerEvent() on the worker thread, tagged with
//   the connection; the view posts them to the GUI thread and calls deliverWorkerEvent() there.
//   Events of a connection that was closed meanwhile are dropped.
// - While an operation runs the logic leaves the project list to the worker (see
//   project_list.h); the list is redrawn when the end event arrives.
// - A handler never waits for the GUI thread; Disconnect and Close wait for the worker, which
//   never waits for the GUI thread either, so no deadlock is possible.
namespace tobrine::app {

enum class ConnectionState { Disconnected = 1, Connected = 2 };

// What the logic needs from its surroundings; tests replace the parts that touch the system.
struct MainDialogEnvironment {
    Settings settings;
    link::DiscoveryOptions discovery;  // discovery.acceptGenericBridge follows Debug bit 3
    // Makes the link for a port entry; empty: link::makeDefaultLinkSession.
    link::LinkFactory linkFactory;
    link::WorkerSettings worker;  // worker.verbose follows the settings
    link::LinkTimeouts timeouts;
    // Where the stored SPI target lives; empty: the settings file's default place.
    std::filesystem::path settingsPath;
    // The program's version text; empty means "unknown". Defaults to the build's version.
    std::string versionText = programVersionText();
    // Front ends without a person at them (the CLI): skip the question whether to read the
    // device after Connect (as if answered No), and the firmware compatibility question (as if
    // answered Yes), for commands that must work on any firmware.
    bool askToReadOnConnect = true;
    bool confirmFirmwareOnConnect = true;

    // "%2d.%d.%d" of the build's project version (major right-aligned to two places).
    static std::string programVersionText();
};

class MainDialog {
  public:
    MainDialog(MainDialogView& view, common::MessageSink& sink, MainDialogEnvironment environment);
    // Stops a running operation and closes the link (as Close, without the view's part).
    ~MainDialog();
    MainDialog(const MainDialog&) = delete;
    MainDialog& operator=(const MainDialog&) = delete;

    // Start-up: family list, heading, port list, texts, disabled controls, title. GUI thread,
    // once, before the window is shown. A view without a window (the CLI) may skip it and name
    // its port with usePort().
    void initialise();

    // --- User actions; each is called on the GUI thread --------------------------------------
    // Connect button: Connect when disconnected, Disconnect when connected (a running operation
    // is stopped after its current step first).
    void onConnectButton();
    // The port list drops down: discover again and refill it.
    void onPortListDropDown();
    // A port entry was chosen in the port list.
    void onPortSelected(int index);
    // A port named outside the list (the CLI's --port): the list becomes this one entry.
    void usePort(const link::SSerInfo& port);
    // "Target device:" and "Interface:" selections.
    void onFamilySelected(int index);
    void onInterfaceSelected(int index);
    // The description edit changed.
    void onDescriptionChanged(std::string_view description);
    // A pane control changed: an edit's text, a combo's selection, a check box.
    void onPaneTextChanged(projects::ControlId id, std::string_view value);
    void onPaneIndexChanged(projects::ControlId id, int index);
    void onPaneChecked(projects::ControlId id, bool checked);
    // "Browse" beside the data file and beside the configuration file.
    void onBrowseDataFile();
    void onBrowseConfigFile();
    // The project list's selection: the project at this position (a child line maps to its
    // project), or none.
    void onProjectSelected(std::optional<std::size_t> index);
    void onAdd();
    void onRemove();
    // "Clear All", or "Debug" with Debug bit 0.
    void onClearAll();
    void onUpdate();
    void onVerify();
    void onGetData();
    // Open and Save return whether a file was read or written.
    bool onOpenProject();
    // Erase all (the CLI's erase; the debug console's own command): Start(1).
    void onEraseAll();
    bool onSaveProject();
    void onFwUpdate();
    // Help button and F1.
    void onHelp();
    // The About item (the window's menu).
    void onAbout();
    // Close button, Esc, the window's close box: clears the list, stops a running operation
    // after its current step, disconnects. The view closes the window after it returns.
    void onClose();

    // A worker event the view received through postWorkerEvent(), on the GUI thread.
    void deliverWorkerEvent(const DialogEvent& event);

    // --- State, for views and tests (GUI thread) -------------------------------------------
    ConnectionState connectionState() const { return state_; }
    bool operationRunning() const { return running_.has_value(); }
    // For the debug console: the connected parallel link's flash lines while no operation
    // runs; nullptr otherwise (the console then opens a port of its own).
    link::SpiFlash* debugFlash() {
        return session_ && !operationRunning() ? session_->debugFlash() : nullptr;
    }
    // The connection whose events are current; 0 while disconnected.
    std::uint64_t connection() const { return connection_; }
    const link::DeviceInfo& deviceInfo() const { return deviceInfo_; }
    const projects::ProjectList& projects() const { return list_; }
    const projects::PaneModel& pane() const { return pane_; }
    const std::vector<link::SSerInfo>& ports() const { return ports_; }
    const Settings& settings() const { return environment_.settings; }
    int updateRepeats() const { return updateRepeats_; }
    // How the last operation ended; nothing before the first.
    const std::optional<link::OperationOutcome>& lastOutcome() const { return lastOutcome_; }
    // Why the last Connect failed (the code its status line shows); success when it did not.
    result::Code connectCode() const { return connectCode_; }
    // The window title outside a connection: string 214 and " ver %s".
    std::string disconnectedTitle() const;

  private:
    class WorkerRelay;
    class ListRelay;

    bool simulate() const;
    std::string connectedTitle() const;
    void setStatus(std::string_view status);

    void refillPorts();
    void showPorts();
    void connect();
    void disconnect();
    void closeSession();
    void showDisconnected();
    // A device found in its boot loader, and the same device after a firmware update.
    void showLoaderState();
    void leaveLoaderState();
    void stopRunningOperation();

    void enableProjectControls(bool enable);
    void enableConfiguration(bool enable);
    // inLoaderToo: also for a device in its boot loader (FW Update).
    bool idleAndConnected(bool inLoaderToo = false) const;
    // Idle, connected and not simulating: the device may be read or written.
    bool deviceOperationsAllowed() const;
    // Whether the Interface list may be used for the chosen family.
    bool interfaceChoosable() const;

    targets::Family familyCode() const;
    std::optional<targets::TargetCodes> selectedCodes() const;
    bool selectionSupported() const;
    bool firmwareCheck();
    void fillInterfaces();
    void buildPane();
    void destroyPane();
    // Mirrors a pane change in the view; the text being typed into `typed` is not written back
    // unless the model changed it.
    void applyPaneUpdate(const projects::PaneUpdate& update,
                         std::optional<projects::ControlId> typed, std::string_view typedText);

    bool start(link::Operation operation);
    bool layOutForUpdate();
    void startUpdate();
    void operationEnded(const link::OperationOutcome& outcome);

    MainDialogView& view_;
    common::MessageSink& sink_;
    MainDialogEnvironment environment_;

    ConnectionState state_ = ConnectionState::Disconnected;
    std::vector<link::SSerInfo> ports_;
    int selectedPort_ = 0;
    std::uint64_t connection_ = 0;  // 0: none; counts up with every Connect
    std::uint64_t connectionsMade_ = 0;
    std::unique_ptr<WorkerRelay> relay_;
    std::unique_ptr<link::LinkSession> session_;
    link::DeviceInfo deviceInfo_;
    std::unique_ptr<ListRelay> listRelay_;
    projects::ProjectList list_;
    std::optional<link::Operation> running_;
    std::optional<link::OperationOutcome> lastOutcome_;
    link::TransferProgress lastTransfer_;  // where the running operation last reported it was
    int updateRepeats_ = 0;
    result::Code connectCode_ = result::kSuccess;
    link::FirmwareJob firmwareJob_;

    int familyIndex_ = 0;
    int deviceIndex_ = 0;
    std::string description_;
    projects::PaneModel pane_;
};

}  // namespace tobrine::app
