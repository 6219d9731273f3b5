#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"
#include "projects/add/pane_model.h"
#include "projects/list_figures.h"
#include "session/session_event.h"

// The main dialog's window as its logic sees it: controls named by role, texts, enabled states,
// lists, figures, the option pane, file choosers and the few things only a window can do. The
// Qt window implements it; tests and the CLI implement it without widgets. Nothing here
// decides behaviour: the logic (main_dialog.h) says what to show.
//
// Thread rules: the logic calls every member on its own (the GUI) thread, except
// postWorkerEvent(), which runs on the worker thread.
namespace tobrine::app {

// The controls of the main dialog, by role; the values are their dialog ids.
enum class Control : int {
    Close = 1,                // "Clos&e" (Alt+C is Connect)
    ConnectionStatus = 1001,  // "Disconnected", "Connected" or "Simulation"
    PortList = 1002,          // drop-down list of ports
    ConnectButton = 1003,     // "&Connect" / "&Disconnect"
    ProjectNumber = 1004,     // "Project #:", read-only
    Description = 1006,       // "Description:", at most 45 characters
    Add = 1011,               // "&Add" ("Please wait..." while adding)
    Remove = 1012,            // "&Remove"
    Verify = 1015,            // "&Verify"
    Update = 1016,            // "&Update"
    GetData = 1019,           // "&Get Data"
    Status = 1023,            // status line
    Progress = 1024,          // operation progress bar, 0 to 100
    ClearAll = 1042,          // "C&lear All" or "De&bug"
    InterfaceList = 1056,     // "Interface:"
    FamilyList = 1057,        // "Target device:"
    MemoryBar = 1061,         // "Memory used:" bar
    MemoryTotal = 1062,       // "(total %ld MByte)"
    FwUpdate = 1064,          // "&FW Update"
    ProjectList = 1083,       // tree: one line per project, the description as its child
    ListHeading = 1084,       // heading line of the project list
    MemoryPercent = 1093,     // "%d%%"
    SaveProject = 1100,       // "&Save Project"
    OpenProject = 1101,       // "&Open Project"
    Help = 57670,             // "&Help"
};

// The maximum length of the description edit.
inline constexpr int kDescriptionMaxChars = 45;

// A file dialog: title, filter and default extension. The filter is in "Description|pattern|" pairs
// (split it with convert::splitFilter); an empty filter offers every file. A default extension is
// added to a typed name without one. A save chooser must not ask about overwriting: the logic asks.
struct FileChooser {
    std::string title;  // empty: the toolkit's own
    std::string filter;
    std::string defaultExtension;    // without the dot; empty: none
    std::filesystem::path folder{};  // where the dialog starts; empty: the toolkit's choice

    bool operator==(const FileChooser&) const = default;
};

// The About box's two values.
struct AboutInfo {
    std::string programVersion;   // the version text, or "Unknown"
    std::string firmwareVersion;  // "%d.%d (Build %4d - %d.%d)" while connected, else "Unknown"

    bool operator==(const AboutInfo&) const = default;
};

// One event of the session's worker, tagged with the connection it belongs to. The view hands it
// to its GUI thread unchanged and gives it back to MainDialog::deliverWorkerEvent() there.
using DialogEvent = session::SessionEvent;

class MainDialogView {
  public:
    virtual ~MainDialogView() = default;

    // --- Controls of the dialog -----------------------------------------------------------
    // Text of a button, static, edit or the status line.
    virtual void setText(Control control, std::string_view text) = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;
    // A combo's items (selection none until setSelection), and its selection (-1 none).
    virtual void setItems(Control control, const std::vector<std::string>& items) = 0;
    virtual void setSelection(Control control, int index) = 0;

    // The project list: every line (description as a child line when not empty), and the
    // heading above it. The selection is lost when the lines change.
    virtual void setListLines(const std::vector<projects::ListEntry>& entries) = 0;
    virtual void setListHeading(std::string_view heading) = 0;
    // The memory bar (maximum and position), its percent text and its total text.
    virtual void setUsage(const projects::UsageFigures& figures) = 0;
    // The operation progress bar, 0 to 100.
    virtual void setProgress(int position) = 0;
    // The running operation's time left ("0:37 left"); empty: none to show.
    virtual void setTimeLeft(std::string_view text) = 0;
    virtual void setTitle(std::string_view title) = 0;

    // --- The option pane --------------------------------------------------------------------
    // Builds the pane's controls in this order, with their labels, limits, values and
    // visibility; replaces any pane there was. An empty list is a pane without controls.
    virtual void createPane(const std::vector<projects::PaneControlState>& controls) = 0;
    virtual void destroyPane() = 0;
    // One control (with its label) shown or hidden.
    virtual void setPaneVisible(projects::ControlId id, bool visible) = 0;
    // One control's value: edits take the text, combos items and index, check boxes checked.
    virtual void setPaneValue(const projects::PaneControlState& control) = 0;
    // The pane's inputs (and Description, family and interface lists are set by setEnabled).
    virtual void setPaneEnabled(bool enabled) = 0;

    // --- Things only a window does ---------------------------------------------------------------
    // Modal file dialogs; nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseOpenFile(const FileChooser& chooser) = 0;
    virtual std::optional<std::filesystem::path> chooseSaveFile(const FileChooser& chooser) = 0;
    // The busy cursor while a command runs; calls nest (each true is matched by a false).
    virtual void setBusy(bool busy) = 0;
    virtual void showHelp() = 0;
    virtual void showAbout(const AboutInfo& about) = 0;
    // "&Debug" with Debug bit 0: the storage-flash console, modal. The view runs it on the
    // device the logic connected (the console's own logic decides what it may do).
    virtual void openDebugConsole() = 0;
    // The entries of Open Project's drop-down, most recent first; empty: none to offer.
    virtual void setRecentProjects(const std::vector<std::filesystem::path>& files) = 0;
    // Whether the window has the user's attention (it is the active window).
    virtual bool windowActive() const = 0;
    // A desktop notification, where the desktop offers one; silently nothing elsewhere.
    virtual void notifyFinished(std::string_view title, std::string_view text) = 0;

    // --- From the worker thread ---------------------------------------------------------------
    // Called on the worker thread. Must not touch a widget, block on the GUI thread or call
    // into the logic: post the event to the GUI thread (Qt: a queued call) and there call
    // MainDialog::deliverWorkerEvent(event). Events must arrive in the order posted.
    virtual void postWorkerEvent(DialogEvent event) = 0;
    // Where a failed compare found the device different first, for views that offer to show
    // it. A view without such a place ignores it.
    virtual void showCompareDifference(const link::CompareDifference&) {}
};

}  // namespace tobrine::app
