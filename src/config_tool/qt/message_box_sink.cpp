/*
 * Shows the common message sink's messages and yes/no questions as Qt message boxes. Each box gets
 * its parent from owner(), which prefers the active modal window over the configurator's window.
 * An empty title falls back to the program title.
 */
#include "config_tool/qt/message_box_sink.h"

#include <QApplication>
#include <QMessageBox>

namespace {

const QString kProgramTitle = QStringLiteral("TobrineConfig");

// The view is read as UTF-8 with its explicit length, so it needs no terminating NUL.
QString titleOf(std::string_view title) {
    return title.empty() ? kProgramTitle
                         : QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

}  // namespace

QWidget* MessageBoxSink::owner() const {
    // Over the parameter dialog while it is open, so a refused entry's message sits on top of it.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : parent_;
}

void MessageBoxSink::show(const tobrine::common::Message& message) {
    using Kind = tobrine::common::MessageKind;
    const QString text = QString::fromStdString(message.text);
    const QString title = titleOf(message.title);
    switch (message.kind) {
        case Kind::Error:
            QMessageBox::critical(owner(), title, text);
            return;
        case Kind::Warning:
            QMessageBox::warning(owner(), title, text);
            return;
        // show() has no way to return an answer, so a question that arrives here appears as a
        // plain information box; ask() is the path that returns a choice.
        case Kind::Information:
        case Kind::Question:
            QMessageBox::information(owner(), title, text);
            return;
    }
}

// True only when the user picks Yes; any other way of closing the box gives false.
bool MessageBoxSink::ask(std::string_view text, std::string_view title) {
    return QMessageBox::question(
               owner(), titleOf(title),
               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) ==
           QMessageBox::Yes;
}
