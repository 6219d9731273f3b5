/*
 * Drives a Linux parallel port through ppdev: open claims the port exclusively, writeLatch splits
 * the latch word into the data and control registers and skips a register whose byte is unchanged,
 * readInput picks one status bit, and wait sleeps or spins by length. All system calls go through
 * a PpdevIo, by default one static instance making the real calls.
 */
#include "link/ppdev_port.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "common/format.h"
#include "common/translate.h"

namespace tobrine::link {

namespace {

class SystemPpdevIo final : public PpdevIo {
  public:
    int open(const char* path) override { return ::open(path, O_RDWR | O_CLOEXEC); }
    int ioctl(int fd, unsigned long request, void* argument) override {
        return ::ioctl(fd, request, argument);
    }
    int close(int fd) override { return ::close(fd); }
};

}  // namespace

std::string parallelPortPath(int index) {
    return "/dev/parport" + std::to_string(index);
}

// Compares with the translated names, so the index is the entry's place in kParallelPortNames: the
// second name gives 1.
std::optional<int> parallelPortIndex(const std::string& portName) {
    for (std::size_t i = 0; i < kParallelPortNames.size(); ++i)
        if (portName == common::text(kParallelPortNames[i])) return static_cast<int>(i);
    return std::nullopt;
}

PpdevIo& systemPpdevIo() {
    static SystemPpdevIo io;
    return io;
}

result::Code PpdevPort::open(const std::string& path, std::string& error) {
    close();
    // Whole sentences, so that each can be translated as one.
    const auto fail = [&](const common::TranslatedPattern& sentence) {
        error = sentence.fill(path.c_str(), std::strerror(errno));
        close();
        return result::kParallelIdentifyFailed;
    };
    fd_ = io_.open(path.c_str());
    if (fd_ < 0)
        return fail(
            common::translatePattern("ParallelPort", "Cannot open the parallel port %s: %s"));
    // Exclusive: no other driver or program may use the port while we drive its lines.
    if (io_.ioctl(fd_, PPEXCL, nullptr) != 0)
        return fail(common::translatePattern(
            "ParallelPort", "Cannot get exclusive use of the parallel port %s: %s"));
    if (io_.ioctl(fd_, PPCLAIM, nullptr) != 0)
        return fail(
            common::translatePattern("ParallelPort", "Cannot claim the parallel port %s: %s"));
    // claimed_ tells close() whether PPRELEASE is owed; a failure before this point closes without
    // releasing.
    claimed_ = true;
    error.clear();
    return result::kSuccess;
}

void PpdevPort::close() {
    if (fd_ < 0) return;
    // errno is restored after the release and close, so a caller still sees the error of the step
    // that failed.
    const int saved = errno;
    if (claimed_) io_.ioctl(fd_, PPRELEASE, nullptr);
    io_.close(fd_);
    errno = saved;
    fd_ = -1;
    claimed_ = false;
    // Forgetting the cached bytes makes the next writeLatch after a reopen write both registers.
    data_.reset();
    control_.reset();
}

void PpdevPort::writeLatch(std::uint16_t latch) {
    if (fd_ < 0) return;
    // Latch 0x0123 gives data 0x23 and control 0x01; bits 12-15 are dropped.
    auto data = static_cast<std::uint8_t>(latch & 0xFF);
    auto control = static_cast<std::uint8_t>((latch >> 8) & 0x0F);
    if (data_ != data) {
        io_.ioctl(fd_, PPWDATA, &data);
        data_ = data;
    }
    if (control_ != control) {
        io_.ioctl(fd_, PPWCONTROL, &control);
        control_ = control;
    }
}

bool PpdevPort::readInput() {
    if (fd_ < 0) return true;  // an open line floats high
    std::uint8_t status = 0;
    // A failed status read also answers true, the same as an open line.
    if (io_.ioctl(fd_, PPRSTATUS, &status) != 0) return true;
    return (status & kInputStatusBit) != 0;
}

void PpdevPort::wait(std::chrono::microseconds duration) {
    using namespace std::chrono_literals;
    if (duration >= 1ms) {
        std::this_thread::sleep_for(duration);
        return;
    }
    // Bit delays are far shorter than a sleep's wake-up time: spin.
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
    }
}

}  // namespace tobrine::link
