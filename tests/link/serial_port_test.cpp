#include "link/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace tobrine::link {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal pair: the port opens the slave, the test plays the device on the master.
class PtyPair {
  public:
    PtyPair() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        path = ::ptsname(master);
    }
    ~PtyPair() { ::close(master); }
    int master;
    std::string path;
};

TEST(SerialPort, OpenFailuresReturnTheirCodeAndLeaveNoHandle) {
    SerialPort port;
    EXPECT_EQ(port.open("/dev/does-not-exist", 500000), result::kPortOpenFailed);
    EXPECT_FALSE(port.isOpen());
    PtyPair pty;
    EXPECT_EQ(port.open(pty.path, 12345), result::kPortSetLineSettingsFailed);
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPort, MovesBytesBothWaysOnAPseudoTerminal) {
    PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path, 500000), result::kSuccess);

    const std::uint8_t out[] = {1, 0x89, 0x0A, 0x0D, 0xFF};
    ASSERT_TRUE(port.write(out));
    std::uint8_t got[8] = {};
    ASSERT_EQ(::read(pty.master, got, sizeof got), 5);  // raw: no CR/LF translation
    EXPECT_EQ(0, std::memcmp(got, out, 5));

    ASSERT_EQ(::write(pty.master, "\x0a\x0d\x11\x13", 4), 4);
    ASSERT_TRUE(port.waitForInput(4, 1000ms));
    EXPECT_EQ(port.queued(), 4u);
    std::uint8_t in[2];
    EXPECT_EQ(port.readAvailable(in), 2u);  // never more than asked
    EXPECT_EQ(in[0], 0x0A);
    EXPECT_EQ(port.queued(), 2u);
    port.purge();
    EXPECT_EQ(port.queued(), 0u);
}

TEST(SerialPort, WaitReturnsAsSoonAsTheBytesArriveAndTimesOutOnSilence) {
    PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path, 500000), result::kSuccess);

    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.waitForInput(1, 30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 30ms);

    std::thread device([&] {
        std::this_thread::sleep_for(20ms);
        (void)::write(pty.master, "ab", 2);
        std::this_thread::sleep_for(20ms);
        (void)::write(pty.master, "c", 1);
    });
    t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(port.waitForInput(3, 5000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1000ms);
    device.join();
}

TEST(SerialPort, CancelFlagCutsAWaitShort) {
    PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path, 500000), result::kSuccess);
    std::atomic<bool> cancel{true};
    port.setCancelFlag(&cancel);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.waitForInput(16, 150000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
}

}  // namespace
}  // namespace tobrine::link
