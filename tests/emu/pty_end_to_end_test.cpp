/*
 * Runs the tobrine-emu binary as a child process and talks to it through its pseudo-terminal,
 * using the real serial port, device link and port discovery. The tests check device information
 * under several flash options, the announcement and the state file across two runs, holding back
 * requests when the host never reads answers, and refusal of a bad flash size. Every start except
 * the rejected one passes an announce folder named with the process id.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "emu_process.h"
#include "link/device_link.h"
#include "link/discovery.h"
#include "link/frame.h"
#include "link/serial_port.h"

namespace tobrine::emu {
namespace {

using tobrine::testing::EmuProcess;

const std::string kEmu = TOBRINE_BINARY_DIR "/src/emu/tobrine-emu";

// The size options set the reported size minus one and the sector count. The two --flash-id values
// make getDeviceInfo return the listed failure codes, while the firmware, build and board id still
// arrive and the size and sectors stay zero.
TEST(TobrineEmu, ServesDeviceInformationOverAPseudoTerminal) {
    struct Case {
        std::vector<std::string> args;
        result::Code code;
        std::uint32_t sizeMinusOne;
        std::size_t sectors;
    } cases[] = {
        {{"--flash", "4M"}, result::kSuccess, 0x3FFFFF, 64},
        {{"--flash", "8M"}, result::kSuccess, 0x7FFFFF, 128},
        {{"--flash", "16M"}, result::kSuccess, 0xFFFFFF, 64},
        {{"--flash-id", "0xC22017"}, 0x10010008, 0, 0},
        {{"--flash-id", "0x202019"}, 0x10010009, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        EmuProcess emu;
        std::string error;
        auto args = c.args;
        // A private announce folder keeps other tests' port lists free of this device.
        const auto announceDir = std::filesystem::temp_directory_path() /
                                 ("tobrine-emu-info-" + std::to_string(::getpid()));
        args.insert(args.end(), {"--firmware", "0x36", "--build", "1234", "--board-id", "0x0102",
                                 "--announce-dir", announceDir.string()});
        ASSERT_TRUE(emu.start(kEmu, args, error)) << error;
        link::SerialPort port;
        ASSERT_EQ(port.open(emu.ptyPath(), 500000), result::kSuccess);
        link::DeviceLink dl(port);
        link::DeviceInfo info;
        EXPECT_EQ(dl.getDeviceInfo(info), c.code);
        EXPECT_EQ(info.firmwareVersion, 0x36);
        EXPECT_EQ(info.build, 1234u);
        EXPECT_EQ(info.boardTargetId, 0x0102);
        EXPECT_EQ(info.flashSizeMinusOne, c.sizeMinusOne);
        EXPECT_EQ(dl.sectors().size(), c.sectors);
        // An exit status of 0 shows the device ended cleanly after the session.
        EXPECT_EQ(emu.stop(), 0);
    }
}

TEST(TobrineEmu, AnnouncesItselfAndKeepsItsStateAcrossRuns) {
    const std::string state = (std::filesystem::temp_directory_path() /
                               ("tobrine-emu-e2e-state-" + std::to_string(::getpid())))
                                  .string();
    // Removing the state first makes the first run start without it, so the bytes read in the
    // second run can come only from the saved state.
    std::filesystem::remove(state);
    const std::uint8_t data[] = {0x12, 0x34};
    {
        EmuProcess emu;
        std::string error;
        const auto announceDir = std::filesystem::temp_directory_path() /
                                 ("tobrine-announce-" + std::to_string(::getpid()));
        ASSERT_TRUE(emu.start(kEmu, {"--state", state, "--announce-dir", announceDir}, error))
            << error;

        std::vector<link::SSerInfo> ports;
        link::DiscoveryOptions o;
        o.announceDir = announceDir;
        // With a sysfs root that does not exist, enumeration fails despite the announcement; the
        // second call gives an empty tty class, so only announced devices can be listed.
        o.sysfsRoot = "/nonexistent";  // only the announced devices
        EXPECT_EQ(link::discoverPorts(ports, o), result::kDiscoveryEnumerationFailed);
        ports.clear();
        o.sysfsRoot = std::filesystem::temp_directory_path() / "tobrine-empty-sysfs";
        std::filesystem::create_directories(o.sysfsRoot / "class" / "tty");
        ASSERT_EQ(link::discoverPorts(ports, o), result::kSuccess);
        bool found = false;
        for (const auto& p : ports) found = found || p.devicePath == emu.ptyPath();
        EXPECT_TRUE(found);

        link::SerialPort port;
        ASSERT_EQ(port.open(emu.ptyPath(), 500000), result::kSuccess);
        link::DeviceLink dl(port);
        ASSERT_EQ(dl.program(0x2000, data), result::kSuccess);
        EXPECT_EQ(emu.stop(), 0);                             // SIGTERM saves the state
        EXPECT_TRUE(std::filesystem::is_empty(announceDir));  // and withdraws the announcement
        std::filesystem::remove_all(announceDir);
    }
    EmuProcess emu;
    std::string error;
    const auto announceDir = std::filesystem::temp_directory_path() /
                             ("tobrine-emu-state-announce-" + std::to_string(::getpid()));
    // The same state file is used with a new announce folder, since the first one was removed.
    ASSERT_TRUE(emu.start(kEmu, {"--state", state, "--announce-dir", announceDir.string()}, error))
        << error;
    link::SerialPort port;
    ASSERT_EQ(port.open(emu.ptyPath(), 500000), result::kSuccess);
    link::DeviceLink dl(port);
    std::uint8_t back[2] = {};
    ASSERT_EQ(dl.read(0x2000, back), result::kSuccess);
    EXPECT_EQ(back[0], 0x12);
    EXPECT_EQ(back[1], 0x34);
    emu.stop();
    std::filesystem::remove(state);
}

// The device's resident size in kilobytes, from /proc.
long residentKilobytes(pid_t pid) {
    // VmHWM is the peak resident size; stol skips the spaces after the tag and stops at the unit.
    // The result is -1 when no such line is read.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
}

// A host that sends requests and never reads the answers: the device stops taking requests
// while its unread answers pass a small bound, so its memory stays small however many come.
TEST(TobrineEmu, UnreadAnswersHoldBackRequestsInsteadOfFillingMemory) {
    EmuProcess emu;
    std::string error;
    const auto announceDir = std::filesystem::temp_directory_path() /
                             ("tobrine-emu-pressure-" + std::to_string(::getpid()));
    ASSERT_TRUE(emu.start(kEmu, {"--announce-dir", announceDir.string()}, error)) << error;
    link::SerialPort port;
    ASSERT_EQ(port.open(emu.ptyPath(), 500000), result::kSuccess);
    // Reads of 1024 bytes: 200,000 of them would be answered with about 208 MB.
    std::vector<std::uint8_t> read;
    link::buildFrame(read, static_cast<std::uint8_t>(link::Command::Read), 0, 1024, 1);
    constexpr int kRequests = 200'000;
    int sent = 0;
    // A write waits up to a second for room; three that find none mean the line is held.
    for (int refused = 0; sent < kRequests && refused < 3;) {
        if (port.write(read))
            ++sent;
        else
            ++refused;
    }
    // The pause lets the device finish the requests it already took before its peak size is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long kilobytes = residentKilobytes(emu.pid());
    std::printf("requests sent: %d, device peak resident size: %ld KB\n", sent, kilobytes);
    EXPECT_GT(kilobytes, 0);
    EXPECT_LT(kilobytes, 64 * 1024);
    // It still answers once the host reads again.
    std::vector<std::uint8_t> drain(65536);
    // Reading goes on until no byte arrives for 500 ms, so old answers do not mix with the
    // getDeviceInfo reply.
    while (port.waitForInput(1, std::chrono::milliseconds(500)))
        while (port.readAvailable(drain) > 0) {
        }
    link::DeviceLink dl(port);
    link::DeviceInfo info;
    EXPECT_EQ(dl.getDeviceInfo(info), result::kSuccess);
    EXPECT_EQ(emu.stop(), 0);
}

TEST(TobrineEmu, RejectsABadCommandLine) {
    EmuProcess emu;
    std::string error;
    // 3M is not an accepted flash size, so start returns false.
    EXPECT_FALSE(emu.start(kEmu, {"--flash", "3M"}, error));
}

}  // namespace
}  // namespace tobrine::emu
