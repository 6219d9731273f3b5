/*
 * Implements the parameter dialog. run() fills the widgets from the logic's setup through
 * prepare(), runs the dialog modally and returns the button that closed it. Continue hands the
 * entry to the accept callback and closes only when the callback agrees. Back, Cancel and Escape
 * close through finish(), which records the button in pressed_ before calling done(). The callback
 * is held only for the length of one run.
 */
#include "config_tool/qt/parameter_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/translate.h"
#include "ui_qt/text.h"

namespace cfg = tobrine::config_tool;
namespace ui_qt = tobrine::ui_qt;

namespace tobrine::config_tool::qt {

CTobrineParam::CTobrineParam(QWidget* parent)
    : QDialog(parent),
      prompt_(new QLabel(this)),
      value_(new QLineEdit(this)),
      choices_(new QComboBox(this)),
      help_(new QPlainTextEdit(this)),
      continue_(new QPushButton(this)),
      back_(new QPushButton(tr("&Back"), this)),
      cancel_(new QPushButton(this)) {
    setWindowTitle(QCoreApplication::translate("ParameterEditor", cfg::kParameterDialogTitle));
    prompt_->setObjectName("prompt");
    prompt_->setWordWrap(true);
    value_->setObjectName("value");
    choices_->setObjectName("choices");
    help_->setObjectName("help");
    help_->setReadOnly(true);
    help_->setFocusPolicy(Qt::NoFocus);
    // Caps the help box at four text lines, so long help text scrolls instead of growing the
    // dialog.
    help_->setMaximumHeight(fontMetrics().lineSpacing() * 4);
    continue_->setObjectName("continue");
    back_->setObjectName("back");
    cancel_->setObjectName("cancel");
    // Continue is the default button, so Enter in the line edit presses it. Back and Cancel never
    // become default when they take focus, so Enter never leaves through them.
    continue_->setDefault(true);
    continue_->setAutoDefault(true);
    back_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    prompt_->setBuddy(value_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(continue_);
    buttons->addWidget(back_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(value_);
    layout->addWidget(choices_);
    layout->addWidget(help_);
    layout->addStretch();
    layout->addLayout(buttons);
    // About sixty average characters wide, so prompts wrap at a readable width.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);

    connect(continue_, &QPushButton::clicked, this, &CTobrineParam::onContinue);
    connect(back_, &QPushButton::clicked, this, [this] { finish(cfg::DialogButton::Back); });
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(cfg::DialogButton::Cancel); });
}

void CTobrineParam::prepare(const cfg::ParameterDialogSetup& setup,
                            std::function<bool(const cfg::ParameterEntry&)> accept) {
    accept_ = std::move(accept);
    // A setup with choices shows the combo box, and one without shows the line edit; onContinue
    // reads only the widget that matches isList_.
    isList_ = !setup.choices.empty();
    prompt_->setText(ui_qt::qs(setup.prompt));
    value_->setVisible(!isList_);
    choices_->setVisible(isList_);
    choices_->clear();
    if (isList_) {
        for (const auto& c : setup.choices) choices_->addItem(ui_qt::qs(c));
        choices_->setCurrentIndex(setup.entry.choice);
        prompt_->setBuddy(choices_);
    } else {
        value_->setText(ui_qt::qs(setup.entry.text));
        value_->selectAll();
        prompt_->setBuddy(value_);
    }
    help_->setPlainText(ui_qt::qs(setup.help));
    help_->setVisible(!setup.help.empty());
    continue_->setText(ui_qt::qs(setup.continueLabel));
    cancel_->setText(ui_qt::qs(setup.cancelLabel));
    back_->setEnabled(setup.backEnabled);
    // Reset on every run, so a Continue from an earlier run cannot be reported for this one.
    pressed_ = cfg::DialogButton::Cancel;
    (isList_ ? static_cast<QWidget*>(choices_) : value_)->setFocus();
    adjustSize();
}

cfg::DialogButton CTobrineParam::run(
    const cfg::ParameterDialogSetup& setup,
    const std::function<bool(const cfg::ParameterEntry&)>& accept) {
    prepare(setup, accept);
    exec();
    // Dropped after exec, so the callback and whatever it captured are neither kept nor called
    // between runs.
    accept_ = nullptr;
    return pressed_;
}

// Escape and the window's close button both arrive here, so they end the run as Cancel with
// pressed_ set.
void CTobrineParam::reject() {
    finish(cfg::DialogButton::Cancel);
}

void CTobrineParam::onContinue() {
    cfg::ParameterEntry entry;
    if (isList_)
        entry.choice = choices_->currentIndex();
    else
        entry.text = value_->text().toStdString();
    // A refused entry keeps the dialog open with the text selected for correction. With no
    // callback, every entry is taken.
    if (accept_ && !accept_(entry)) {
        value_->setFocus();
        value_->selectAll();
        return;
    }
    finish(cfg::DialogButton::Continue);
}

void CTobrineParam::finish(cfg::DialogButton button) {
    pressed_ = button;
    // Only Continue maps to Accepted; Back and Cancel both give Rejected, which is why run()
    // returns pressed_ and not exec()'s result.
    done(button == cfg::DialogButton::Continue ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace tobrine::config_tool::qt
