/*
 * Builds the configurator's main window in Qt and supplies the view members used by the logic
 * object that is constructed with this dialog. The constructor lays out the target and interface
 * combo boxes, the parameter list, the file name and status lines and a column of buttons, then
 * routes every user action to a method of logic_. The public setters, file choosers, message sink
 * and parameter dialog give that logic access to the widgets. Setters that change a combo box
 * block its signals, so a change made from the logic is not reported back as a user change. Help,
 * About and file drops are handled here, and a drop is passed on to the logic.
 */
#include "config_tool/qt/config_main_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "config_tool/qt/parameter_dialog.h"
#include "ui_qt/dropped_file.h"
#include "ui_qt/file_chooser.h"
#include "ui_qt/help_browser.h"
#include "ui_qt/message_box_sink.h"
#include "ui_qt/text.h"

namespace cfg = tobrine::config_tool;
namespace ui_qt = tobrine::ui_qt;

namespace tobrine::config_tool::qt {

namespace {

// The whole page is one entry of the translation, so a language brings its own help.
const char* const kHelpText = QT_TRANSLATE_NOOP("ConfigHelp", R"(<h3>TobrineConfig</h3>
<p>TobrineConfig describes an I2C EEPROM or SPI flash that the main program's built-in tables
do not list, in a configuration file (<tt>.pcfg</tt>) that a FLASH project can name.</p>
<ol>
<li>Choose <b>FLASH/EEPROM</b> as the target device and the interface of the memory.</li>
<li><b>New</b> asks for every parameter in turn; <b>Open</b> reads an existing file (older I2C
versions are converted).</li>
<li><b>Modify</b> steps through all parameters again; a double-click on a line edits that value
alone.</li>
<li><b>Save</b> writes the file; a file that was opened or saved before is written back in
place.</li>
</ol>
<p>In the parameter dialog, <b>Continue</b> takes the value and goes on, <b>Back</b> returns to the
previous value (on the first one it ends the run), <b>Cancel</b> stops the run and <b>Close</b>
ends it on the last value. Hexadecimal values take the digits 0-9 and A-F only; decimal values
are stored in the field's size. The sector erase bit mask is typed as hex digits, two per byte,
first byte first.</p>
<p><b>Export Configuration...</b> on this menu writes the configuration as commented text.</p>)");

}  // namespace

// Widgets are created with this dialog as their Qt parent, which deletes them with it; only the
// message sink is held by unique_ptr. start() runs only after the layout and every connection are
// in place, so what it sets reaches finished widgets and later user changes reach logic_.
CTobrineConfigDlg::CTobrineConfigDlg(QWidget* parent)
    : QDialog(parent),
      target_(new QComboBox(this)),
      interface_(new QComboBox(this)),
      list_(new QListWidget(this)),
      fileName_(new QLineEdit(this)),
      status_(new QLabel(this)),
      new_(new QPushButton(tr("&New"), this)),
      open_(new QPushButton(tr("&Open"), this)),
      save_(new QPushButton(tr("&Save"), this)),
      modify_(new QPushButton(tr("Modify"), this)),
      help_(new QPushButton(tr("&Help"), this)),
      close_(new QPushButton(tr("&Close"), this)),
      parameter_(new CTobrineParam(this)),
      sink_(std::make_unique<ui_qt::MessageBoxSink>(this, QStringLiteral("TobrineConfig"))),
      logic_(*this) {
    setWindowTitle(ui_qt::qs(cfg::configuratorTitle()));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    // Object names identify the widgets regardless of the translated label texts.
    target_->setObjectName("target");
    interface_->setObjectName("interface");
    list_->setObjectName("parameters");
    fileName_->setObjectName("configFile");
    status_->setObjectName("status");
    new_->setObjectName("new");
    open_->setObjectName("open");
    save_->setObjectName("save");
    modify_->setObjectName("modify");
    help_->setObjectName("help");
    close_->setObjectName("close");

    // The target list is filled once here; the interface list is filled later through
    // setInterfaceItems.
    target_->addItems(ui_qt::qsList(cfg::targetItems()));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    list_->setFont(fixed);
    // Room for the value column and the longest prompt.
    list_->setMinimumSize(QFontMetrics(fixed).horizontalAdvance(QString(68, 'M')),
                          QFontMetrics(fixed).lineSpacing() * 26);
    fileName_->setReadOnly(true);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* targetLabel = new QLabel(tr("&Target device:"), this);
    targetLabel->setBuddy(target_);
    auto* interfaceLabel = new QLabel(tr("&Interface:"), this);
    interfaceLabel->setBuddy(interface_);
    auto* fileLabel = new QLabel(tr("Config &file:"), this);
    fileLabel->setBuddy(fileName_);

    auto* selectors = new QHBoxLayout;
    selectors->addWidget(targetLabel);
    selectors->addWidget(target_, 1);
    selectors->addSpacing(12);
    selectors->addWidget(interfaceLabel);
    selectors->addWidget(interface_, 1);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(fileName_, 1);

    auto* group = new QGroupBox(tr("Configuration"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(selectors);
    groupLayout->addWidget(list_, 1);
    groupLayout->addLayout(fileRow);

    // Help is a menu button. The export action lives in its menu and is kept in export_ so that
    // enable() can switch it like the buttons.
    auto* helpMenu = new QMenu(help_);
    helpMenu->addAction(tr("&Help"), this, &CTobrineConfigDlg::showHelp);
    helpMenu->addSeparator();
    export_ = helpMenu->addAction(tr("&Export Configuration..."), this,
                                  [this] { logic_.exportConfiguration(); });
    helpMenu->addAction(tr("&About TobrineConfig..."), this, &CTobrineConfigDlg::showAbout);
    help_->setMenu(helpMenu);

    auto* buttons = new QVBoxLayout;
    // Auto-default is turned off on every button so that Return is not taken by a button while the
    // list has focus.
    for (QPushButton* b : {new_, open_, save_, modify_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    for (QPushButton* b : {help_, close_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* body = new QHBoxLayout;
    body->addWidget(group, 1);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(status_);

    setTabOrder(target_, interface_);
    setTabOrder(interface_, list_);
    setTabOrder(list_, fileName_);
    setTabOrder(fileName_, new_);

    // The setters below block these signals, so only changes made by the user reach logic_.
    connect(target_, &QComboBox::currentIndexChanged, this,
            [this](int index) { logic_.targetChanged(index); });
    connect(interface_, &QComboBox::currentIndexChanged, this,
            [this](int index) { logic_.interfaceChanged(index); });
    connect(new_, &QPushButton::clicked, this, [this] { logic_.newConfiguration(); });
    connect(open_, &QPushButton::clicked, this, [this] { logic_.openConfiguration(); });
    connect(save_, &QPushButton::clicked, this, [this] { logic_.saveConfiguration(); });
    connect(modify_, &QPushButton::clicked, this, [this] { logic_.modifyConfiguration(); });
    // Close accepts the dialog directly, without asking the logic.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { logic_.listLineActivated(list_->row(item)); });

    setAcceptDrops(true);
    logic_.start();
}

CTobrineConfigDlg::~CTobrineConfigDlg() = default;

void CTobrineConfigDlg::dragEnterEvent(QDragEnterEvent* event) {
    ui_qt::acceptLocalFileDrag(event);
}

void CTobrineConfigDlg::dropEvent(QDropEvent* event) {
    // Only a local file is opened; an empty name means the drop held none, and nothing happens.
    if (const QString file = ui_qt::takeDroppedLocalFile(event); !file.isEmpty())
        logic_.openDroppedFile(file.toStdString());
}

void CTobrineConfigDlg::selectTarget(int index) {
    // The blocker keeps currentIndexChanged from returning to the logic a change it made itself.
    const QSignalBlocker block(target_);
    target_->setCurrentIndex(index);
}

void CTobrineConfigDlg::setInterfaceItems(const std::vector<std::string>& items) {
    const QSignalBlocker block(interface_);
    // Without the blocker, clearing and refilling would report index changes on their own.
    interface_->clear();
    interface_->addItems(ui_qt::qsList(items));
}

void CTobrineConfigDlg::selectInterface(int index) {
    const QSignalBlocker block(interface_);
    interface_->setCurrentIndex(index);
}

void CTobrineConfigDlg::enable(cfg::ConfigControl control, bool enabled) {
    switch (control) {
        case cfg::ConfigControl::InterfaceCombo:
            interface_->setEnabled(enabled);
            return;
        case cfg::ConfigControl::New:
            new_->setEnabled(enabled);
            return;
        case cfg::ConfigControl::Open:
            open_->setEnabled(enabled);
            return;
        case cfg::ConfigControl::Save:
            save_->setEnabled(enabled);
            return;
        case cfg::ConfigControl::Modify:
            modify_->setEnabled(enabled);
            return;
        case cfg::ConfigControl::Export:
            // Export is a menu action rather than a button, so it has its own member.
            export_->setEnabled(enabled);
            return;
    }
}

void CTobrineConfigDlg::setList(const std::vector<std::string>& lines) {
    // The row is read before clear(), which resets the current row.
    const int row = list_->currentRow();
    list_->clear();
    list_->addItems(ui_qt::qsList(lines));
    // An empty list has no row to select, and focus stays where it was.
    if (lines.empty()) return;
    // A redisplay after editing one line keeps that line selected; a fresh list starts on its
    // first line, with the keyboard on it (arrows pick a line, Return edits it).
    list_->setCurrentRow(row >= 0 && row < list_->count() ? row : 0);
    list_->setFocus();
}

void CTobrineConfigDlg::setConfigFileName(const std::string& path) {
    fileName_->setText(ui_qt::qs(path));
}

void CTobrineConfigDlg::setStatus(const std::string& text) {
    status_->setText(ui_qt::qs(text));
}

namespace {

// "Name (*.x)" as the chooser's "Name (*.x)|*.x|" pair, with every file offered too.
ui_qt::FileChoice fileChoice(const cfg::FileDialogRequest& request, bool save) {
    const std::string& name = request.filter;
    // The pattern is the text between the last '(' and the last ')'. "Config files (*.pcfg)" gives
    // "*.pcfg" and the filter "Config files (*.pcfg)|*.pcfg|". A name without both brackets in
    // that order falls back to "*".
    const auto open = name.rfind('(');
    const auto close = name.rfind(')');
    const std::string pattern =
        open != std::string::npos && close != std::string::npos && close > open
            ? name.substr(open + 1, close - open - 1)
            : std::string("*");
    ui_qt::FileChoice choice;
    choice.filter = name + "|" + pattern + "|";
    choice.defaultExtension = request.defaultSuffix;
    choice.save = save;
    choice.allFilesToo = true;
    choice.confirmOverwrite = true;
    return choice;
}

}  // namespace

std::optional<std::filesystem::path> CTobrineConfigDlg::chooseFileToOpen(
    const cfg::FileDialogRequest& request) {
    return ui_qt::chooseFile(this, fileChoice(request, false));
}

std::optional<std::filesystem::path> CTobrineConfigDlg::chooseFileToSave(
    const cfg::FileDialogRequest& request) {
    return ui_qt::chooseFile(this, fileChoice(request, true));
}

// The sink is owned by the dialog, so the reference stays valid until the dialog is destroyed.
tobrine::common::MessageSink& CTobrineConfigDlg::messages() {
    return *sink_;
}

cfg::ParameterDialogView& CTobrineConfigDlg::parameterDialog() {
    // The parameter dialog is a child of this window and is reused for every edit.
    return *parameter_;
}

void CTobrineConfigDlg::showHelp() {
    // The page is translated as one whole entry when it is shown, so the language active at that
    // moment decides the text.
    ui_qt::HelpBrowser help(tr("TobrineConfig Help"),
                            QCoreApplication::translate("ConfigHelp", kHelpText), this);
    help.exec();
}

void CTobrineConfigDlg::showAbout() {
    // The version text is trimmed before it is put into the about box.
    QMessageBox::about(this, tr("About TobrineConfig"),
                       tr("<b>TobrineConfig</b><br>Version %1<br><br>%2")
                           .arg(ui_qt::qs(cfg::configuratorVersionText()).trimmed(),
                                tr("Custom target configurations for I2C EEPROMs and SPI "
                                   "flashes.")));
}

}  // namespace tobrine::config_tool::qt
