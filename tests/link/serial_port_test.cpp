/*
 * Tests SerialPort against a pseudo-terminal, with the test acting as the device on the master
 * side. Each test opens the slave path through SerialPort, then reads or writes the master with
 * plain POSIX calls. Together they check raw byte transfer and queue counts. They check waits that
 * end when bytes arrive, on time-out, on the cancel flag or on hang-up. They also check the codes
 * and lastError texts of refused opens, covering a missing device, a bad baud rate, a busy port
 * and a permission failure.
 */
#include "link/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
        // O_NOCTTY keeps the test process from taking the terminal as its controlling terminal.
        // grantpt and unlockpt must run before the slave can be opened by its path.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        // ptsname names the slave device that SerialPort opens; the name is copied into a
        // std::string here.
        path = ::ptsname(master);
    }
    ~PtyPair() {
        // Skipped after hangUp, which has already closed the master and set it to -1.
        if (master >= 0) ::close(master);
    }
    void hangUp() {
        ::close(master);
        // Marks the descriptor closed so the destructor does not close it a second time.
        master = -1;
    }
    // Master descriptor that the test reads and writes as the device.
    int master;
    // Slave device path handed to SerialPort::open.
    std::string path;
};

TEST(SerialPort, OpenFailuresReturnTheirCodeAndLeaveNoHandle) {
    SerialPort port;
    EXPECT_EQ(port.open("/dev/does-not-exist", 500000), result::kPortOpenFailed);
    EXPECT_FALSE(port.isOpen());
    PtyPair pty;
    // A baud rate of 12345 fails at the line settings step, and the port is not left open.
    EXPECT_EQ(port.open(pty.path, 12345), result::kPortSetLineSettingsFailed);
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPort, MovesBytesBothWaysOnAPseudoTerminal) {
    PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path, 500000), result::kSuccess);

    // 0x0A and 0x0D are the bytes a cooked terminal would translate, so an exact copy on the
    // master shows the line is raw.
    const std::uint8_t out[] = {1, 0x89, 0x0A, 0x0D, 0xFF};
    ASSERT_TRUE(port.write(out));
    std::uint8_t got[8] = {};
    ASSERT_EQ(::read(pty.master, got, sizeof got), 5);  // raw: no CR/LF translation
    EXPECT_EQ(0, std::memcmp(got, out, 5));

    // LF, CR and the XON/XOFF characters 0x11 and 0x13 must all reach the port as data, neither
    // mapped nor consumed by flow control.
    ASSERT_EQ(::write(pty.master, "\x0a\x0d\x11\x13", 4), 4);
    ASSERT_TRUE(port.waitForInput(4, 1000ms));
    EXPECT_EQ(port.queued(), 4u);
    std::uint8_t in[2];
    EXPECT_EQ(port.readAvailable(in), 2u);  // never more than asked
    EXPECT_EQ(in[0], 0x0A);
    // The two unread bytes stay queued for the next read.
    EXPECT_EQ(port.queued(), 2u);
    // purge discards them, so queued() falls to 0.
    port.purge();
    EXPECT_EQ(port.queued(), 0u);
}

TEST(SerialPort, WaitReturnsAsSoonAsTheBytesArriveAndTimesOutOnSilence) {
    PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path, 500000), result::kSuccess);

    auto t0 = std::chrono::steady_clock::now();
    // With nothing written, the wait runs out its full 30 ms before returning false.
    EXPECT_FALSE(port.waitForInput(1, 30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 30ms);

    // The device sends two bytes, then the third 20 ms later. The wait must keep going past the
    // partial arrival and end once all three are queued, well before its 5 s limit.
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
    // The flag is already set before the wait starts, so a 150 s wait must give up almost at once
    // instead of running to its time-out.
    std::atomic<bool> cancel{true};
    port.setCancelFlag(&cancel);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.waitForInput(16, 150000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
}

TEST(SerialPort, ASecondOpenOfABusyPortFailsNamingItAndSendsNothing) {
    PtyPair pty;
    SerialPort first, second;
    ASSERT_EQ(first.open(pty.path, 500000), result::kSuccess);
    // The slave is already held by first, so the open is refused and the message names the path
    // and says it is in use.
    EXPECT_EQ(second.open(pty.path, 500000), result::kPortOpenFailed);
    EXPECT_FALSE(second.isOpen());
    EXPECT_NE(second.lastError().find(pty.path), std::string::npos) << second.lastError();
    EXPECT_NE(second.lastError().find("in use"), std::string::npos) << second.lastError();
    // The refused open purged nothing: a byte queued for the first program is still there.
    ASSERT_EQ(::write(pty.master, "x", 1), 1);
    ASSERT_TRUE(first.waitForInput(1, 1000ms));

    first.close();
    // Once first closes, the same object opens the path, and its lastError is cleared.
    EXPECT_EQ(second.open(pty.path, 500000), result::kSuccess);
    EXPECT_TRUE(second.lastError().empty());
}

TEST(SerialPort, OpenFailuresNameThePathAndTheReason) {
    SerialPort port;
    EXPECT_EQ(port.open("/dev/does-not-exist", 500000), result::kPortOpenFailed);
    // The message is the path followed by the system's error text.
    EXPECT_EQ(port.lastError(), "cannot open /dev/does-not-exist: No such file or directory");

    // Permission denied, with how to fix it. Root opens any device, so as root the open is
    // tried by a child that has given up root.
    PtyPair pty;
    // 0600 leaves access to the owner only. A non-root run then clears even the owner's bits,
    // while a root run relies on the child below giving up root.
    ASSERT_EQ(::chmod(pty.path.c_str(), 0600), 0);
    const auto deniedWithHint = [&] {
        SerialPort denied;
        return denied.open(pty.path, 500000) == result::kPortOpenFailed &&
               denied.lastError().find("Permission denied") != std::string::npos &&
               denied.lastError().find("dialout group") != std::string::npos &&
               denied.lastError().find("udev rule") != std::string::npos;
    };
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(pty.path.c_str(), 0), 0);
        EXPECT_TRUE(deniedWithHint());
        return;
    }
    // The child reports through its exit status. _exit skips the test framework's exit handling in
    // the copied process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because once the user ID is no longer root, setgid would be
        // refused.
        const bool unprivileged = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(unprivileged && deniedWithHint() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SerialPort, AHungUpLineEndsTheWaitAtOnce) {
    // Runs once with nothing queued and once after two bytes were received, so a hang-up must end
    // the wait in both states.
    for (const bool partial : {false, true}) {
        SCOPED_TRACE(partial ? "part of the bytes arrived" : "nothing arrived");
        PtyPair pty;
        SerialPort port;
        ASSERT_EQ(port.open(pty.path, 500000), result::kSuccess);
        if (partial) {
            ASSERT_EQ(::write(pty.master, "ab", 2), 2);
            ASSERT_TRUE(port.waitForInput(2, 1000ms));
        }
        pty.hangUp();
        const auto t0 = std::chrono::steady_clock::now();
        // With the master closed, the 150 s wait must return false within 5 s instead of waiting
        // for bytes that cannot come.
        EXPECT_FALSE(port.waitForInput(16, 150000ms));
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 5000ms);
    }
}

}  // namespace
}  // namespace tobrine::link
