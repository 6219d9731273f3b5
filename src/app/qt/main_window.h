#pragma once

#include <QComboBox>
#include <QDialog>

#include <map>

#include "app/main_dialog_view.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QAbstractButton;
class QPushButton;
class QTreeWidget;
class QGroupBox;
class QMenu;
class QToolButton;

// The main window's widgets: the port, configuration and control groups, the project list,
// the memory and progress bars and the status line. It only holds and lays out widgets; what
// they show, whether they are enabled and what a click does come from the dialog logic through
// the view (qt_view.h).
namespace tobrine::app::qt {

class PaneHost;

using app::Control;

// A drop-down list that says when it is about to drop down, so its entries can be refilled
// first.
class DropDownCombo : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
    void showPopup() override;
  signals:
    void aboutToDropDown();
};

class MainWindow : public QDialog {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);

    QWidget* widget(Control id) const { return widgets_.at(id); }
    QAbstractButton* button(Control id) const;
    DropDownCombo* portList() const { return portList_; }
    QComboBox* familyList() const { return familyList_; }
    QComboBox* interfaceList() const { return interfaceList_; }
    QLineEdit* description() const { return description_; }
    PaneHost* pane() const { return pane_; }
    QTreeWidget* projectList() const { return projectList_; }
    QLabel* listHeading() const { return listHeading_; }

    void setText(Control id, const QString& text);
    QString text(Control id) const;
    void setMemory(int percentBar, const QString& percentText, const QString& totalText);
    void setProgress(int position);
    void setTimeLeft(const QString& text);
    // Its preferred size, made smaller where the screen it opens on has less room.
    void fitToScreen();
    // The entries of Open Project's drop-down, most recent first.
    void setRecentProjects(const QStringList& files);
    QMenu* recentProjectsMenu() const { return recentMenu_; }
    // The keyboard shortcut of a button; empty when it has none.
    static QKeySequence shortcut(Control id);

  signals:
    // Esc and the window's close box; the logic decides what closing means.
    void closeRequested();
    void helpRequested();
    void aboutRequested();
    // Open Project's drop-down is about to open, and one of its files was chosen.
    void recentProjectsRequested();
    void recentProjectChosen(const QString& file);
    // A local file was dropped anywhere on the window.
    void fileDropped(const QString& file);

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QGroupBox* buildPortGroup();
    QGroupBox* buildConfigurationGroup();
    QGroupBox* buildControlsGroup();
    QWidget* buildListArea();
    QWidget* buildStatusArea();
    QPushButton* addButton(Control id, const QString& text);
    QToolButton* addMenuButton(Control id, const QString& text);
    void addShortcuts();

    std::map<Control, QWidget*> widgets_;
    DropDownCombo* portList_ = nullptr;
    QComboBox* familyList_ = nullptr;
    QComboBox* interfaceList_ = nullptr;
    QLineEdit* description_ = nullptr;
    PaneHost* pane_ = nullptr;
    QTreeWidget* projectList_ = nullptr;
    QLabel* listHeading_ = nullptr;
    QProgressBar* memoryBar_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QMenu* recentMenu_ = nullptr;

  public:
    // Set while the logic itself closes the window, so that close is not asked for again.
    bool closing = false;
};

}  // namespace tobrine::app::qt
