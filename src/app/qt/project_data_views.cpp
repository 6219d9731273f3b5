/*
 * Opens hex data windows for projects in the main window's project list. A context menu and a
 * double-click on the tree map a clicked line to its project index, and view or compareWithFile
 * then build a DataViewWindow from a copy of the listed record with its image buffer emptied.
 * offerAtDifference polls on a timer until no operation runs, asks the sink, and on yes
 * viewAtDifference opens the project's window with the differing byte marked and scrolled to. Each
 * entry point that reads the list first checks that the dialog runs no operation.
 */
#include "app/qt/project_data_views.h"

#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include "common/format.h"
#include "common/translate.h"
#include "dataview/qt/data_view_window.h"
#include "dataview/qt/hex_table_model.h"
#include "projects/project_file.h"

namespace tobrine::dataview::qt {

namespace {

// Every pane below receives its record through this copy, with the image buffer emptied and the
// rest of the record kept as listed.
projects::ProjectRecord withoutImage(const projects::ProjectRecord& record) {
    projects::ProjectRecord copy = record;
    copy.imageBuffer = {};
    return copy;
}

}  // namespace

ProjectDataViews::ProjectDataViews(QTreeWidget& list, app::MainDialog& dialog,
                                   app::MainDialogView& view, common::MessageSink& sink,
                                   QWidget& parent)
    : QObject(&parent), list_(list), dialog_(dialog), view_(view), sink_(sink), parent_(parent) {
    // CustomContextMenu makes the tree emit customContextMenuRequested with the click point in
    // viewport coordinates, which showMenu maps back to a project.
    list_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list_, &QTreeWidget::customContextMenuRequested, this, &ProjectDataViews::showMenu);
    // A double-click on either a project line or its description line opens the same project,
    // because projectOf climbs to the top-level item.
    connect(&list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (const auto index = projectOf(item)) this->view(*index);
    });
}

// A child line is replaced by its parent before the top-level index is taken. A null item (a click
// on empty space) or an item that is not at top level gives nullopt.
std::optional<std::size_t> ProjectDataViews::projectOf(QTreeWidgetItem* item) const {
    if (!item) return std::nullopt;
    if (item->parent()) item = item->parent();
    const int index = list_.indexOfTopLevelItem(item);
    if (index < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
}

// The menu appears only over a project line, and both actions are disabled rather than hidden
// while an operation runs. menu.exec blocks in a nested loop and returns null when the menu is
// dismissed, so neither branch then runs.
void ProjectDataViews::showMenu(const QPoint& at) {
    const auto index = projectOf(list_.itemAt(at));
    if (!index) return;
    QMenu menu(&list_);
    QAction* viewData = menu.addAction(tr("View data"));
    QAction* compare = menu.addAction(tr("Compare with file..."));
    const bool idle = !dialog_.operationRunning();
    viewData->setEnabled(idle);
    compare->setEnabled(idle);
    QAction* chosen = menu.exec(list_.viewport()->mapToGlobal(at));
    if (chosen == viewData) view(*index);
    if (chosen == compare) {
        const auto file =
            view_.chooseOpenFile({common::translate("ProjectDataViews", "Compare with file"),
                                  std::string(projects::kProjectFileFilter),
                                  std::string(projects::kProjectFileExtension)});
        if (file) compareWithFile(*index, *file);
    }
}

bool ProjectDataViews::listReadable() {
    return !dialog_.operationRunning();
}

// WA_DeleteOnClose lets Qt delete the window when the user closes it, so callers receive a pointer
// they need not free but must not keep past that close.
DataViewWindow* ProjectDataViews::open(DataViewWindow* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

DataViewWindow* ProjectDataViews::view(std::size_t index) {
    // This also rejects an index past the end of the list. std::nullopt as the second source gives
    // a window without a compared pane.
    if (!listReadable() || index >= dialog_.projects().size()) return nullptr;
    return open(
        new DataViewWindow({tr("Project list"), withoutImage(dialog_.projects().record(index))},
                           std::nullopt, &parent_));
}

DataViewWindow* ProjectDataViews::compareWithFile(std::size_t index,
                                                  const std::filesystem::path& file) {
    if (!listReadable() || index >= dialog_.projects().size()) return nullptr;
    const auto& listed = dialog_.projects().record(index);
    projects::ProjectList other;
    // The file is loaded into a separate list; openProjectFile is handed the sink, so a failed
    // load adds no message of its own here.
    if (!projects::openProjectFile(file, other, sink_)) return nullptr;
    // Projects are matched by number, not position. For example, listed project 3 pairs with the
    // file's record numbered 3 even when that is the file's first record. The first match becomes
    // the second pane, titled with the file's name.
    for (const auto& record : other.records()) {
        if (record.number != listed.number) continue;
        return open(new DataViewWindow(
            {tr("Project list"), withoutImage(listed)},
            PaneSource{QString::fromStdString(file.filename().string()), withoutImage(record)},
            &parent_));
    }
    sink_.error(common::translatePattern("ProjectDataViews", "%s holds no project %d.")
                    .fill(file.filename().string().c_str(), listed.number));
    return nullptr;
}

void ProjectDataViews::offerAtDifference(const link::CompareDifference& difference) {
    // The difference arrives while Verify is still ending; the list is read once it has.
    auto* wait = new QTimer(this);
    // The slot fires every 50 ms and returns at once while an operation still runs. The difference
    // is captured by value because the caller's reference will be gone by then.
    connect(wait, &QTimer::timeout, this, [this, wait, difference] {
        if (!listReadable()) return;
        // Once the list is readable, the timer is scheduled for deletion before the question is
        // asked.
        wait->deleteLater();
        // The area address is shown with eight hex digits and the bytes with two each. For
        // example: project 2 different at 0x00001A40, expected 0x3C, found 0xFF.
        const bool yes = sink_.ask(
            common::translatePattern(
                "ProjectDataViews",
                "Verify found project %d different at 0x%08X: expected 0x%02X, found 0x%02X.\n"
                "Open the project's data at this difference?")
                .fill(difference.project, difference.areaAddress, difference.expected,
                      difference.found));
        if (yes) viewAtDifference(difference);
    });
    wait->start(50);
}

DataViewWindow* ProjectDataViews::viewAtDifference(const link::CompareDifference& difference) {
    if (!listReadable()) return nullptr;
    // The difference names a project number rather than a list position, so the list is searched
    // by number; no match gives nullptr and opens no window.
    const auto records = dialog_.projects().records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].number != difference.project) continue;
        DataViewWindow* window = view(i);
        // Model 0 is the window's only pane here. One byte at projectOffset is marked, with a
        // length of 1, and the view scrolls to it.
        window->model(0)->setMarked({{difference.projectOffset, 1}});
        window->showOffset(difference.projectOffset);
        window->setNote(QString::fromStdString(
            common::translatePattern("ProjectDataViews",
                                     "The device holds 0x%02X at the marked byte, where the list "
                                     "has 0x%02X. Verify stops "
                                     "at the first difference: to see every one, save the list, "
                                     "read the device with Get "
                                     "Data, and choose \"Compare with file...\" on the project.")
                .fill(difference.found, difference.expected)));
        return window;
    }
    return nullptr;
}

}  // namespace tobrine::dataview::qt
