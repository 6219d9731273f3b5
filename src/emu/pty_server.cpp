#include "emu/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace tobrine::emu {

namespace {

using Clock = std::chrono::steady_clock;
using Nanos = std::chrono::nanoseconds;

// The longest the server sleeps before it looks at its stop flag again.
constexpr std::chrono::milliseconds kMaxWait{50};

// A paced answer leaves in packets of this size (a full-speed USB bulk packet).
constexpr std::size_t kPacketBytes = 64;

// While more answer bytes than this wait for the host to read them, no new request is read: a
// host that sends and never reads fills the line, not the device's memory.
constexpr std::size_t kUnreadAnswerLimit = std::size_t{64} * 1024;

// A request whose bytes stop coming for this long is dropped (see dropPartialRequest); well
// below the host's one second of silence, so its next command finds a clean line.
constexpr std::chrono::milliseconds kPartialRequestTimeout{300};

// One answer on its way out: its bytes leave one by one at the paced times from start.
struct Outgoing {
    Clock::time_point start;
    std::vector<std::uint8_t> bytes;
    std::size_t written = 0;
};

void makeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return;
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

PtyServer::~PtyServer() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

bool PtyServer::open(std::string& error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        error = std::string("cannot open ") + name + ": " + std::strerror(errno);
        return false;
    }
    makeRaw(slave_);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    return true;
}

void PtyServer::serve(const volatile std::sig_atomic_t& stop) {
    const Nanos byteTime = device_.options().byteTime();
    Clock::time_point receivedUntil = Clock::now();  // when the last input byte was on the wire
    std::deque<Outgoing> outgoing;
    std::size_t unread = 0;   // answer bytes not yet written to the pty
    bool hostIsFull = false;  // the last write took less than it was given
    Clock::time_point lastInput = Clock::now();
#ifdef __linux__
    // Paced bytes are due at exact moments; the default timer slack would make each answer late.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    std::vector<std::uint8_t> buffer(4096);
    // Waits let the stop signals through even where the caller blocks them between waits.
    sigset_t waitMask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &waitMask);
    ::sigdelset(&waitMask, SIGINT);
    ::sigdelset(&waitMask, SIGTERM);

    while (stop == 0 && !device_.disconnected()) {
        const auto now = Clock::now();
        // Send what is due.
        hostIsFull = false;
        while (!outgoing.empty()) {
            Outgoing& o = outgoing.front();
            // Bytes go out once they have fully crossed the wire, a packet at a time as a USB
            // bridge delivers them.
            std::size_t due = 0;
            if (byteTime.count() == 0) {
                due = now >= o.start ? o.bytes.size() : 0;
            } else if (now >= o.start) {
                const auto onWire = static_cast<std::size_t>((now - o.start) / byteTime);
                due = std::min(o.bytes.size(), onWire);
                if (due < o.bytes.size()) due -= due % kPacketBytes;
            }
            if (due > o.written) {
                const ssize_t n = ::write(master_, o.bytes.data() + o.written, due - o.written);
                if (n > 0) {
                    o.written += static_cast<std::size_t>(n);
                    unread -= static_cast<std::size_t>(n);
                }
                hostIsFull = o.written < due;
            }
            if (o.written < o.bytes.size()) break;
            outgoing.pop_front();
        }

        // Sleep until the next byte is due or input arrives.
        timespec ts{0, static_cast<long>(Nanos(kMaxWait).count())};
        if (!outgoing.empty()) {
            const Outgoing& o = outgoing.front();
            const std::size_t packetEnd = std::min(o.bytes.size(), o.written + kPacketBytes);
            const auto next = o.start + byteTime * static_cast<long>(packetEnd);
            // At most the idle wait: a long answer delay must not hold up a stop.
            const Nanos wait = std::clamp(std::chrono::duration_cast<Nanos>(next - now), Nanos(0),
                                          Nanos(kMaxWait));
            ts.tv_sec = static_cast<time_t>(wait.count() / 1'000'000'000);
            ts.tv_nsec = static_cast<long>(wait.count() % 1'000'000'000);
        }
        if (device_.holdsPartialRequest() && now - lastInput >= kPartialRequestTimeout)
            device_.dropPartialRequest();
        const bool takeRequests = unread <= kUnreadAnswerLimit;
        // A host that reads makes room for the answers waiting: wake up for that as well.
        const short events =
            static_cast<short>((takeRequests ? POLLIN : 0) | (hostIsFull ? POLLOUT : 0));
        pollfd p{master_, events, 0};
        const int r = ::ppoll(&p, 1, &ts, &waitMask);
        if (r <= 0 || !takeRequests || !(p.revents & POLLIN)) continue;

        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n <= 0) continue;
        const auto arrived = Clock::now();
        lastInput = arrived;
        // The host's bytes cross the wire from the moment they were written; a request is
        // complete once its last byte is across.
        receivedUntil = std::max(receivedUntil, arrived) + byteTime * n;
        for (DeviceOutput& out : device_.receive({buffer.data(), static_cast<std::size_t>(n)})) {
            Clock::time_point start = receivedUntil + out.delay;
            if (!outgoing.empty()) {
                const Outgoing& last = outgoing.back();
                start =
                    std::max(start, last.start + byteTime * static_cast<long>(last.bytes.size()));
            }
            unread += out.bytes.size();
            outgoing.push_back({start, std::move(out.bytes), 0});
        }
    }
}

}  // namespace tobrine::emu
