/*
 * Tests the parallel link session end to end: SessionBench wires a project list, a recording sink
 * and an event queue into a SessionContext and builds the session from a backend factory chosen by
 * settings. The settings store names the board backend under "ParallelBoard" (a state file path or
 * "memory") and DIP switch 4 under "ParallelBoardDip4", and comEntry supplies the COM port entries
 * the session opens. Each test opens, then identifies, before asking anything else, and the first
 * test checks that flash contents written through the parallel board are read back by the virtual
 * USB device.
 */
#include "link/parallel_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "emu/loopback_transport.h"
#include "emu/parallel_board.h"
#include "emu/virtual_device.h"
#include "recording_sink.h"
#include "worker_fixtures.h"

namespace tobrine::link {
namespace {

using namespace std::chrono_literals;

// The initializer refers to list, sink and events; they are declared before context and session,
// so they are already built when context and session are.
struct SessionBench {
    explicit SessionBench(ParallelBackendFactory backends)
        : context{list, sink, events, {}, {}},
          session(makeParallelLinkSession(context, std::move(backends))) {}

    // Starts the operation and polls isIdle once a millisecond for at most 60000 rounds, about a
    // minute, then drains whatever the queue holds, so a session that never goes idle still
    // returns.
    testing::Outcome run(Operation op) {
        EXPECT_TRUE(session->start(op));
        for (int i = 0; i < 60000 && !session->isIdle(); ++i) std::this_thread::sleep_for(1ms);
        return testing::drain(events);
    }

    projects::ProjectList list;
    tobrine::testing::RecordingSink sink;
    EventQueue events;
    SessionContext context;
    std::unique_ptr<LinkSession> session;
};

// COM names as the port list gives them; parallelPortIndex maps COM1 to index 0 and COM3 to 2, and
// usbLink false marks the entry as a parallel port.
SSerInfo comEntry(int n) {
    SSerInfo port;
    port.portName = "COM" + std::to_string(n);
    port.friendlyName = port.portName;
    port.usbLink = false;
    return port;
}

// dip defaults to 1, so boardSettings(value) alone gives a board that allows Update; 0 is passed
// to test the refusal.
common::SettingsStore boardSettings(const std::string& value, int dip = 1) {
    common::SettingsStore store;
    store.setText(common::kSettingsGroup, "ParallelBoard", value);
    store.setNumber(common::kSettingsGroup, "ParallelBoardDip4", static_cast<std::uint32_t>(dip));
    return store;
}

TEST(ParallelSession, SimulatedBoardSharesTheEmulatorsStateFile) {
    // Removed before and after, so a file left by an earlier run can supply neither flash contents
    // nor projects.
    const auto state = std::filesystem::temp_directory_path() / "tobrine-parallel-session.flash";
    std::filesystem::remove(state);
    {
        SessionBench b(emu::parallelBackends(boardSettings(state.string())));
        ASSERT_EQ(b.session->open(comEntry(2), 0), result::kSuccess);
        EXPECT_FALSE(b.session->usbLink());
        ASSERT_EQ(b.session->identify(), result::kSuccess);
        const DeviceInfo& info = b.session->deviceInfo();
        EXPECT_EQ(info.flashSizeMinusOne, 0x3FFFFFu);
        // Identification reads no version, so it stays 0xFF until readFirmwareVersion below brings
        // 0x36.
        EXPECT_EQ(info.firmwareVersion, 0xFF);
        EXPECT_TRUE(b.session->dipSwitchAllowsUpdate());
        testing::appendThreeProjects(b.list, info);
        EXPECT_TRUE(b.run(Operation::Update).done);
        EXPECT_EQ(b.session->readFirmwareVersion(), result::kSuccess);
        EXPECT_EQ(b.session->deviceInfo().firmwareVersion, 0x36);
        // The inner braces end the session after shutdown and close, before the USB device opens
        // the same state file.
        b.session->shutdown();
        b.session->close();
    }
    // The virtual USB device started on the same state file finds the three projects.
    emu::DeviceOptions options;
    options.stateFile = state.string();
    testing::UsbDeviceBench usb(options);
    EXPECT_TRUE(usb.run(Operation::GetData).done);
    EXPECT_EQ(usb.list.size(), 3u);
    std::filesystem::remove(state);
}

TEST(ParallelSession, RefusalsOfTheParallelLink) {
    {  // DIP switch 4 off: Update is not allowed.
        SessionBench b(emu::parallelBackends(boardSettings("memory", 0)));
        ASSERT_EQ(b.session->open(comEntry(1), 0), result::kSuccess);
        ASSERT_EQ(b.session->identify(), result::kSuccess);
        EXPECT_FALSE(b.session->dipSwitchAllowsUpdate());
    }
    {  // A 16 MByte flash (capacity 0x18) is refused.
        const auto state = std::filesystem::temp_directory_path() / "tobrine-parallel-16.flash";
        // A 16 MByte flash with 0x40000 sectors is saved to the file the board loads, so identify
        // sees capacity byte 0x18.
        emu::FlashModel(16u << 20, 0x40000).save(state);
        SessionBench b(emu::parallelBackends(boardSettings(state.string())));
        ASSERT_EQ(b.session->open(comEntry(3), 0), result::kSuccess);
        EXPECT_EQ(b.session->identify(), result::kParallelIdentifyFailed);
        b.session->close();
        std::filesystem::remove(state);
    }
    {  // No such port: the path and the reason are shown, the code is 0x10020001.
        // An empty settings store; the port's devicePath is what the open tries.
        SessionBench b(emu::parallelBackends(common::SettingsStore{}));
        SSerInfo port = comEntry(1);
        port.devicePath = "/nonexistent/parport0";  // a full path is taken as it stands
        EXPECT_EQ(b.session->open(port, 0), result::kParallelIdentifyFailed);
        const std::string why = b.session->openError();
        EXPECT_NE(why.find("/nonexistent/parport0"), std::string::npos) << why;
        EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
        EXPECT_FALSE(b.session->isIdle());
    }
}

}  // namespace
}  // namespace tobrine::link
