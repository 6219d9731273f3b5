#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// The help page shipped inside the program, in a window of its own beside the main window.
namespace tobrine::app::qt {

class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QString pageText() const;

  private:
    QTextBrowser* browser_ = nullptr;
};

// The About box: the program and firmware version texts the logic formats.
class AboutBox : public QDialog {
    Q_OBJECT
  public:
    AboutBox(const QString& programVersion, const QString& firmwareVersion,
             QWidget* parent = nullptr);
};

}  // namespace tobrine::app::qt
