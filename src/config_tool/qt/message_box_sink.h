/*
 * Implements the common message sink with Qt message boxes, and keeps the window given at
 * construction as the fallback parent for each box.
 */
#pragma once

#include <QWidget>

#include "common/message_sink.h"

// Messages as message boxes over the configurator's window.
class MessageBoxSink final : public tobrine::common::MessageSink {
  public:
    explicit MessageBoxSink(QWidget* parent) : parent_(parent) {}
    void show(const tobrine::common::Message& message) override;
    bool ask(std::string_view text, std::string_view title = {}) override;

  private:
    QWidget* owner() const;

    // Not owned; it is the boxes' parent only when no modal window is active.
    QWidget* parent_;
};
