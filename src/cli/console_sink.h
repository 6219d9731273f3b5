#pragma once

#include <cstdio>
#include <string>

#include "common/message_sink.h"

// Messages to stderr; questions answered by --yes, by the user at a terminal, or refused
// with a clear message when nobody can answer.
namespace tobrine::cli {

// Asks at the terminal: "text [y/N] " on output, yes for an answer that starts with y or Y.
bool askAtTerminal(std::string_view text, std::FILE* input, std::FILE* output);

class ConsoleSink final : public common::MessageSink {
  public:
    ConsoleSink(bool assumeYes, std::FILE* input = stdin, std::FILE* output = stderr);

    void show(const common::Message& message) override;
    bool ask(std::string_view text, std::string_view title = {}) override;

  private:
    bool assumeYes_;
    std::FILE* input_;
    std::FILE* output_;
};

}  // namespace tobrine::cli
