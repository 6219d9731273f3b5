#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <vector>

namespace tobrine::convert {

// Forward-only input for the readers: a file read through a fixed buffer, or bytes already in
// memory (tests, fuzzing). Readers see one character at a time or one contiguous chunk, so a
// large data file never has to sit in memory whole.
class ByteStream {
  public:
    static constexpr int kEnd = -1;

    explicit ByteStream(std::span<const std::uint8_t> bytes)
        : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    // The file stays owned by the caller.
    explicit ByteStream(std::FILE* file, std::size_t bufferSize = std::size_t{64} * 1024);

    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    int get() {
        if (next_ == end_ && !refill()) return kEnd;
        return *next_++;
    }
    int peek() {
        if (next_ == end_ && !refill()) return kEnd;
        return *next_;
    }

    // Moves past the next line end (LF, CR LF or a lone CR), or to the end.
    void skipLine();
    // At the end of a record: takes one line end and gives true, or gives true at the end of
    // the text; anything else is left unread and gives false.
    bool takeLineEnd();

    // The next n bytes when they already sit in the buffer in one piece, else nullptr; a caller
    // that takes them calls advance(n). Lets hot loops skip the per-character calls.
    const std::uint8_t* buffered(std::size_t n) const {
        return static_cast<std::size_t>(end_ - next_) >= n ? next_ : nullptr;
    }
    void advance(std::size_t n) { next_ += n; }

    // The next run of buffered bytes, at most max of them; empty at the end.
    std::span<const std::uint8_t> chunk(std::size_t max = std::numeric_limits<std::size_t>::max());

    // True when reading the file failed (as opposed to reaching its end).
    bool failed() const { return failed_; }

  private:
    bool refill();

    std::FILE* file_ = nullptr;
    std::vector<std::uint8_t> buffer_;
    const std::uint8_t* next_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    bool failed_ = false;
};

}  // namespace tobrine::convert
