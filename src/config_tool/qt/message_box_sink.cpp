#include "config_tool/qt/message_box_sink.h"

#include <QMessageBox>

namespace {

const QString kProgramTitle = QStringLiteral("TobrineConfig");

QString titleOf(std::string_view title) {
    return title.empty() ? kProgramTitle : QString::fromUtf8(title.data(), title.size());
}

}  // namespace

void MessageBoxSink::show(const tobrine::common::Message& message) {
    using Kind = tobrine::common::MessageKind;
    const QString text = QString::fromStdString(message.text);
    const QString title = titleOf(message.title);
    switch (message.kind) {
        case Kind::Error:
            QMessageBox::critical(parent_, title, text);
            return;
        case Kind::Warning:
            QMessageBox::warning(parent_, title, text);
            return;
        case Kind::Information:
        case Kind::Question:
            QMessageBox::information(parent_, title, text);
            return;
    }
}

bool MessageBoxSink::ask(std::string_view text, std::string_view title) {
    return QMessageBox::question(parent_, titleOf(title),
                                 QString::fromUtf8(text.data(), text.size())) == QMessageBox::Yes;
}
