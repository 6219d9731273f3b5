/*
 * Builds the help window and a second About dialog. The help window shows the page from the
 * program's Qt resources in a text browser, above a Close button; pageText() gives that page back
 * as plain text. The About dialog here is laid out as in about_box.cpp, but its texts do not pass
 * through tr().
 */
#include "app/qt/help_window.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tobrine::app::qt {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("tobrine_help"));
    setWindowTitle(QStringLiteral("Tobrine Help"));
    auto* layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser;
    // Links in the page open in the desktop's browser rather than inside this window.
    browser_->setOpenExternalLinks(true);
    // The qrc: scheme reads the page from resources compiled into the program.
    browser_->setSource(QUrl(QStringLiteral("qrc:/tobrine/help.html")));
    layout->addWidget(browser_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close emits rejected; it is connected to close() to hide the window.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    // Only a starting size; unlike the About box, this window stays resizable.
    resize(640, 560);
}

// The text as displayed, without markup.
QString HelpWindow::pageText() const {
    return browser_->toPlainText();
}

AboutBox::AboutBox(const QString& programVersion, const QString& firmwareVersion, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("tobrine_about"));
    setWindowTitle(QStringLiteral("About Marrowpine Update"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(QPixmap(QStringLiteral(":/tobrine/tobrine.png")));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    auto* form = new QFormLayout;
    auto* program = new QLabel(programVersion);
    program->setObjectName(QStringLiteral("about_program_version"));
    auto* firmware = new QLabel(firmwareVersion);
    firmware->setObjectName(QStringLiteral("about_firmware_version"));
    form->addRow(QStringLiteral("Marrowpine Update Version:"), program);
    form->addRow(QStringLiteral("Marrowpine Firmware Version:"), firmware);
    row->addLayout(form, 1);
    top->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    top->addWidget(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tobrine::app::qt
