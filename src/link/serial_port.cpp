#include "link/serial_port.h"
#include "common/translate.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace tobrine::link {

namespace {

struct BaudEntry {
    unsigned baud;
    speed_t constant;
};

constexpr BaudEntry kBaudTable[] = {
    {1200, B1200},       {2400, B2400},       {4800, B4800},       {9600, B9600},
    {19200, B19200},     {38400, B38400},     {57600, B57600},     {115200, B115200},
    {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},
    {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {3000000, B3000000}, {4000000, B4000000},
};

// A wait longer than this is cut into slices so a cancel request is seen in good time.
constexpr auto kCancelSlice = std::chrono::milliseconds(50);
constexpr short kHangUp = POLLHUP | POLLERR | POLLNVAL;

std::string openFailure(const std::string& path, int error) {
    if (error == EWOULDBLOCK || error == EBUSY)
        return common::translatePattern("SerialPort",
                                        "cannot open %s: the port is in use by another program")
            .fill(path.c_str());
    std::string text = common::translatePattern("SerialPort", "cannot open %s: %s")
                           .fill(path.c_str(), std::strerror(error));
    if (error == EACCES || error == EPERM)
        text += common::translate(
            "SerialPort",
            " (add your user to the dialout group and log in again, or install a udev rule that "
            "gives you access to the device)");
    return text;
}

}  // namespace

unsigned baudConstant(unsigned baud) {
    for (const auto& entry : kBaudTable)
        if (entry.baud == baud) return entry.constant;
    return 0;
}

SerialPort::~SerialPort() {
    close();
}

result::Code SerialPort::open(const std::string& path, unsigned baud) {
    close();
    lastError_.clear();
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        lastError_ = openFailure(path, errno);
        return result::kPortOpenFailed;
    }
    // The lock comes before anything touches the line: a second program stops here and sends
    // nothing. Root ignores TIOCEXCL, so the lock is what always holds.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        lastError_ = openFailure(path, errno);
        ::close(fd_);
        fd_ = -1;
        return result::kPortOpenFailed;
    }
    (void)::ioctl(fd_, TIOCEXCL);

    const auto fail = [this](result::Code code) {
        close();
        return code;
    };
    // Queue sizes are the kernel's; nothing to set, so step 2 cannot fail here.
    if (::tcflush(fd_, TCIOFLUSH) != 0) return fail(result::kPortPurgeFailed);

    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0) return fail(result::kPortGetLineSettingsFailed);
    const speed_t speed = baudConstant(baud);
    if (speed == 0) return fail(result::kPortSetLineSettingsFailed);
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // Reads never block: the waits are done with poll().
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0)
        return fail(result::kPortSetLineSettingsFailed);
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0) return fail(result::kPortSetLineSettingsFailed);

    // DTR and RTS low; pseudo-terminals have no modem lines, so a failure here is ignored.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd_, TIOCMBIC, &lines);
    return result::kSuccess;
}

void SerialPort::close() {
    if (fd_ < 0) return;
    ::tcflush(fd_, TCIOFLUSH);
    // A pseudo-terminal whose other side stays open would keep the exclusive mode after us.
    (void)::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

bool SerialPort::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    // The descriptor is non-blocking; a full output queue is waited out rather than failed.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) return false;
            continue;
        }
        return false;
    }
    // The write ends once the bytes are on the line, so a reply's time-out starts when the
    // device has the whole request, whatever the baud rate (1040 bytes take over a second at
    // 9600 baud). Pseudo-terminals have no line and return at once.
    while (::tcdrain(fd_) != 0)
        if (errno != EINTR) return false;
    return true;
}

std::size_t SerialPort::queued() {
    if (fd_ < 0) return 0;
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0 || count < 0) return 0;
    return static_cast<std::size_t>(count);
}

std::size_t SerialPort::readAvailable(std::span<std::uint8_t> buffer) {
    if (fd_ < 0 || buffer.empty()) return 0;
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    // A read error counts as a read that yielded nothing.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool SerialPort::waitForInput(std::size_t count, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    if (fd_ < 0) return false;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const std::size_t have = queued();
        if (have >= count) return true;
        if (cancel_ != nullptr && cancel_->load()) return false;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (have > 0) {
            // Part of the bytes are there, so poll() would return at once: nap briefly instead,
            // unless the line has hung up.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0 && (p.revents & kHangUp)) return queued() >= count;
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(1)));
            continue;
        }
        left = std::min(left, std::chrono::milliseconds(kCancelSlice));
        pollfd p{fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno != EINTR) return false;
        // A hung-up line (device unplugged, the other end went away) never brings the rest:
        // the wait ends now with what has arrived, not after its full time-out.
        if (r > 0 && (p.revents & kHangUp)) return queued() >= count;
    }
}

void SerialPort::purge() {
    if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

}  // namespace tobrine::link
