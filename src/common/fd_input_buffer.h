#pragma once

#include <array>
#include <streambuf>

// A read-only, seekable stream buffer over an open file descriptor, so a file that was opened
// and checked once (see openRegularFile) is read through that same descriptor as a std::istream
// rather than opened again by its name.
namespace tobrine::common {

class FdInputBuffer final : public std::streambuf {
  public:
    // Takes the descriptor and closes it when done.
    explicit FdInputBuffer(int fd) : fd_(fd) {}
    ~FdInputBuffer() override;
    FdInputBuffer(const FdInputBuffer&) = delete;
    FdInputBuffer& operator=(const FdInputBuffer&) = delete;

  protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

  private:
    int fd_;
    std::array<char, 65536> buffer_{};
};

}  // namespace tobrine::common
