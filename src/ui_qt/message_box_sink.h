#pragma once

#include <QString>

#include "common/message_sink.h"

class QWidget;

// Messages and questions as modal message boxes, with the icon and the default button each
// asks for, in plain text, over the window that is modal just now (else over the owner).
//
// Thread rules: the GUI thread only.
namespace tobrine::ui_qt {

class MessageBoxSink final : public common::MessageSink {
  public:
    // programTitle: the boxes' title where a message names none.
    MessageBoxSink(QWidget* owner, QString programTitle);

    using common::MessageSink::ask;
    void show(const common::Message& message) override;
    bool ask(std::string_view text, std::string_view title = {}) override;
    bool ask(const common::Question& question) override;

  private:
    QWidget* parent() const;
    QString titleOf(const std::string& title) const;

    QWidget* owner_;
    QString programTitle_;
};

}  // namespace tobrine::ui_qt
