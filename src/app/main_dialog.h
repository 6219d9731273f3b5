#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_dialog_view.h"
#include "app/target_pane.h"
#include "common/message_sink.h"
#include "link/discovery.h"
#include "projects/add/pane_model.h"
#include "projects/project_list.h"
#include "session/device_session.h"
#include "session/recent_files.h"
#include "session/settings.h"
#include "targets/target_codes.h"

// The main dialog's presenter on the device session: the port list, the selectors and the
// option pane, the enable rules, the texts, the questions and the file choosers. The session
// (session/device_session.h) does the work; this class decides what the window shows and asks.
// It talks to its window only through MainDialogView and to the user's eyes and answers only
// through the message sink.
//
// Thread rules:
// - Every public member is called on one thread, the view's (GUI) thread. The view forwards
//   each user action to its on...() method.
// - The session's worker events go to MainDialogView::postWorkerEvent() on the worker thread;
//   the view posts them to the GUI thread and calls deliverWorkerEvent() there. Events of a
//   connection that was closed meanwhile are dropped.
// - A handler never waits for the GUI thread; Disconnect and Close wait for the worker, which
//   never waits for the GUI thread either, so no deadlock is possible.
namespace tobrine::app {

enum class ConnectionState { Disconnected = 1, Connected = 2 };

// What the presenter needs from its surroundings: the session's, and the version it shows.
struct MainDialogEnvironment : session::SessionEnvironment {
    // The program's version text; empty means "unknown". Defaults to the build's version.
    std::string versionText = programVersionText();
    // The settings file that keeps the recent project files and folders; empty: nothing is
    // remembered.
    std::filesystem::path recentFilesPath;

    // "%2d.%d.%d" of the build's project version (major right-aligned to two places).
    static std::string programVersionText();
};

class MainDialog {
  public:
    MainDialog(MainDialogView& view, common::MessageSink& sink, MainDialogEnvironment environment);
    ~MainDialog();
    MainDialog(const MainDialog&) = delete;
    MainDialog& operator=(const MainDialog&) = delete;

    // Start-up: family list, heading, port list, texts, disabled controls, title. GUI thread,
    // once, before the window is shown.
    void initialise();

    // --- User actions; each is called on the GUI thread --------------------------------------
    // Connect button: Connect when disconnected, Disconnect when connected (a running operation
    // is stopped after its current step first).
    void onConnectButton();
    // The port list drops down: discover again and refill it.
    void onPortListDropDown();
    // A port entry was chosen in the port list.
    void onPortSelected(int index);
    // A port named outside the list: the list becomes this one entry.
    void usePort(const link::SSerInfo& port);
    // "Target device:", "Interface:", the description, the option pane and its Browse
    // buttons (see target_pane.h).
    void onFamilySelected(int index) { target_.onFamilySelected(index); }
    void onInterfaceSelected(int index) { target_.onInterfaceSelected(index); }
    void onDescriptionChanged(std::string_view text) { target_.onDescriptionChanged(text); }
    void onPaneTextChanged(projects::ControlId id, std::string_view value) {
        target_.onPaneTextChanged(id, value);
    }
    void onPaneIndexChanged(projects::ControlId id, int index) {
        target_.onPaneIndexChanged(id, index);
    }
    void onPaneChecked(projects::ControlId id, bool checked) { target_.onPaneChecked(id, checked); }
    void onBrowseDataFile() { target_.onBrowseDataFile(); }
    void onBrowseConfigFile() { target_.onBrowseConfigFile(); }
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
    bool onSaveProject();
    // Erase all (the debug console's own command).
    void onEraseAll();
    void onFwUpdate();
    // Open Project's drop-down is about to open: the view gets the recent project files.
    void onRecentProjectsMenu();
    // An entry of that drop-down: Open Project's flow on that file, without the file dialog.
    bool onOpenRecentProject(const std::filesystem::path& file);
    // A file dropped on the window, taken by its type: a data file fills the option pane's
    // Data File (as Browse does), a project file is opened as Open Project opens it, a firmware
    // file starts FW Update's flow, a configuration file fills the pane's configuration file.
    // Anything else, or a file the window cannot take now, is refused with a status text.
    void onFileDropped(const std::filesystem::path& file);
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
    ConnectionState connectionState() const {
        return session_.connected() ? ConnectionState::Connected : ConnectionState::Disconnected;
    }
    bool operationRunning() const { return session_.operationRunning(); }
    // For the debug console: the connected parallel link's flash lines while no operation
    // runs; nullptr otherwise (the console then opens a port of its own).
    link::SpiFlash* debugFlash() { return session_.debugFlash(); }
    // The connection whose events are current; 0 while disconnected.
    std::uint64_t connection() const { return session_.connection(); }
    const link::DeviceInfo& deviceInfo() const { return session_.deviceInfo(); }
    const projects::ProjectList& projects() const { return session_.projects(); }
    const projects::PaneModel& pane() const { return target_.pane(); }
    const std::vector<link::SSerInfo>& ports() const { return ports_; }
    const session::Settings& settings() const { return environment_.settings; }
    int updateRepeats() const { return session_.updateRepeats(); }
    // How the last operation ended; nothing before the first.
    const std::optional<session::OperationOutcome>& lastOutcome() const {
        return session_.lastOutcome();
    }
    // Why the last Connect failed (the code its status line shows); success when it did not.
    result::Code connectCode() const { return connectCode_; }
    // The window title outside a connection: the window title string and " ver %s".
    std::string disconnectedTitle() const;

  private:
    class SessionRelay;
    class ListRelay;

    bool simulate() const { return session_.simulate(); }
    std::string connectedTitle() const;
    void setStatus(std::string_view status);
    bool openProject(const std::filesystem::path& file);
    void updateFirmware(const std::optional<std::filesystem::path>& dropped);
    // A desktop notification when an operation that took long ended while the user looked
    // elsewhere.
    void notifyIfLong(link::Operation operation);

    void refillPorts();
    void showPorts();
    void connect();
    void disconnect();
    void showConnected();
    // A device found in its boot loader: connected, with FW Update alone on.
    void showLoaderState();
    void showDisconnected();
    void stopRunningOperation();

    void enableProjectControls(bool enable);
    void enableConfiguration(bool enable);
    // An operation's start as the controls show it.
    void started(session::StartOutcome start);
    // The bar's time-left text follows the session's estimate; shown only when it changes.
    void showTimeLeft();

    MainDialogView& view_;
    common::MessageSink& sink_;
    MainDialogEnvironment environment_;
    session::RecentFiles recent_;
    std::unique_ptr<SessionRelay> sessionRelay_;
    std::unique_ptr<ListRelay> listRelay_;
    session::DeviceSession session_;

    TargetPane target_;
    std::vector<link::SSerInfo> ports_;
    int selectedPort_ = 0;
    result::Code connectCode_ = result::kSuccess;
    std::string timeLeftShown_;
    bool configurationEnabled_ = false;
    std::string status_;  // what the status line shows
    std::optional<std::chrono::steady_clock::time_point> operationStarted_;
};

}  // namespace tobrine::app
