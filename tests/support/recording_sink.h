#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"

// The message sink of tests: it keeps what core code said and answers questions from a script.
namespace tobrine::testing {

// Keeps every message and question in order; questions take scripted answers (default No).
class RecordingSink final : public common::MessageSink {
  public:
    using common::MessageSink::ask;
    void show(const common::Message& message) override { messages.push_back(message); }
    bool ask(std::string_view text, std::string_view title = {}) override {
        return ask(common::Question{std::string(text), std::string(title)});
    }
    bool ask(const common::Question& question) override {
        messages.push_back(
            {common::MessageKind::Question, question.text, question.title, question.icon});
        questions.push_back(question);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const auto& m : messages) result.push_back(m.text);
        return result;
    }

    std::vector<common::Message> messages;
    std::vector<common::Question> questions;  // with their icon and default button
    std::deque<bool> answers;
};

}  // namespace tobrine::testing
