#pragma once

#include <QObject>

#include <filesystem>
#include <optional>

#include "app/main_dialog.h"
#include "app/main_dialog_view.h"
#include "common/message_sink.h"
#include "link/worker_events.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The data views of the main window's project list: "View data" (also a double-click) and
// "Compare with file..." on the list's context menu, and after a failed Verify the offer to
// look at the first difference. The list is only read while no operation runs, since Get Data
// rebuilds it on the worker.
namespace tobrine::dataview::qt {

class DataViewWindow;

class ProjectDataViews : public QObject {
    Q_OBJECT
  public:
    ProjectDataViews(QTreeWidget& list, app::MainDialog& dialog, app::MainDialogView& view,
                     common::MessageSink& sink, QWidget& parent);

    // The project of a list line (its own line or its description line).
    std::optional<std::size_t> projectOf(QTreeWidgetItem* item) const;
    // Each opens a window (it closes itself) and returns it; nullptr when there is nothing to
    // show (an operation runs, or the file has no project of that number: the sink was told).
    DataViewWindow* view(std::size_t index);
    DataViewWindow* compareWithFile(std::size_t index, const std::filesystem::path& file);
    // Verify found the device different: once the operation has ended, asks whether to open
    // the project's data at that place.
    void offerAtDifference(const link::CompareDifference& difference);
    DataViewWindow* viewAtDifference(const link::CompareDifference& difference);

  private:
    void showMenu(const QPoint& at);
    bool listReadable();
    DataViewWindow* open(DataViewWindow* window);

    QTreeWidget& list_;
    app::MainDialog& dialog_;
    app::MainDialogView& view_;
    common::MessageSink& sink_;
    QWidget& parent_;
};

}  // namespace tobrine::dataview::qt
