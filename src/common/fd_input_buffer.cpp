/*
 * Implements the descriptor-backed stream buffer. underflow refills a 64 KiB buffer with read().
 * The seeks move the descriptor with lseek and then empty the buffer, so the next read starts at
 * the new place.
 */
#include "common/fd_input_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace tobrine::common {

FdInputBuffer::~FdInputBuffer() {
    if (fd_ >= 0) ::close(fd_);
}

FdInputBuffer::int_type FdInputBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t n = 0;
    // A read interrupted by a signal is retried. A read error and end of file both report end of
    // file to the stream.
    do {
        n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
}

FdInputBuffer::pos_type FdInputBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                               std::ios_base::openmode which) {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    // The descriptor stands at the end of what was buffered: a relative seek starts where the
    // reader is.
    if (direction == std::ios_base::cur) offset -= egptr() - gptr();
    const int whence = direction == std::ios_base::beg   ? SEEK_SET
                       : direction == std::ios_base::cur ? SEEK_CUR
                                                         : SEEK_END;
    const off_t at = ::lseek(fd_, offset, whence);
    // The buffer is emptied even when lseek fails.
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return at < 0 ? pos_type(off_type(-1)) : pos_type(off_type(at));
}

FdInputBuffer::pos_type FdInputBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace tobrine::common
