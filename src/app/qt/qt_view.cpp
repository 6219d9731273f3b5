/*
 * Implements the dialog logic's view and message sink on MainWindow's widgets. attach connects
 * every button, combo, pane and list signal to its MainDialog handler, and the setters write the
 * logic's decisions into widgets, blocking signals where a programmatic change must not echo back
 * as user input. Worker events come in through postWorkerEvent as queued calls, wait in pending_,
 * and are handed one at a time first to WindowRecords and then to the dialog. The help browser and
 * tray icon are made on first use, and message boxes go through MessageBoxSink. attach must run
 * before any connected signal fires, because each lambda dereferences dialog_.
 */
#include "app/qt/qt_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTreeWidget>

#include "app/qt/about_box.h"
#include "app/qt/main_window.h"
#include "app/qt/pane_host.h"
#include "common/format.h"
#include "common/translate.h"
#include "records/checksums.h"
#include "ui_qt/file_chooser.h"
#include "ui_qt/text.h"
#include "ui_qt/translations.h"

namespace tobrine::app::qt {

using ui_qt::qs;
using ui_qt::qsList;

namespace {

// "data crc32 ... sha256 ..." and "stored ..." of one project, for its line's tooltip.
QString checksumToolTip(const projects::ProjectRecord& record) {
    // The first line names the project number, and the checksum text of the record follows. For
    // example, "Project 4 checksums" heads the tooltip.
    return qs(common::translatePattern("QtView", "Project %d checksums\n").fill(record.number) +
              records::projectChecksumText(records::recordChecksums(record)));
}

// Message boxes without a title of their own carry the program's.
const QString kProgramTitle = QStringLiteral("Tobrine");

// Converts one logic-side control state into the widget-side PaneControl: label and items go
// through paneText, and the edit text through qs.
PaneControl paneControl(const projects::PaneControlState& state) {
    PaneControl control;
    control.id = state.id;
    control.kind = state.kind;
    control.label = paneText(state.label);
    control.maxChars = state.maxChars;
    control.visible = state.visible;
    control.text = qs(state.text);
    for (const auto& item : state.items) control.items << paneText(item);
    control.index = state.index;
    control.checked = state.checked;
    return control;
}

}  // namespace

// boxes_ parents its message boxes on the main window and uses kProgramTitle whenever a message
// brings no title of its own.
QtView::QtView(MainWindow& window) : window_(window), boxes_(&window, kProgramTitle) {}

// A QPointer becomes null once its object is destroyed elsewhere, so only a help browser that
// still exists is deleted here.
QtView::~QtView() {
    if (help_) delete help_.data();
}

void QtView::attach(MainDialog& dialog) {
    dialog_ = &dialog;
    MainWindow& w = window_;
    // onClick fetches the button for a Control, and each connection below forwards a click to the
    // single MainDialog handler of that name.
    auto onClick = [&w](Control id) { return w.button(id); };
    const auto clicked = &QAbstractButton::clicked;
    connect(onClick(Control::ConnectButton), clicked, this, [this] { dialog_->onConnectButton(); });
    connect(onClick(Control::Add), clicked, this, [this] { dialog_->onAdd(); });
    connect(onClick(Control::Remove), clicked, this, [this] { dialog_->onRemove(); });
    connect(onClick(Control::ClearAll), clicked, this, [this] { dialog_->onClearAll(); });
    connect(onClick(Control::Update), clicked, this, [this] { dialog_->onUpdate(); });
    connect(onClick(Control::Verify), clicked, this, [this] { dialog_->onVerify(); });
    connect(onClick(Control::GetData), clicked, this, [this] { dialog_->onGetData(); });
    connect(onClick(Control::OpenProject), clicked, this, [this] { dialog_->onOpenProject(); });
    connect(onClick(Control::SaveProject), clicked, this, [this] { dialog_->onSaveProject(); });
    connect(onClick(Control::FwUpdate), clicked, this, [this] { dialog_->onFwUpdate(); });
    // The Help button itself is wired through helpRequested, with F1.
    connect(&w, &MainWindow::helpRequested, this, [this] { dialog_->onHelp(); });
    connect(&w, &MainWindow::aboutRequested, this, [this] { dialog_->onAbout(); });
    connect(&w, &MainWindow::recentProjectsRequested, this,
            [this] { dialog_->onRecentProjectsMenu(); });
    connect(&w, &MainWindow::recentProjectChosen, this,
            [this](const QString& file) { dialog_->onOpenRecentProject(file.toStdString()); });
    connect(&w, &MainWindow::fileDropped, this,
            [this](const QString& file) { dialog_->onFileDropped(file.toStdString()); });
    // The Close button is routed through closeRequested, so every source of that signal takes one
    // path: the logic's onClose runs first, then the window closes.
    connect(w.button(Control::Close), &QAbstractButton::clicked, &w, &MainWindow::closeRequested);
    connect(&w, &MainWindow::closeRequested, this, [this] {
        dialog_->onClose();
        closeWindow();
    });

    // aboutToDropDown fires before the port list opens, so the logic can refresh the ports first.
    // activated fires only on the user's choice, so setSelection below never triggers these
    // handlers.
    connect(w.portList(), &DropDownCombo::aboutToDropDown, this,
            [this] { dialog_->onPortListDropDown(); });
    connect(w.portList(), &QComboBox::activated, this,
            [this](int index) { dialog_->onPortSelected(index); });
    connect(w.familyList(), &QComboBox::activated, this,
            [this](int index) { dialog_->onFamilySelected(index); });
    connect(w.interfaceList(), &QComboBox::activated, this,
            [this](int index) { dialog_->onInterfaceSelected(index); });
    // textEdited reports only the user's edits, not setText, so writing the description from the
    // logic does not loop back into it.
    connect(w.description(), &QLineEdit::textEdited, this,
            [this](const QString& text) { dialog_->onDescriptionChanged(text.toStdString()); });

    PaneHost* pane = w.pane();
    connect(pane, &PaneHost::textEdited, this, [this](projects::ControlId id, const QString& t) {
        dialog_->onPaneTextChanged(id, t.toStdString());
    });
    connect(pane, &PaneHost::comboActivated, this,
            [this](projects::ControlId id, int index) { dialog_->onPaneIndexChanged(id, index); });
    connect(pane, &PaneHost::checkClicked, this,
            [this](projects::ControlId id, bool on) { dialog_->onPaneChecked(id, on); });
    // Any browse button other than the config file's is treated as the data file's.
    connect(pane, &PaneHost::browseClicked, this, [this](projects::ControlId id) {
        if (id == projects::ControlId::ConfigFileBrowse)
            dialog_->onBrowseConfigFile();
        else
            dialog_->onBrowseDataFile();
    });

    QTreeWidget* list = w.projectList();
    // The selection is mapped as in ProjectDataViews::projectOf: a description line stands for its
    // parent project. An empty selection or an item not at top level reports nullopt.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] {
        const auto selected = list->selectedItems();
        if (selected.isEmpty()) {
            dialog_->onProjectSelected(std::nullopt);
            return;
        }
        QTreeWidgetItem* item = selected.front();
        if (item->parent()) item = item->parent();
        const int index = list->indexOfTopLevelItem(item);
        dialog_->onProjectSelected(index < 0 ? std::nullopt
                                             : std::optional<std::size_t>(std::size_t(index)));
    });
}

// The help browser is closed first. closing is raised before close(), so the flag is already set
// when the window's close handling runs.
void QtView::closeWindow() {
    if (help_) help_->close();
    window_.closing = true;
    window_.close();
}

// --- Controls ------------------------------------------------------------------------------

void QtView::setText(Control control, std::string_view text) {
    window_.setText(control, qs(text));
}

void QtView::setEnabled(Control control, bool enabled) {
    window_.widget(control)->setEnabled(enabled);
}

void QtView::setItems(Control control, const std::vector<std::string>& items) {
    // Only combos take items; any other control is ignored. The blocker keeps clear and addItems
    // from reporting index changes, and the index ends at -1, so nothing shows as chosen until
    // setSelection picks an entry.
    if (auto* combo = qobject_cast<QComboBox*>(window_.widget(control))) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(qsList(items));
        combo->setCurrentIndex(-1);
    }
}

// Signals are blocked so that a selection made by the logic is not reported back to it as the
// user's choice.
void QtView::setSelection(Control control, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(window_.widget(control))) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
}

void QtView::setListLines(const std::vector<projects::ListEntry>& entries) {
    QTreeWidget* list = window_.projectList();
    // The blocker stops clear() from emitting itemSelectionChanged, so rebuilding the list does
    // not tell the logic that the selection was lost.
    const QSignalBlocker quiet(list);
    list->clear();
    // The checksums of each project as a tooltip, so the list's lines stay as they are.
    const auto projects =
        dialog_ ? dialog_->projects().records() : std::span<const projects::ProjectRecord>();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        auto* item = new QTreeWidgetItem(list, QStringList(qs(entry.line)));
        // A non-empty childLine becomes the item's only child, which the selection handler and
        // projectOf map back to this project.
        if (!entry.childLine.empty()) new QTreeWidgetItem(item, QStringList(qs(entry.childLine)));
        // Tooltips are set only when the record count equals the line count, so a line never shows
        // another project's checksums. With no dialog attached the span is empty, and no tooltips
        // are set.
        if (projects.size() == entries.size()) item->setToolTip(0, checksumToolTip(projects[i]));
        // Items are expanded so that the description lines stay visible.
        item->setExpanded(true);
    }
}

void QtView::setListHeading(std::string_view heading) {
    window_.setText(Control::ListHeading, qs(heading));
}

void QtView::setUsage(const projects::UsageFigures& figures) {
    auto* bar = qobject_cast<QProgressBar*>(window_.widget(Control::MemoryBar));
    // A range of 0..0 would make the bar a busy indicator.
    const int maximum = static_cast<int>(std::max<std::uint32_t>(figures.barMaximum, 1));
    // A barMaximum of 0 becomes 1, keeping the bar determinate. The position is capped at the
    // maximum, so position 700 with maximum 500 shows a full bar.
    bar->setRange(0, maximum);
    bar->setValue(static_cast<int>(std::min<std::uint32_t>(figures.barPosition, maximum)));
    window_.setText(Control::MemoryPercent, qs(figures.percentText));
    window_.setText(Control::MemoryTotal, qs(figures.totalLabel));
}

void QtView::setProgress(int position) {
    window_.setProgress(position);
}

void QtView::setTimeLeft(std::string_view text) {
    window_.setTimeLeft(qs(text));
}

void QtView::setTitle(std::string_view title) {
    window_.setWindowTitle(qs(title));
}

// --- Option pane ---------------------------------------------------------------------------

void QtView::createPane(const std::vector<projects::PaneControlState>& controls) {
    // Every state is converted first, so PaneHost receives all rows in a single create call, in
    // the logic's order.
    std::vector<PaneControl> shown;
    shown.reserve(controls.size());
    for (const auto& state : controls) shown.push_back(paneControl(state));
    window_.pane()->create(shown);
}

void QtView::destroyPane() {
    window_.pane()->destroy();
}

void QtView::setPaneVisible(projects::ControlId id, bool visible) {
    window_.pane()->setRowVisible(id, visible);
}

void QtView::setPaneValue(const projects::PaneControlState& control) {
    PaneHost* pane = window_.pane();
    // Only kinds that hold a user value are written. A combo's items are replaced before its index
    // is set, so the index refers to the new list.
    switch (control.kind) {
        case projects::ControlKind::Edit:
            pane->setText(control.id, qs(control.text));
            break;
        case projects::ControlKind::Combo:
            pane->setItems(control.id, qsList(control.items));
            pane->setCurrentIndex(control.id, control.index);
            break;
        case projects::ControlKind::CheckBox:
            pane->setChecked(control.id, control.checked);
            break;
        case projects::ControlKind::Button:
        case projects::ControlKind::Label:
            break;
    }
}

void QtView::setPaneEnabled(bool enabled) {
    window_.pane()->setInputsEnabled(enabled);
}

// --- Window-only things --------------------------------------------------------------------

std::optional<std::filesystem::path> QtView::chooseOpenFile(const FileChooser& chooser) {
    // The logic asks before a save replaces a file, so the dialog does not ask as well.
    ui_qt::FileChoice choice{chooser.title, chooser.filter, chooser.defaultExtension, false};
    choice.folder = chooser.folder;
    return ui_qt::chooseFile(&window_, choice);
}

std::optional<std::filesystem::path> QtView::chooseSaveFile(const FileChooser& chooser) {
    // This differs from chooseOpenFile only in the fourth FileChoice field, which is true here.
    ui_qt::FileChoice choice{chooser.title, chooser.filter, chooser.defaultExtension, true};
    choice.folder = chooser.folder;
    return ui_qt::chooseFile(&window_, choice);
}

void QtView::setBusy(bool busy) {
    // Qt stacks override cursors, so each setBusy(true) needs a matching setBusy(false), or the
    // wait cursor stays.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtView::showHelp() {
    // The browser is built once, on the first request, from the localized help page in the Qt
    // resources. Later calls only bring it to the front.
    if (!help_) {
        help_ = new ui_qt::HelpBrowser(
            QCoreApplication::translate("QtView", "Tobrine Help"),
            QUrl(QStringLiteral("qrc:") +
                 ui_qt::localizedResource(QStringLiteral("/tobrine/help.html"))),
            &window_);
        help_->setObjectName(QStringLiteral("tobrine_help"));
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void QtView::showAbout(const AboutInfo& about) {
    // The box is modal: exec() returns when it is closed, and the box is destroyed when this
    // method ends.
    AboutBox box(qs(about.programVersion), qs(about.firmwareVersion), &window_);
    box.exec();
}

void QtView::openDebugConsole() {
    // This does nothing until something has set the debugConsole callback.
    if (debugConsole) debugConsole(&window_);
}

void QtView::setRecentProjects(const std::vector<std::filesystem::path>& files) {
    QStringList shown;
    for (const auto& file : files) shown << QString::fromStdString(file.string());
    window_.setRecentProjects(shown);
}

bool QtView::windowActive() const {
    return window_.isActiveWindow();
}

void QtView::notifyFinished(std::string_view title, std::string_view text) {
    // Desktops without a notification area get nothing: the status line says it all.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    // The tray icon is made on the first notification and then kept, parented to this view. Its
    // messageClicked connection is made once, together with it.
    if (!tray_) {
        tray_ = new QSystemTrayIcon(window_.windowIcon(), this);
        tray_->setToolTip(QStringLiteral("Tobrine"));
        // A click on the message brings the window back.
        connect(tray_, &QSystemTrayIcon::messageClicked, &window_, [this] {
            window_.showNormal();
            window_.raise();
            window_.activateWindow();
        });
    }
    tray_->show();
    tray_->showMessage(qs(title), qs(text), QSystemTrayIcon::Information);
}

void QtView::postWorkerEvent(DialogEvent event) {
    // Worker thread: queue and return. A queued call to this object is dropped if the view is
    // gone; an event of a closed connection is dropped by the logic.
    QMetaObject::invokeMethod(
        this,
        [this, event = std::move(event)]() mutable {
            // This runs on the GUI thread. Pushing onto pending_ before delivering keeps the
            // arrival order even when a delivery is already under way further up the stack.
            pending_.push_back(std::move(event));
            deliverPending();
        },
        Qt::QueuedConnection);
}

void QtView::deliverPending() {
    // A call that arrives while delivering_ is set, from a message box's nested event loop, only
    // leaves its event queued; the outer loop picks it up after the current event returns. Without
    // a dialog nothing is delivered, and events keep waiting.
    if (delivering_ || !dialog_) return;
    delivering_ = true;
    while (!pending_.empty()) {
        DialogEvent next = std::move(pending_.front());
        pending_.pop_front();
        // WindowRecords sees each event before the dialog handles it, so a finished operation is
        // recorded before the dialog acts on its end.
        records_.observe(next, *dialog_);  // records: the operation's record when it ends
        dialog_->deliverWorkerEvent(next);
    }
    delivering_ = false;
}

// --- Message boxes -------------------------------------------------------------------------

void QtView::show(const common::Message& message) {
    // Boxes shown here can run nested event loops, which is the case deliverPending guards
    // against.
    boxes_.show(message);
}

bool QtView::ask(std::string_view text, std::string_view title) {
    return boxes_.ask(text, title);
}

bool QtView::ask(const common::Question& question) {
    return boxes_.ask(question);
}

}  // namespace tobrine::app::qt
