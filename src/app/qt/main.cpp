#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/main_dialog.h"
#include "app/qt/main_window.h"
#include "app/qt/project_data_views.h"
#include "app/qt/qt_view.h"
#include "common/settings_store.h"
#include "common/version.h"
#include "debug/qt/debug_dialog.h"
#include "emu/parallel_board.h"
#include "link/link_session.h"
#include "link/parallel_session.h"
#include "session/settings.h"
#include "ui_qt/translations.h"

namespace {

// The program's link factory: USB entries on the serial link, the entries COM1-COM3 on the
// parallel-port link, whose lines lead to a simulated board where the settings ask for one.
tobrine::link::LinkFactory linkFactory(const tobrine::common::SettingsStore& store) {
    return [backends = tobrine::emu::parallelBackends(store)](
               const tobrine::link::SSerInfo& port, const tobrine::link::SessionContext& context)
               -> std::unique_ptr<tobrine::link::LinkSession> {
        if (!port.usbLink) return tobrine::link::makeParallelLinkSession(context, backends);
        return tobrine::link::makeDefaultLinkSession(port, context);
    };
}

}  // namespace

// The main program: the dialog logic on its Qt window. The process ends when the window
// closes; the logic's destructor stops a running operation and closes the link.
int main(int argc, char** argv) {
    // The window takes no arguments; --help and --version answer on the terminal (and for the
    // man page) instead of opening it.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "Usage: tobrine [--help] [--version]\n"
                "The main window of the Tobrine programmer: connect to the device, add projects,\n"
                "write, verify and read them back, keep them in project files (.pprj) and\n"
                "update the device's firmware (.ktv). Settings come from\n"
                "$XDG_CONFIG_HOME/Tarvelon/MarrowpineSuite.conf or the file TOBRINE_SETTINGS\n"
                "names. Without hardware, start tobrine-emu first: it shows in the port list.\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tobrine %s\n", tobrine::common::kVersionText);
            return 0;
        }
    }
    QApplication app(argc, argv);
    // The user's language before the first window or worker: the CLI's English is untouched.
    tobrine::ui_qt::installTranslations();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tobrine/tobrine.png")));

    tobrine::app::qt::MainWindow window;
    tobrine::app::qt::QtView view(window);
    // The settings file also says whether COM1-COM3 lead to a simulated board.
    tobrine::common::SettingsStore store;
    tobrine::app::MainDialogEnvironment environment;
    environment.settings =
        tobrine::session::loadSettings(store, tobrine::common::SettingsStore::defaultPath(), view);
    environment.linkFactory = linkFactory(store);
    // The stored SPI target and the recent files live in the same settings file.
    environment.settingsPath = tobrine::common::SettingsStore::defaultPath();
    environment.recentFilesPath = environment.settingsPath;
    tobrine::app::MainDialog dialog(view, view, std::move(environment));
    view.attach(dialog);
    // One console for the whole run, so its fields and selection survive reopening.
    tobrine::debug::DebugConsoleHost debugHost(view, tobrine::emu::parallelBackends(store));
    view.debugConsole = [&](QWidget* parent) { debugHost.open(parent, dialog.debugFlash()); };
    auto* dataViews = new tobrine::dataview::qt::ProjectDataViews(*window.projectList(), dialog,
                                                                  view, view, window);
    view.compareFailed = [dataViews](const tobrine::link::CompareDifference& difference) {
        dataViews->offerAtDifference(difference);
    };
    dialog.initialise();
    window.fitToScreen();
    window.show();
    return QApplication::exec();
}
