#pragma once

#include <QDialog>
#include <QString>

namespace tobrine::app::qt {

// The About box: the program and firmware version texts the logic formats.
class AboutBox : public QDialog {
    Q_OBJECT
  public:
    AboutBox(const QString& programVersion, const QString& firmwareVersion,
             QWidget* parent = nullptr);
};

}  // namespace tobrine::app::qt
