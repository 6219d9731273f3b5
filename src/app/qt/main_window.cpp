#include "app/qt/main_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/main_dialog_view.h"
#include "app/qt/pane_host.h"
#include "common/strings.h"
#include "projects/list_figures.h"
#include "targets/target_codes.h"
#include "ui_qt/dropped_file.h"
#include "ui_qt/text.h"

// The help page and icon live in a static library, whose resources are only registered when
// asked for; this must run outside any namespace.
static void registerWindowResources() {
    Q_INIT_RESOURCE(tobrine);
}

namespace tobrine::app::qt {

using ui_qt::qs;

namespace {

// The buttons' keyboard shortcuts beside their Alt mnemonics: the frequent, safe actions only.
// Remove, Clear All, Add and FW Update keep their mnemonics alone: a stray chord must not change
// the list or the device's firmware. Help is F1 (its menu item), About Ctrl+F1.
struct ButtonShortcut {
    Control control;
    QKeyCombination keys;
};
constexpr ButtonShortcut kButtonShortcuts[] = {
    {Control::OpenProject, Qt::CTRL | Qt::Key_O}, {Control::SaveProject, Qt::CTRL | Qt::Key_S},
    {Control::Update, Qt::CTRL | Qt::Key_U},      {Control::Verify, Qt::CTRL | Qt::Key_R},
    {Control::GetData, Qt::CTRL | Qt::Key_G},
};

// A button's tooltip with its shortcut after any text it had.
void showShortcutInToolTip(QWidget* button, const QKeySequence& keys) {
    const QString shortcut = keys.toString(QKeySequence::NativeText);
    const QString before = button->toolTip();
    button->setToolTip(before.isEmpty() ? shortcut
                                        : before + QStringLiteral(" (%1)").arg(shortcut));
}

}  // namespace

QKeySequence MainWindow::shortcut(Control id) {
    if (id == Control::Help) return QKeySequence(QKeySequence::HelpContents);
    for (const ButtonShortcut& entry : kButtonShortcuts)
        if (entry.control == id) return QKeySequence(entry.keys);
    return {};
}

void DropDownCombo::showPopup() {
    emit aboutToDropDown();
    QComboBox::showPopup();
}

MainWindow::MainWindow(QWidget* parent) : QDialog(parent) {
    registerWindowResources();
    setWindowIcon(QIcon(QStringLiteral(":/tobrine/tobrine.png")));
    setObjectName(QStringLiteral("tobrine_main_window"));
    setWindowTitle(QStringLiteral("Tobrine"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto* top = new QVBoxLayout(this);
    top->addWidget(buildPortGroup());
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildConfigurationGroup(), 1);
    middle->addWidget(buildControlsGroup());
    top->addLayout(middle);
    top->addWidget(buildListArea(), 1);
    top->addWidget(buildStatusArea());

    // Reading order for the keyboard, group by group.
    const Control order[] = {
        Control::PortList,      Control::ConnectButton, Control::Description, Control::FamilyList,
        Control::InterfaceList, Control::Add,           Control::Update,      Control::Remove,
        Control::Verify,        Control::ClearAll,      Control::GetData,     Control::OpenProject,
        Control::SaveProject,   Control::FwUpdate,      Control::Help,        Control::Close,
        Control::ProjectList,
    };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(widget(order[i - 1]), widget(order[i]));

    addShortcuts();
    // Files dropped anywhere on the window are taken by their type; the description edit
    // would take the dropped name as text instead.
    setAcceptDrops(true);
    description_->setAcceptDrops(false);
}

void MainWindow::addShortcuts() {
    for (const ButtonShortcut& entry : kButtonShortcuts) {
        auto* keys = new QShortcut(QKeySequence(entry.keys), this);
        const Control id = entry.control;
        // As a click: nothing while the button is disabled.
        connect(keys, &QShortcut::activated, this, [this, id] {
            if (QAbstractButton* b = button(id); b->isEnabled() && b->isVisible()) b->click();
        });
        showShortcutInToolTip(widget(id), keys->key());
    }
    showShortcutInToolTip(widget(Control::Help), shortcut(Control::Help));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    ui_qt::acceptLocalFileDrag(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (const QString file = ui_qt::takeDroppedLocalFile(event); !file.isEmpty())
        emit fileDropped(file);
}

void MainWindow::setRecentProjects(const QStringList& files) {
    recentMenu_->clear();
    if (files.isEmpty()) {
        recentMenu_->addAction(tr("No recent projects"))->setEnabled(false);
        return;
    }
    const QFontMetrics metrics(recentMenu_->font());
    const int widest = metrics.horizontalAdvance(QLatin1Char('x')) * 70;
    for (int i = 0; i < files.size(); ++i) {
        // "&1 /path/name.pprj": a number key picks the entry; an '&' of the name stays text.
        QString shown = metrics.elidedText(files[i], Qt::ElideMiddle, widest);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QAction* item = recentMenu_->addAction(number + QLatin1Char(' ') + shown);
        item->setToolTip(files[i]);
        connect(item, &QAction::triggered, this,
                [this, file = files[i]] { emit recentProjectChosen(file); });
    }
}

QGroupBox* MainWindow::buildPortGroup() {
    auto* group = new QGroupBox(tr("Port Control"));
    auto* row = new QHBoxLayout(group);
    portList_ = new DropDownCombo;
    portList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    portList_->setMinimumContentsLength(28);
    auto* status = new QLineEdit;
    status->setReadOnly(true);
    status->setFocusPolicy(Qt::NoFocus);
    status->setMinimumWidth(status->fontMetrics().horizontalAdvance(
                                qs(common::translatedText(common::StringId::Disconnected))) *
                            2);
    widgets_[Control::PortList] = portList_;
    widgets_[Control::ConnectionStatus] = status;
    row->addWidget(portList_, 2);
    row->addWidget(status, 1);
    row->addWidget(addButton(Control::ConnectButton, tr("&Connect")));
    return group;
}

QGroupBox* MainWindow::buildConfigurationGroup() {
    auto* group = new QGroupBox(tr("Configuration"));
    auto* grid = new QGridLayout(group);

    auto* number = new QLineEdit;
    number->setReadOnly(true);
    number->setFocusPolicy(Qt::NoFocus);
    number->setFixedWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    description_ = new QLineEdit;
    description_->setMaxLength(kDescriptionMaxChars);
    familyList_ = new QComboBox;
    interfaceList_ = new QComboBox;
    for (QComboBox* combo : {familyList_, interfaceList_}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(14);
    }
    widgets_[Control::ProjectNumber] = number;
    widgets_[Control::Description] = description_;
    widgets_[Control::FamilyList] = familyList_;
    widgets_[Control::InterfaceList] = interfaceList_;

    auto labelFor = [](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        return label;
    };
    grid->addWidget(new QLabel(tr("Project #:")), 0, 0);
    grid->addWidget(number, 0, 1, Qt::AlignLeft);
    grid->addWidget(labelFor(tr("Descri&ption:"), description_), 0, 2);
    grid->addWidget(description_, 0, 3);
    grid->addWidget(labelFor(tr("&Target device:"), familyList_), 1, 0);
    grid->addWidget(familyList_, 1, 1);
    grid->addWidget(labelFor(tr("&Interface:"), interfaceList_), 1, 2);
    grid->addWidget(interfaceList_, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);

    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("option_pane"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(6, 6, 6, 6);
    pane_ = new PaneHost;
    // Room for the largest pane of any family and device, so the window keeps its size.
    std::vector<projects::PaneLayout> panes;
    for (targets::Family family : targets::familiesInSelectorOrder()) {
        panes.push_back(projects::paneLayout(family, targets::Device{}));
        for (targets::Device device : targets::devicesOffered(family))
            panes.push_back(projects::paneLayout(family, device));
    }
    pane_->reserveSpaceFor(panes);
    frameLayout->addWidget(pane_);
    grid->addWidget(frame, 2, 0, 1, 4);
    grid->setRowStretch(2, 1);
    return group;
}

QPushButton* MainWindow::addButton(Control id, const QString& text) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    button->setObjectName(QStringLiteral("button_%1").arg(static_cast<int>(id)));
    widgets_[id] = button;
    return button;
}

// A button whose click does its own thing and whose arrow opens a menu, as tall as the push
// buttons beside it.
QToolButton* MainWindow::addMenuButton(Control id, const QString& text) {
    auto* button = new QToolButton;
    button->setText(text);
    button->setObjectName(QStringLiteral("button_%1").arg(static_cast<int>(id)));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setMinimumHeight(QPushButton(QStringLiteral("X")).sizeHint().height());
    button->setMenu(new QMenu(button));
    widgets_[id] = button;
    return button;
}

QGroupBox* MainWindow::buildControlsGroup() {
    auto* group = new QGroupBox(tr("Controls"));
    auto* grid = new QGridLayout(group);
    QPushButton* add = addButton(Control::Add, tr("&Add"));
    // Add shows "Please wait..." while it builds: room for that text from the start, so the
    // column (and the window) keeps its width.
    add->setText(qs(common::translatedText(common::StringId::PleaseWait)));
    add->setMinimumWidth(add->sizeHint().width());
    add->setText(tr("&Add"));
    grid->addWidget(add, 0, 0);
    grid->addWidget(addButton(Control::Update, tr("&Update")), 0, 1);
    grid->addWidget(addButton(Control::Remove, tr("&Remove")), 1, 0);
    grid->addWidget(addButton(Control::Verify, tr("&Verify")), 1, 1);
    grid->addWidget(addButton(Control::ClearAll, tr("C&lear All")), 2, 0);
    grid->addWidget(addButton(Control::GetData, tr("&Get Data")), 2, 1);
    QToolButton* open = addMenuButton(Control::OpenProject, tr("&Open Project"));
    // Its own width, arrow included: a longer caption (another language) is never cut.
    open->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    recentMenu_ = open->menu();
    recentMenu_->setObjectName(QStringLiteral("recent_projects_menu"));
    recentMenu_->setTitle(tr("Recent projects"));
    recentMenu_->setToolTipsVisible(true);
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::recentProjectsRequested);
    grid->addWidget(open, 3, 0);
    grid->addWidget(addButton(Control::SaveProject, tr("&Save Project")), 3, 1);
    grid->addWidget(addButton(Control::FwUpdate, tr("&FW Update")), 4, 0);
    grid->setRowMinimumHeight(5, 8);
    grid->setRowStretch(5, 1);
    grid->addWidget(addButton(Control::Close, tr("Clos&e")), 6, 1);
    // Click: the help page; its arrow also offers the About box, which a Linux window has no
    // system menu for. Both items carry window-wide shortcuts, so the keyboard reaches them
    // without the menu.
    QToolButton* help = addMenuButton(Control::Help, tr("&Help"));
    QMenu* menu = help->menu();
    menu->setObjectName(QStringLiteral("help_menu"));
    auto* helpItem = menu->addAction(tr("&Help"), this, &MainWindow::helpRequested);
    helpItem->setShortcut(QKeySequence::HelpContents);
    auto* aboutItem = menu->addAction(qs(common::translatedText(common::StringId::AboutMenu)), this,
                                      &MainWindow::aboutRequested);
    // Not Alt+A: "&Add" and "Clear &All" hold that mnemonic.
    aboutItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    addAction(helpItem);
    addAction(aboutItem);
    connect(help, &QToolButton::clicked, this, &MainWindow::helpRequested);
    grid->addWidget(help, 6, 0);

    return group;
}

QWidget* MainWindow::buildListArea() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    projectList_ = new QTreeWidget;
    projectList_->setFont(fixed);
    projectList_->setColumnCount(1);
    projectList_->setHeaderHidden(true);
    projectList_->setUniformRowHeights(true);
    projectList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    projectList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    projectList_->header()->setStretchLastSection(false);
    // Four lines at least (two projects with descriptions), so the window fits small screens.
    projectList_->setMinimumHeight(QFontMetrics(fixed).height() * 4 +
                                   2 * projectList_->frameWidth());

    listHeading_ = new QLabel;
    listHeading_->setFont(fixed);
    listHeading_->setTextFormat(Qt::PlainText);
    // Start the heading where the list's top-level lines start, so the columns line up.
    const int frame = projectList_->frameWidth();
    const int itemMargin = projectList_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    listHeading_->setContentsMargins(frame + projectList_->indentation() + itemMargin, 0, 0, 0);

    widgets_[Control::ListHeading] = listHeading_;
    widgets_[Control::ProjectList] = projectList_;
    column->addWidget(listHeading_);
    column->addWidget(projectList_, 1);
    return area;
}

QWidget* MainWindow::buildStatusArea() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);

    auto* memory = new QHBoxLayout;
    memoryBar_ = new QProgressBar;
    memoryBar_->setRange(0, 100);
    memoryBar_->setValue(0);
    memoryBar_->setTextVisible(false);
    auto* percent = new QLabel(QStringLiteral("0%"));
    percent->setMinimumWidth(percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* total = new QLabel;
    total->setMinimumWidth(
        total->fontMetrics().horizontalAdvance(qs(projects::usageFigures(0, 0xFFFFFF).totalLabel)));
    memory->addWidget(new QLabel(tr("Memory used:")));
    memory->addWidget(memoryBar_, 1);
    memory->addWidget(percent);
    memory->addWidget(total);
    widgets_[Control::MemoryBar] = memoryBar_;
    widgets_[Control::MemoryPercent] = percent;
    widgets_[Control::MemoryTotal] = total;

    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    widgets_[Control::Progress] = progress_;

    auto* status = new QLabel;
    status->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    status->setTextFormat(Qt::PlainText);
    status->setMinimumHeight(status->fontMetrics().height() + 6);
    // A long status text is cut at the window's edge instead of widening the window.
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    widgets_[Control::Status] = status;

    // The status line and the operation's progress share a line, so the window fits small
    // screens.
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(status, 3);
    statusLine->addWidget(progress_, 2);
    column->addLayout(memory);
    column->addLayout(statusLine);
    return area;
}

QAbstractButton* MainWindow::button(Control id) const {
    return qobject_cast<QAbstractButton*>(widget(id));
}

void MainWindow::setText(Control id, const QString& text) {
    QWidget* w = widget(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* anyButton = qobject_cast<QAbstractButton*>(w))
        anyButton->setText(text);
}

QString MainWindow::text(Control id) const {
    QWidget* w = widget(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* anyButton = qobject_cast<QAbstractButton*>(w)) return anyButton->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return {};
}

void MainWindow::setMemory(int percentBar, const QString& percentText, const QString& totalText) {
    memoryBar_->setValue(std::clamp(percentBar, 0, 100));
    setText(Control::MemoryPercent, percentText);
    setText(Control::MemoryTotal, totalText);
}

void MainWindow::setProgress(int position) {
    progress_->setValue(std::clamp(position, 0, 100));
}

// The time left is written on the bar itself, so the window keeps its controls and layout.
void MainWindow::setTimeLeft(const QString& text) {
    progress_->setFormat(text);
    progress_->setTextVisible(!text.isEmpty());
}

void MainWindow::fitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // Room for the frame and title bar the window manager adds.
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    resize(sizeHint().boundedTo(room).expandedTo(minimumSizeHint()));
}

void MainWindow::reject() {
    // Esc asks the logic to close (it stops, disconnects and then closes the window); the
    // window's own close, once the logic has asked for it, ends the dialog.
    if (closing)
        QDialog::reject();
    else
        emit closeRequested();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    emit closeRequested();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter must not press a button the user did not choose.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tobrine::app::qt
