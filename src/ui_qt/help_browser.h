#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QTextBrowser;

// A program's help page in a window of its own, with a Close button; links to the web open in
// the desktop's browser.
namespace tobrine::ui_qt {

class HelpBrowser : public QDialog {
    Q_OBJECT
  public:
    // The page at `source` (a resource of the program).
    HelpBrowser(const QString& title, const QUrl& source, QWidget* parent = nullptr);
    // The page given as HTML.
    HelpBrowser(const QString& title, const QString& html, QWidget* parent = nullptr);
    QString pageText() const;

  private:
    explicit HelpBrowser(const QString& title, QWidget* parent);

    QTextBrowser* browser_ = nullptr;
};

}  // namespace tobrine::ui_qt
