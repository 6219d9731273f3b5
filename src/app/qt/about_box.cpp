/*
 * Builds the modal About dialog: the icon on the left beside a two-row form with the program and
 * firmware version texts, which arrive already formatted, and an OK button below that accepts it.
 * The version labels carry object names, so they can be found by name.
 */
#include "app/qt/about_box.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tobrine::app::qt {

AboutBox::AboutBox(const QString& programVersion, const QString& firmwareVersion, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("tobrine_about"));
    setWindowTitle(tr("About Marrowpine Update"));
    // Passing this makes the box the dialog's layout, which layout() returns below.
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
    form->addRow(tr("Marrowpine Update Version:"), program);
    form->addRow(tr("Marrowpine Firmware Version:"), firmware);
    row->addLayout(form, 1);
    top->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    top->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tobrine::app::qt
