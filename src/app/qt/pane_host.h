#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <string_view>
#include <vector>

#include "projects/add/pane_layout.h"

class QGridLayout;
class QLabel;

// The widgets of one add-project option pane, built from the pane model: each control with its
// label, text limit and initial value, laid out in rows. It holds no rule of its own: what is
// shown, chosen or hidden is set from outside, and user actions are passed on as signals.
namespace tobrine::app::qt {

using projects::ControlId;

// One control as the pane shows it: what it is, its label and limit, and its current value.
// A pane text (label or placeholder entry) in the user's language: the pane tables mark theirs
// for translation in one context.
QString paneText(std::string_view text);

struct PaneControl {
    ControlId id;
    projects::ControlKind kind;
    QString label;
    int maxChars = 0;
    bool visible = true;
    QString text;       // edits
    QStringList items;  // combos
    int index = -1;     // combos
    bool checked = false;
};

class PaneHost : public QWidget {
    Q_OBJECT
  public:
    explicit PaneHost(QWidget* parent = nullptr);

    // Replaces the current pane by these controls, in their order.
    void create(const std::vector<PaneControl>& controls);
    void destroy();
    // Keeps the host as tall as the tallest and as wide as the widest of these panes, so the
    // window does not jump when the pane changes.
    void reserveSpaceFor(const std::vector<projects::PaneLayout>& layouts);

    bool has(ControlId id) const { return controls_.contains(id); }
    QWidget* widget(ControlId id) const;

    void setItems(ControlId id, const QStringList& items);
    void setCurrentIndex(ControlId id, int index);
    int currentIndex(ControlId id) const;
    void setText(ControlId id, const QString& text);
    QString text(ControlId id) const;
    void setChecked(ControlId id, bool checked);
    bool isChecked(ControlId id) const;
    // Shows or hides a control together with its label (and a file edit's Browse button).
    void setRowVisible(ControlId id, bool visible);
    void setInputsEnabled(bool enabled);

  signals:
    // Only what the user did; values set through the methods above send nothing.
    void comboActivated(tobrine::projects::ControlId id, int index);
    void textEdited(tobrine::projects::ControlId id, const QString& text);
    void checkClicked(tobrine::projects::ControlId id, bool checked);
    void browseClicked(tobrine::projects::ControlId id);

  private:
    struct Control {
        QWidget* widget = nullptr;
        QLabel* label = nullptr;
    };
    QWidget* makeControl(const PaneControl& control, QLabel*& label);
    void build(QWidget* into, const std::vector<PaneControl>& entries);

    QWidget* content_ = nullptr;
    std::map<ControlId, Control> controls_;
};

}  // namespace tobrine::app::qt
