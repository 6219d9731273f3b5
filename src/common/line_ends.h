#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Line ends of the text files we read. Files reach us with LF, CR LF or a lone CR (old editors,
// serial captures), sometimes mixed in one file; each of the three ends exactly one line. A
// reader that knew only LF would take a CR-only file for one long line and lose all but its
// first record, so every line-oriented reader splits lines by these rules.
namespace tobrine::common {

constexpr bool isLineEndChar(int c) {
    return c == '\n' || c == '\r';
}

// The length of the line end that starts `text`: 2 for CR LF, 1 for a lone CR or LF, 0 when
// `text` does not start with one.
constexpr std::size_t lineEndLength(std::string_view text) {
    if (text.empty() || !isLineEndChar(text[0])) return 0;
    return text[0] == '\r' && text.size() > 1 && text[1] == '\n' ? 2 : 1;
}

// The number of line ends in `text`, CR LF counted once. A CR at the very end counts as a lone
// CR, so callers that see a stream in pieces must not cut a CR LF between two pieces.
constexpr std::uint64_t countLineEnds(std::string_view text) {
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++count;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++count;
    }
    return count;
}

// Splits text held in memory into its lines, each without its line end. A text ending in a line
// end has no empty line after it; empty lines inside the text are returned as such.
class LineSplitter {
  public:
    explicit constexpr LineSplitter(std::string_view text) : text_(text) {}

    // The next line; false when the text is used up.
    constexpr bool next(std::string_view& line) {
        if (position_ >= text_.size()) return false;
        std::size_t end = position_;
        while (end < text_.size() && !isLineEndChar(text_[end])) ++end;
        line = text_.substr(position_, end - position_);
        position_ = end + lineEndLength(text_.substr(end));
        return true;
    }

  private:
    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace tobrine::common
