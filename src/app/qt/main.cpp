#include <QApplication>

#include "app/qt/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tobrine::app::qt::MainWindow window;
    window.show();
    return app.exec();
}
