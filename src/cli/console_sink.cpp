/*
 * Implements the console message sink. show prefixes errors and warnings and escapes control
 * characters while keeping line breaks. ask answers yes under --yes, refuses when input is not a
 * terminal, and otherwise prompts through askAtTerminal.
 */
#include "cli/console_sink.h"

#include <unistd.h>

#include "common/text_safety.h"

namespace tobrine::cli {

ConsoleSink::ConsoleSink(bool assumeYes, std::FILE* input, std::FILE* output)
    : assumeYes_(assumeYes), input_(input), output_(output) {}

void ConsoleSink::show(const common::Message& message) {
    const char* prefix = "";
    switch (message.kind) {
        case common::MessageKind::Error:
            prefix = "error: ";
            break;
        case common::MessageKind::Warning:
            prefix = "warning: ";
            break;
        case common::MessageKind::Information:
        case common::MessageKind::Question:
            break;
    }
    std::fprintf(output_, "%s%s\n", prefix,
                 common::escapeControlsKeepingLines(message.text).c_str());
}

bool ConsoleSink::ask(std::string_view text, std::string_view) {
    if (assumeYes_) {
        std::fprintf(output_, "%.*s [yes: --yes]\n", static_cast<int>(text.size()), text.data());
        return true;
    }
    // Without a terminal on input nobody can answer, so the question is printed as an error and
    // taken as no.
    if (!::isatty(::fileno(input_))) {
        std::fprintf(output_,
                     "error: %.*s\nerror: this needs an answer; pass --yes to answer yes\n",
                     static_cast<int>(text.size()), text.data());
        return false;
    }
    return askAtTerminal(text, input_, output_);
}

bool askAtTerminal(std::string_view text, std::FILE* input, std::FILE* output) {
    std::fprintf(output, "%.*s [y/N] ", static_cast<int>(text.size()), text.data());
    std::fflush(output);
    char line[64] = {};
    // End of input or a read error counts as no; only the first character matters, so "yes" and
    // "Y" both answer yes.
    return std::fgets(line, sizeof line, input) != nullptr && (line[0] == 'y' || line[0] == 'Y');
}

}  // namespace tobrine::cli
