/*
 * Builds the widgets of one option pane from a list of PaneControl values and places them on a
 * five-column grid, where file edits, check-box lines, label lines and the clock pair each take
 * their own row shape. create replaces any earlier pane by building into a fresh content widget,
 * and destroy clears the id map and schedules the old content for deletion. The setters and
 * getters find a control by its id in controls_, and the setters block the widget's signals so
 * that only user actions reach the signals connected in makeControl. reserveSpaceFor builds each
 * layout once into a throwaway widget to measure it.
 */
#include "app/qt/pane_host.h"
#include "common/translate.h"
#include "ui_qt/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tobrine::app::qt {

// Empty text stays empty without a translation lookup; the copy into std::string gives translate a
// null-terminated string, which a string_view need not be.
QString paneText(std::string_view text) {
    if (text.empty()) return {};
    return ui_qt::qs(common::translate("PaneLayout", std::string(text).c_str()));
}

using ui_qt::qs;

namespace {

using projects::ControlKind;
using projects::ControlTraits;
using projects::PaneEntry;

// Grid columns: a label and its field, twice. A file row's edit and Browse button share one line
// across the fields, so the buttons take no column of their own.
constexpr int kLabel0 = 0, kField0 = 1, kLabel1 = 3, kField1 = 4, kColumns = 5;
// Check boxes per line, so the TI pane's erase choices stay on a line of their own.
constexpr int kChecksPerLine = 4;

// The Browse button that belongs to a file edit, and back.
ControlId partnerOf(ControlId id) {
    // Any id other than the four file ids maps to itself, so setRowVisible then simply visits the
    // same id twice.
    switch (id) {
        case ControlId::DataFile:
            return ControlId::DataFileBrowse;
        case ControlId::ConfigFile:
            return ControlId::ConfigFileBrowse;
        case ControlId::DataFileBrowse:
            return ControlId::DataFile;
        case ControlId::ConfigFileBrowse:
            return ControlId::ConfigFile;
        default:
            return id;
    }
}

bool isFileEdit(ControlId id) {
    return id == ControlId::DataFile || id == ControlId::ConfigFile;
}

}  // namespace

// This layout holds only the content widget that create adds, with no margin around it.
PaneHost::PaneHost(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWidget* PaneHost::makeControl(const PaneControl& control, QLabel*& label) {
    const ControlId id = control.id;
    label = nullptr;
    switch (control.kind) {
        case ControlKind::Edit: {
            auto* edit = new QLineEdit;
            // A file dropped here goes to the window, which takes it by its type.
            edit->setAcceptDrops(false);
            // With maxChars 4 and a '0' 7 pixels wide, the edit is 7 * (4 + 3) + 8 = 57 pixels:
            // room for the digits, three spare digit widths and 8 pixels of frame.
            if (control.maxChars > 0) {
                edit->setMaxLength(control.maxChars);
                const int digit = edit->fontMetrics().horizontalAdvance(QLatin1Char('0'));
                edit->setFixedWidth(digit * (control.maxChars + 3) + 8);
            }
            edit->setText(control.text);
            connect(edit, &QLineEdit::textEdited, this,
                    [this, id](const QString& t) { emit textEdited(id, t); });
            // The decimal edit gets no label here; build puts entry.label between the two clock
            // edits instead.
            if (id != ControlId::ClockDecimal) label = new QLabel(control.label);
            return edit;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(control.label);
            // Keeps the button from becoming the dialog's default when it takes focus, so Enter
            // does not press Browse.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, id] { emit browseClicked(id); });
            return button;
        }
        case ControlKind::Combo: {
            auto* combo = new QComboBox;
            // Long part names must not widen the window.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(10);
            combo->addItems(control.items);
            // An index of -1, the PaneControl default, leaves nothing selected.
            combo->setCurrentIndex(control.index);
            // activated is sent only for a choice the user makes, not for setCurrentIndex calls.
            connect(combo, &QComboBox::activated, this,
                    [this, id](int index) { emit comboActivated(id, index); });
            label = new QLabel(control.label);
            return combo;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(control.label);
            box->setChecked(control.checked);
            connect(box, &QCheckBox::clicked, this,
                    [this, id](bool on) { emit checkClicked(id, on); });
            return box;
        }
        case ControlKind::Label:
            return new QLabel(control.label);
    }
    // Reached only for a kind value outside the listed cases.
    return new QLabel(control.label);
}

void PaneHost::build(QWidget* into, const std::vector<PaneControl>& entries) {
    auto* grid = new QGridLayout(into);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(kField0, 1);
    grid->setColumnStretch(kField1, 1);
    grid->setColumnMinimumWidth(2, 12);

    // Starting slot at 2 makes the first paired control open row 0 through newRow.
    int row = -1;
    int slot = 2;                   // 0 or 1: next free label/field pair of the row
    QHBoxLayout* checks = nullptr;  // the open line of check boxes
    int checksOnLine = 0;
    QHBoxLayout* clock = nullptr;      // the system clock's integer and decimal edits
    QHBoxLayout* file = nullptr;       // the open file row: its edit, then its Browse button
    std::vector<QHBoxLayout*> packed;  // lines whose items keep to the left
    // A new row closes every open sub-line, so nothing later is added to a line of an earlier row.
    auto newRow = [&] {
        ++row;
        slot = 0;
        checks = nullptr;
        clock = nullptr;
        file = nullptr;
    };

    for (const PaneControl& entry : entries) {
        QLabel* label = nullptr;
        QWidget* widget = makeControl(entry, label);
        widget->setObjectName(QStringLiteral("pane_%1").arg(static_cast<int>(entry.id)));
        if (label) label->setBuddy(widget);
        controls_[entry.id] = {widget, label};
        const ControlKind kind = entry.kind;

        // A file edit always takes a row of its own: its label in column 0, and its edit in a line
        // spanning columns 1 to 4 that the following Browse button joins. Setting slot to 2 makes
        // the next paired control open a new row.
        if (isFileEdit(entry.id)) {
            newRow();
            grid->addWidget(label, row, kLabel0);
            file = new QHBoxLayout;
            file->addWidget(widget, 1);
            grid->addLayout(file, row, kField0, 1, kColumns - kField0);
            slot = 2;
        } else if (kind == ControlKind::Button) {
            // A button with no open file line goes to the last column of the current row, or of
            // row 0 if no row exists yet.
            if (file)
                file->addWidget(widget);
            else
                grid->addWidget(widget, row < 0 ? 0 : row, kColumns - 1);
        } else if (kind == ControlKind::CheckBox || kind == ControlKind::Label) {
            // A label always opens a new line; check boxes open one when none is open or the open
            // one holds four. Labels do not count toward that limit. For example, six check boxes
            // after a combo give one line of four and one of two.
            const bool eraseLine = kind == ControlKind::Label;
            if (!checks || eraseLine || checksOnLine == kChecksPerLine) {
                newRow();
                checks = new QHBoxLayout;
                packed.push_back(checks);
                grid->addLayout(checks, row, kLabel0, 1, kColumns);
                checksOnLine = 0;
                slot = 2;
            }
            checks->addWidget(widget);
            if (kind == ControlKind::CheckBox) ++checksOnLine;
        } else if (entry.id == ControlId::ClockDecimal && clock) {
            auto* dot = new QLabel(entry.label);
            clock->addWidget(dot);
            clock->addWidget(widget);
            clock->addStretch(1);
            controls_[entry.id].label = dot;
        } else {
            // Combos and short edits pair up, two to a row.
            if (slot >= 2) newRow();
            const int labelColumn = slot == 0 ? kLabel0 : kLabel1;
            grid->addWidget(label, row, labelColumn);
            if (entry.id == ControlId::ClockInteger) {
                clock = new QHBoxLayout;
                packed.push_back(clock);
                clock->setSpacing(2);
                clock->addWidget(widget);
                grid->addLayout(clock, row, labelColumn + 1);
            } else if (kind == ControlKind::Edit) {
                // A fixed-width edit is kept at the left of its column rather than centred in the
                // stretched space.
                grid->addWidget(widget, row, labelColumn + 1, Qt::AlignLeft);
            } else {
                grid->addWidget(widget, row, labelColumn + 1);
            }
            ++slot;
        }
        // Any other kind ends the open check line; the file line stays open only for controls that
        // directly follow its edit.
        if (kind != ControlKind::CheckBox && kind != ControlKind::Label) checks = nullptr;
        if (kind != ControlKind::Button && !isFileEdit(entry.id)) file = nullptr;
    }
    // An empty stretching row below the last one keeps the rows packed at the top.
    grid->setRowStretch(row + 1, 1);
    // The stretches go in after every widget, so each packed line keeps its items at the left.
    for (QHBoxLayout* line : packed) line->addStretch(1);
}

void PaneHost::create(const std::vector<PaneControl>& controls) {
    // Clearing first leaves controls_ holding only the new pane's controls.
    destroy();
    content_ = new QWidget(this);
    build(content_, controls);
    layout()->addWidget(content_);
    // Hiding through setRowVisible also hides labels and a file edit's Browse button.
    for (const PaneControl& control : controls)
        if (!control.visible) setRowVisible(control.id, false);
}

void PaneHost::destroy() {
    controls_.clear();
    if (content_) {
        // Hiding now removes the old pane at once; deleteLater waits for the event loop, so a slot
        // reached from one of its own widgets can return first.
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
}

void PaneHost::reserveSpaceFor(const std::vector<projects::PaneLayout>& layouts) {
    int tallest = 0;
    int widest = 0;
    for (const auto& pane : layouts) {
        // A probe per pane, with the host's font so sizes match; only id, kind, label and maxChars
        // are filled, so combos are sized by their minimum contents length, not by items.
        QWidget probe;
        probe.setFont(font());
        std::vector<PaneControl> controls;
        for (const PaneEntry& entry : pane.entries) {
            const ControlTraits& traits = projects::controlTraits(entry.id);
            PaneControl control;
            control.id = entry.id;
            control.kind = traits.kind;
            control.label = paneText(projects::labelOf(entry));
            control.maxChars = traits.maxChars;
            controls.push_back(control);
        }
        // The scratch host and the probe, which the grid's widgets are parented to, both go away
        // at the end of each pass.
        PaneHost scratch;
        scratch.build(&probe, controls);
        // Its least width: combos and edits share what the window has, so a small screen
        // still holds the widest pane.
        tallest = std::max(tallest, probe.sizeHint().height());
        widest = std::max(widest, probe.minimumSizeHint().width());
    }
    // The height comes from the preferred size, the width from the least size.
    setMinimumSize(widest, tallest);
}

QWidget* PaneHost::widget(ControlId id) const {
    const auto it = controls_.find(id);
    // An unknown id gives null, so the setters below then do nothing and the getters return their
    // empty values.
    return it == controls_.end() ? nullptr : it->second.widget;
}

void PaneHost::setItems(ControlId id, const QStringList& items) {
    if (auto* combo = qobject_cast<QComboBox*>(widget(id))) {
        // Blocking makes clear and addItems send no signal to the pane's listeners.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(items);
    }
}

void PaneHost::setCurrentIndex(ControlId id, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(widget(id))) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
}

int PaneHost::currentIndex(ControlId id) const {
    auto* combo = qobject_cast<QComboBox*>(widget(id));
    // -1 when the id is absent or is not a combo.
    return combo ? combo->currentIndex() : -1;
}

void PaneHost::setText(ControlId id, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget(id))) {
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    }
}

QString PaneHost::text(ControlId id) const {
    auto* edit = qobject_cast<QLineEdit*>(widget(id));
    return edit ? edit->text() : QString();
}

void PaneHost::setChecked(ControlId id, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(widget(id))) {
        const QSignalBlocker quiet(box);
        box->setChecked(checked);
    }
}

bool PaneHost::isChecked(ControlId id) const {
    auto* box = qobject_cast<QCheckBox*>(widget(id));
    // False when the id is absent or is not a check box.
    return box && box->isChecked();
}

void PaneHost::setRowVisible(ControlId id, bool visible) {
    // The loop visits the control and its partner, skipping whichever the pane does not have.
    for (ControlId part : {id, partnerOf(id)}) {
        const auto it = controls_.find(part);
        if (it == controls_.end()) continue;
        it->second.widget->setVisible(visible);
        if (it->second.label) it->second.label->setVisible(visible);
    }
}

void PaneHost::setInputsEnabled(bool enabled) {
    // Disabling the content widget disables every control in it; before create this does nothing.
    if (content_) content_->setEnabled(enabled);
}

}  // namespace tobrine::app::qt
