/*
 * Runs a modal Qt file dialog set up from a FileChoice, and turns the caller's
 * "Description|pattern|" filter string into Qt name filters.
 */
#include "ui_qt/file_chooser.h"

#include <QFileDialog>
#include <QStringList>

#include "common/translate.h"
#include "convert/file_types.h"
#include "ui_qt/text.h"

namespace tobrine::ui_qt {

namespace {

// "Name (*.x)|*.x|" pairs as Qt name filters; the pattern is added where the name lacks it.
QStringList nameFilters(std::string_view filter) {
    QStringList filters;
    for (const auto& entry : convert::splitFilter(filter)) {
        QString pattern = qs(entry.pattern);
        // Qt separates several patterns in one filter with spaces, so "*.hex;*.bin" becomes "*.hex
        // *.bin".
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The logic marks its descriptions for translation in this context; the patterns stay.
        QString name = qs(common::translate("FileFilters", std::string(entry.description).c_str()));
        // A translated name that already ends in "(pattern)" keeps its text, so "Hex (*.hex)" does
        // not become "Hex (*.hex) (*.hex)".
        if (!name.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
            name += QStringLiteral(" (") + pattern + QLatin1Char(')');
        filters << name;
    }
    return filters;
}

}  // namespace

std::optional<std::filesystem::path> chooseFile(QWidget* parent, const FileChoice& choice) {
    QFileDialog dialog(parent, qs(choice.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (choice.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // This option is the inverse of confirmOverwrite: when confirmOverwrite is false, Qt does
        // not ask before replacing a file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !choice.confirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    QStringList filters = nameFilters(choice.filter);
    if (choice.allFilesToo) filters << QObject::tr("All Files (*)");
    // With no filters at all, the dialog keeps its default and lists every file.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!choice.defaultExtension.empty()) dialog.setDefaultSuffix(qs(choice.defaultExtension));
    if (!choice.folder.empty()) dialog.setDirectory(QString::fromStdString(choice.folder.string()));
    // A cancelled dialog, or one accepted with no selection, gives nothing; only the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

}  // namespace tobrine::ui_qt
