#include <QApplication>
#include <QIcon>

#include "app/main_dialog.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_view.h"
#include "app/settings.h"

// The main program: the dialog logic on its Qt window. The process ends when the window
// closes; the logic's destructor stops a running operation and closes the link.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tobrine/tobrine.png")));

    tobrine::app::qt::MainWindow window;
    tobrine::app::qt::QtView view(window);
    tobrine::app::MainDialogEnvironment environment;
    environment.settings = tobrine::app::loadSettings(view);
    tobrine::app::MainDialog dialog(view, view, std::move(environment));
    view.attach(dialog);
    dialog.initialise();
    window.show();
    return app.exec();
}
