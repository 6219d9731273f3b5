#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "svf/input_reader.h"
#include "svf/number_text.h"
#include "svf/translation_context.h"

// The scanner's own state, reached through the reentrant scanner's extra pointer.
//
// No rule of the scanner matches more than a bounded run of text: long numbers, words, white
// space, comments and parenthesised values are read in chunks, so the scanner's buffer keeps
// its initial size whatever the input. A parenthesised group that turns out not to be a value
// ("(" then something else) must be read again as ordinary tokens; up to kRescanWindow
// characters the scanner simply backs up, beyond that it reads a saved copy of the group's
// first kRescanWindow characters (from its first non-blank one) and then goes on after the
// group. The grammar fails on the "(" or on the group's first token, and that token is always
// in the copy, so the syntax error is the same; what a longer group loses is read only while
// the rest of the file is being skipped.
namespace tobrine::svf {

enum class GroupStep { More, Continue, Fail };

struct GroupScan {
    bool vectorMode = false;
    bool hexOk = true;      // may still be a HEXA_NUM
    bool vectorOk = false;  // may still be a VECTOR_STRING
    bool longGroup = false;
    std::size_t matched = 0;   // text of the current token so far, "(" included (short groups)
    std::uint64_t length = 0;  // characters after "("
    std::string head;          // up to kRescanWindow of them, from the first non-blank one
    int slot = -1;
    std::uint64_t digitLimit = 0;
    std::uint64_t lineFeeds = 0;      // in the whole group
    std::uint64_t headLineFeeds = 0;  // in the saved head
};

class ScanState {
  public:
    static constexpr std::size_t kRescanWindow = 4096;

    ScanState(InputReader& input, TranslationContext& context) : input_(input), context_(context) {}

    TranslationContext& context() { return context_; }

    // The scanner's block input: the saved text while reading a group again, else the file.
    // Throws ScannerFailure when the file cannot be read.
    std::size_t readInput(char* buffer, std::size_t max);

    bool vectorMode = false;
    NumberText number;

    // Counts the line feeds of skipped white space.
    void skipped(const char* text, std::size_t length);

    void beginGroup(bool vectorMode);
    // One chunk of group text; `text`/`length` are the scanner's current token. More: the
    // group is still short, keep the token growing. Continue: go on. Fail: not a value.
    GroupStep addGroupText(const char* text, std::size_t length, bool whiteSpace);
    // ")" met: true when the group is a value (HEXA_NUM when hexOk, else VECTOR_STRING).
    bool closeGroup() const { return group_.length > 0; }
    // The group was a value: its line feeds are passed.
    void acceptGroup();
    bool groupIsHex() const { return group_.hexOk; }
    bool groupIsLong() const { return group_.longGroup; }
    // Hands the value to the parser (-1 when there is none).
    int takeGroupValue();
    void dropGroup();

    // Reading the saved head of a failed group again.
    void startRescan();
    bool rescanning() const { return rescanning_; }
    void endRescan() {
        rescanning_ = false;
        context_.addLines(rescanLineFeeds_);
    }

  private:
    void addDigits(const char* digits, std::size_t count);

    InputReader& input_;
    TranslationContext& context_;
    GroupScan group_;
    bool rescanning_ = false;
    std::string rescanText_;
    std::size_t rescanPosition_ = 0;
    std::uint64_t rescanLineFeeds_ = 0;
};

// A fault the table-driven scanner cannot go on from (its texts are fixed).
struct ScannerFailure {
    const char* message;
};
[[noreturn]] void scannerFailure(const char* message);

}  // namespace tobrine::svf
