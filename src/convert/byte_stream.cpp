/*
 * Implements the buffered side of ByteStream. refill() reads the next buffer load from the file,
 * and the line and chunk helpers consume bytes by moving next_ towards end_. A stream built over
 * memory has no file, so refill() ends it once its bytes are used up.
 */
#include "convert/byte_stream.h"

#include <algorithm>

#include "common/line_ends.h"

namespace tobrine::convert {

ByteStream::ByteStream(std::FILE* file, std::size_t bufferSize)
    : file_(file), buffer_(bufferSize == 0 ? 1 : bufferSize) {}

bool ByteStream::refill() {
    if (file_ == nullptr || failed_) return false;
    const std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    // A short read is fine. Only a read of zero bytes ends the stream, and ferror tells a failure
    // apart from end of file.
    if (n == 0) {
        if (std::ferror(file_)) failed_ = true;
        file_ = nullptr;  // stay at the end even if the file grows behind us
        return false;
    }
    next_ = buffer_.data();
    end_ = next_ + n;
    return true;
}

void ByteStream::skipLine() {
    for (;;) {
        if (next_ == end_ && !refill()) return;
        next_ = std::find_if(next_, end_, common::isLineEndChar);
        if (next_ != end_) {
            takeLineEnd();
            return;
        }
    }
}

bool ByteStream::takeLineEnd() {
    const int c = peek();
    if (c == kEnd) return true;
    if (!common::isLineEndChar(c)) return false;
    ++next_;
    // CR LF counts as one line end; a lone CR is taken on its own.
    if (c == '\r' && peek() == '\n') ++next_;
    return true;
}

std::span<const std::uint8_t> ByteStream::chunk(std::size_t max) {
    // A chunk never spans a refill and is at most what is left in the buffer, so a 64 KiB buffer
    // gives chunks of at most 64 KiB.
    if (next_ == end_ && !refill()) return {};
    const std::size_t available = static_cast<std::size_t>(end_ - next_);
    const std::size_t n = available < max ? available : max;
    std::span<const std::uint8_t> result(next_, n);
    next_ += n;
    return result;
}

}  // namespace tobrine::convert
