/*
 * Puts the logic's messages and yes/no questions up as modal QMessageBox dialogs. boxIcon maps the
 * common icon kinds to Qt's, parent() picks the active modal widget or else the owner, and titleOf
 * falls back to the program title when a message names none. show and both ask overloads build a
 * box from these helpers, run it with exec and return only once the user has closed it.
 */
#include "ui_qt/message_box_sink.h"

#include <QApplication>
#include <QMessageBox>

#include "ui_qt/text.h"

namespace tobrine::ui_qt {

namespace {

QMessageBox::Icon boxIcon(common::MessageIcon icon) {
    switch (icon) {
        case common::MessageIcon::Stop:
            return QMessageBox::Critical;
        case common::MessageIcon::Question:
            return QMessageBox::Question;
        case common::MessageIcon::Information:
            return QMessageBox::Information;
        case common::MessageIcon::Warning:
            return QMessageBox::Warning;
        case common::MessageIcon::Default:
            break;
    }
    // Default, and any value the switch does not list, gets no icon.
    return QMessageBox::NoIcon;
}

}  // namespace

MessageBoxSink::MessageBoxSink(QWidget* owner, QString programTitle)
    : owner_(owner), programTitle_(std::move(programTitle)) {}

QWidget* MessageBoxSink::parent() const {
    // Over a modal dialog while one is open, so that its refusals sit on top of it.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : owner_;
}

QString MessageBoxSink::titleOf(const std::string& title) const {
    return title.empty() ? programTitle_ : qs(title);
}

void MessageBoxSink::show(const common::Message& message) {
    QMessageBox box(parent());
    box.setIcon(boxIcon(common::iconOf(message.kind, message.icon)));
    box.setWindowTitle(titleOf(message.title));
    box.setText(qs(message.text));
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool MessageBoxSink::ask(std::string_view text, std::string_view title) {
    // The short form wraps text and title into a Question and hands it to the full overload; the
    // Question's other fields keep their initial values.
    return ask(common::Question{std::string(text), std::string(title)});
}

bool MessageBoxSink::ask(const common::Question& question) {
    QMessageBox box(parent());
    box.setIcon(boxIcon(question.icon));
    box.setWindowTitle(titleOf(question.title));
    box.setText(qs(question.text));
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(question.defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Escape answers No, so ask returns true only when Yes itself was pressed.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace tobrine::ui_qt
