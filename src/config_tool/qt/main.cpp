/*
 * Starts the Qt configurator: names the application and its desktop file, installs translations
 * before any widget is built, then shows the main dialog and runs the event loop.
 */
#include <QApplication>

#include "config_tool/qt/config_main_dialog.h"
#include "ui_qt/translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TobrineConfig");
    QApplication::setDesktopFileName("tobrine-config");
    tobrine::ui_qt::installTranslations();
    tobrine::config_tool::qt::CTobrineConfigDlg dialog;
    dialog.show();
    return QApplication::exec();
}
