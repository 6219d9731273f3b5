// The whole link against tobrine-emu over a real pseudo-terminal, with the real time-outs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "emu_process.h"
#include "link/device_session.h"
#include "recording_sink.h"
#include "worker_fixtures.h"

namespace tobrine::link {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kEmu = TOBRINE_BINARY_DIR "/src/emu/tobrine-emu";

// Starts the emulator on a pseudo-terminal and opens a DeviceSession on it at 500000 baud. Members
// are destroyed in reverse order, so the session goes before the event queue, sink, project list
// and emulator process.
class Connected {
  public:
    explicit Connected(std::vector<std::string> args, WorkerSettings settings = {}) {
        // The emulator's announcement folder is named after this test process and passed with
        // --announce-dir.
        const auto announce = std::filesystem::temp_directory_path() /
                              ("tobrine-e2e-announce-" + std::to_string(::getpid()));
        args.insert(args.end(), {"--announce-dir", announce.string()});
        std::string error;
        EXPECT_TRUE(emu.start(kEmu, args, error)) << error;
        // The session is built on the fixture's own list, sink and event queue, which the tests
        // inspect after each run.
        session = std::make_unique<DeviceSession>(list, sink, events, std::move(settings));
        EXPECT_EQ(session->open(emu.ptyPath(), 500000), result::kSuccess);
    }
    // Starts one operation, waits for the worker to go idle within the limit, then drains every
    // queued event into an Outcome.
    testing::Outcome run(Operation op, std::chrono::seconds limit = 60s) {
        EXPECT_TRUE(session->start(op));
        EXPECT_TRUE(session->waitUntilIdle(limit));
        return testing::drain(events);
    }

    tobrine::testing::EmuProcess emu;
    projects::ProjectList list;
    tobrine::testing::RecordingSink sink;
    EventQueue events;
    std::unique_ptr<DeviceSession> session;
};

TEST(EndToEnd, UpdateVerifyGetDataAndEraseAllOverAPseudoTerminal) {
    Connected c({"--flash", "4M"});
    ASSERT_EQ(c.session->readDeviceInfo(), result::kSuccess);
    // "--flash 4M" is 4 × 1024 × 1024 = 4194304 bytes, and 4194304 − 1 = 0x3FFFFF.
    EXPECT_EQ(c.session->deviceInfo().flashSizeMinusOne, 0x3FFFFFu);
    testing::appendThreeProjects(c.list, c.session->deviceInfo());

    EXPECT_EQ(c.run(Operation::Update).lastStatus(), "Programming succeeded");
    EXPECT_EQ(c.run(Operation::Verify).lastStatus(), "Verification succeeded");
    projects::ProjectList original = c.list;
    // Clearing the list shows that GetData rebuilds the three records from the device alone.
    c.list.clear();
    const auto getData = c.run(Operation::GetData);
    EXPECT_TRUE(getData.done);
    ASSERT_EQ(c.list.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto expected = original.record(i);
        // Each original record is compared with its image buffer emptied, the form the read-back
        // records are expected to have.
        expected.imageBuffer = {};
        EXPECT_EQ(c.list.record(i), expected) << i;
    }
    const auto erase = c.run(Operation::EraseAll);
    EXPECT_TRUE(erase.done);
    EXPECT_EQ(erase.lastStatus(), "Erase succeeded");
}

// Each fault makes the operation fail with its error code. The elapsed time must fall between
// atLeast and atMost, which checks the real time-out of the step that failed.
TEST(EndToEnd, InjectedFaultsEndWithTheirCodesWithinTheirTimeOuts) {
    struct Case {
        const char* fault;
        Operation op;
        std::string status;
        std::chrono::milliseconds atLeast, atMost;
    } cases[] = {
        {"late:cmd=4,value=5050", Operation::Update,
         "Failed to execute Update command (Error=0x10010016)", 5000ms, 6500ms},
        {"short:cmd=2,count=0", Operation::GetData,
         "Failed to execute Get Data command (Error=0x1001001B)", 1000ms, 2500ms},
        {"status:cmd=5", Operation::EraseAll, "Failed to execute Erase command (Error=0x10010011)",
         0ms, 1500ms},
        // The hung-up line ends the reply's wait at once instead of after its 1 s time-out.
        {"disconnect:value=3", Operation::Update,
         "Failed to execute Update command (Error=0x1001001F)", 0ms, 900ms},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fault);
        Connected c({"--fault", k.fault});
        ASSERT_EQ(c.session->readDeviceInfo(), result::kSuccess);
        testing::appendThreeProjects(c.list, c.session->deviceInfo());
        const auto t0 = Clock::now();
        const auto out = c.run(k.op, 30s);
        const auto elapsed = Clock::now() - t0;
        EXPECT_EQ(out.lastStatus(), k.status);
        // done stays false on failure, while lastStatus holds the error text.
        EXPECT_FALSE(out.done);
        EXPECT_GE(elapsed, k.atLeast);
        EXPECT_LE(elapsed, k.atMost);
    }
}

TEST(EndToEnd, FirmwareUpdateOverThePseudoTerminal) {
    // Variant 1 rows are 512 instructions; a row and a configuration word are enough here.
    const auto file = std::filesystem::temp_directory_path() /
                      ("tobrine-e2e-fw-" + std::to_string(::getpid()) + ".ktv");
    {
        std::ofstream out(file, std::ios::binary);
        // Header fields in order: signature, version 0x42, build 777, info length 16, board target
        // 0x0102, variant 1. These match the --board-id and --variant given to the emulator below.
        const auto head = buildFirmwareHeader({kFirmwareSignature, 0x42, 777, 16, 0x0102, 1});
        out.write(reinterpret_cast<const char*>(head.data()), head.size());
        // One data record, an extended address record, then the end record.
        out << ":0400000001020300F6\r\n:020000040000FA\r\n:00000001FF\r\n";
    }
    struct Case {
        std::vector<std::string> faults;
        std::string status;
        bool done;
    } cases[] = {
        {{}, "", true},
        {{"--fault", "nak"}, "Failed to update firmware (Error=0x10080007)", false},
        {{"--fault", "boot-silence:count=0"},
         "Failed to update firmware (Error=0x10080007)",
         false},
    };
    for (const Case& k : cases) {
        WorkerSettings settings;
        // Each requested wait becomes a real 10 ms sleep, so restart waits stay short while still
        // yielding to the emulator.
        settings.sleep = [](std::chrono::milliseconds) { std::this_thread::sleep_for(10ms); };
        std::vector<std::string> args = {"--board-id", "0x0102", "--variant", "1"};
        args.insert(args.end(), k.faults.begin(), k.faults.end());
        Connected c(args, settings);
        ASSERT_EQ(c.session->readDeviceInfo(), result::kSuccess);
        const auto job = checkFirmwareFile(file, c.session->deviceInfo(), c.sink);
        ASSERT_TRUE(job);
        ASSERT_TRUE(c.session->startFirmwareUpdate(*job));
        ASSERT_TRUE(c.session->waitUntilIdle(30s));
        const auto out = testing::drain(c.events);
        EXPECT_EQ(out.done, k.done) << out.lastStatus();
        // An empty status in a case means only done is checked.
        if (!k.status.empty()) {
            EXPECT_EQ(out.lastStatus(), k.status);
        }
        if (k.done) {
            // The new firmware reports the version the file gave it.
            ASSERT_EQ(c.session->readDeviceInfo(), result::kSuccess);
            // After a successful update the device info is read again, and version and build come
            // from the file header.
            EXPECT_EQ(c.session->deviceInfo().firmwareVersion, 0x42);
            EXPECT_EQ(c.session->deviceInfo().build, 777u);
        }
    }
    std::filesystem::remove(file);
}

// Closing the session while an operation runs abandons it after the current step and closes
// the port only once the worker has ended.
TEST(EndToEnd, CloseWhileAnOperationRunsIsPromptAndClean) {
    // A lower baud rate makes the Update long enough that it is still running 300 ms later.
    Connected c({"--baud", "115200"});
    ASSERT_EQ(c.session->readDeviceInfo(), result::kSuccess);
    testing::appendThreeProjects(c.list, c.session->deviceInfo());
    ASSERT_TRUE(c.session->start(Operation::Update));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(c.session->isIdle());
    const auto t0 = Clock::now();
    // close must return within 1.5 s even with the worker busy, and leave the session closed.
    c.session->close();
    EXPECT_LT(Clock::now() - t0, 1500ms);
    EXPECT_FALSE(c.session->isOpen());
    const auto out = testing::drain(c.events);
    EXPECT_FALSE(out.finished);  // abandoned, not finished

    // The device is still usable from a new connection, once it has finished sending what
    // it was answering when the line was dropped.
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(c.session->open(c.emu.ptyPath(), 500000), result::kSuccess);
    EXPECT_EQ(c.session->readDeviceInfo(), result::kSuccess);
}

}  // namespace
}  // namespace tobrine::link
