#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where core code reports each failure once. The GUI shows message boxes, the CLI prints to
// stderr and answers questions from its flags, tests record the texts and script the answers.
namespace tobrine::common {

enum class MessageKind { Error, Warning, Information, Question };

// The icon a message box shows. Default: the kind's own (Error stop, Warning warning,
// Information information, Question question).
enum class MessageIcon { Default, Stop, Question, Information, Warning };

struct Message {
    MessageKind kind;
    std::string text;
    std::string title;  // empty: the program's own title
    MessageIcon icon = MessageIcon::Default;

    bool operator==(const Message&) const = default;
};

// The icon a message shows once Default is resolved.
constexpr MessageIcon iconOf(MessageKind kind, MessageIcon icon) {
    if (icon != MessageIcon::Default) return icon;
    switch (kind) {
        case MessageKind::Error:
            return MessageIcon::Stop;
        case MessageKind::Warning:
            return MessageIcon::Warning;
        case MessageKind::Information:
            return MessageIcon::Information;
        case MessageKind::Question:
            return MessageIcon::Question;
    }
    return MessageIcon::Stop;
}

// A yes/no question with its icon and the button that Enter picks.
struct Question {
    std::string text;
    std::string title;  // empty: the program's own title
    MessageIcon icon = MessageIcon::Question;
    bool defaultYes = true;

    bool operator==(const Question&) const = default;
};

class MessageSink {
  public:
    virtual ~MessageSink() = default;

    virtual void show(const Message& message) = 0;
    // A yes/no question; true is "Yes".
    virtual bool ask(std::string_view text, std::string_view title = {}) = 0;
    // The same with an icon and a default button; a sink that shows neither may keep this.
    virtual bool ask(const Question& question) { return ask(question.text, question.title); }

    void error(std::string_view text, std::string_view title = {}) {
        show({MessageKind::Error, std::string(text), std::string(title)});
    }
    void warning(std::string_view text, std::string_view title = {}) {
        show({MessageKind::Warning, std::string(text), std::string(title)});
    }
    void information(std::string_view text, std::string_view title = {}) {
        show({MessageKind::Information, std::string(text), std::string(title)});
    }
};

// Keeps the text of the last message it was shown and answers every question No: for callers
// that report a failure in words of their own.
class LastMessageSink final : public MessageSink {
  public:
    using MessageSink::ask;
    void show(const Message& message) override { lastText = message.text; }
    bool ask(std::string_view, std::string_view = {}) override { return false; }
    // The last message's text, or `otherwise` when there was none.
    std::string last(std::string_view otherwise) const {
        return lastText.empty() ? std::string(otherwise) : lastText;
    }

    std::string lastText;
};

// Drops messages and answers every question with a fixed answer.
class SilentSink final : public MessageSink {
  public:
    using MessageSink::ask;
    explicit SilentSink(bool answer = false) : answer_(answer) {}
    void show(const Message&) override {}
    bool ask(std::string_view, std::string_view = {}) override { return answer_; }

  private:
    bool answer_;
};

}  // namespace tobrine::common
