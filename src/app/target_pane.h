#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_dialog_view.h"
#include "common/message_sink.h"
#include "projects/add/add_request.h"
#include "projects/add/pane_model.h"
#include "session/recent_files.h"
#include "targets/target_codes.h"

// The "Configuration" group of the main dialog: the description, the "Target device:" and
// "Interface:" selectors and the option pane of the chosen pair, with the firmware's refusals
// and the file choosers of its Browse buttons. Selector positions stay here; what goes down is
// the add request.
//
// Thread rules: the GUI thread only, as MainDialog.
namespace tobrine::app {

// What the pane needs to know of the connection.
struct TargetPaneDevice {
    bool connected = false;
    std::uint8_t firmwareVersion = 0;
    bool simulate = false;
};

// How a file dropped on the pane went.
enum class PaneDrop {
    Taken,
    NoSuchFile,  // the chosen target takes no file of this kind (or not of this type)
    Refused,     // Browse's own refusal, shown through the message sink
};

class TargetPane {
  public:
    // Browse starts in the folder of the last data file `recent` remembers.
    TargetPane(MainDialogView& view, common::MessageSink& sink, session::RecentFiles& recent,
               std::function<TargetPaneDevice()> device);

    // Start-up: family list, heading, interface list, the first pane.
    void initialise();

    void onFamilySelected(int index);
    void onInterfaceSelected(int index);
    void onDescriptionChanged(std::string_view description);
    void onPaneTextChanged(projects::ControlId id, std::string_view value);
    void onPaneIndexChanged(projects::ControlId id, int index);
    void onPaneChecked(projects::ControlId id, bool checked);
    void onBrowseDataFile();
    void onBrowseConfigFile();
    // A dropped data or configuration file, with Browse's checks; the type must be one its
    // file dialog offers.
    PaneDrop dropDataFile(const std::filesystem::path& file);
    PaneDrop dropConfigFile(const std::filesystem::path& file);

    // The add request for what is chosen (nothing for a selector position outside the lists);
    // after a successful Add, resetAfterAdd().
    std::optional<projects::AddProjectRequest> request() const;
    void resetAfterAdd();

    const projects::PaneModel& pane() const { return pane_; }
    // Whether the Interface list may be used for the chosen family.
    bool interfaceChoosable() const;

  private:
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
    void browse(projects::ControlId id, const FileChooser& chooser);
    // Browse's checks for a data file: the dialog it would open, nothing when it opens none.
    std::optional<FileChooser> dataFileChooser();
    void fill(projects::ControlId id, const std::filesystem::path& file);

    MainDialogView& view_;
    common::MessageSink& sink_;
    session::RecentFiles& recent_;
    std::function<TargetPaneDevice()> device_;
    int familyIndex_ = 0;
    int deviceIndex_ = 0;
    std::string description_;
    projects::PaneModel pane_;
};

}  // namespace tobrine::app
