/*
 * Drives the debug console the way its window does, against a simulated board behind the parallel
 * link, with a recording sink for messages and a scripted view for texts. Console builds the
 * board, link, sink, view and console in that order and opens the console. Its run method selects
 * a command, fills the address and data fields, executes, and returns the last message. The cases
 * cover every flash command with injected faults, field parsing, the memory test, the flash map
 * over flash written by the USB worker, and a console with no port.
 */
#include "debug/debug_console.h"

#include <gtest/gtest.h>

#include <functional>

#include "../link/worker_fixtures.h"
#include "common/format.h"
#include "emu/loopback_transport.h"
#include "emu/simulated_board.h"
#include "emu/virtual_device.h"
#include "link/parallel_link.h"
#include "link/worker.h"
#include "recording_sink.h"

namespace tobrine::debug {
namespace {

using namespace std::chrono_literals;

// Keeps every text the console sends, so a test can see the wait text come before the button's
// label returns.
class ScriptedView final : public DebugConsoleView {
  public:
    void setExecuteText(std::string_view t) override { executeTexts.emplace_back(t); }
    void setMemoryTestText(std::string_view t) override { memoryTestTexts.emplace_back(t); }
    void setStatusText(std::string_view t) override { status = t; }
    void setProgress(int p) override { progress = p; }
    void addTraceLine(std::string_view line) override { trace.emplace_back(line); }
    void clearTrace() override { trace.clear(); }

    std::vector<std::string> executeTexts, memoryTestTexts, trace;
    std::string status;
    int progress = -1;
};

// The console on a simulated board whose flash may be shared with the USB path.
struct Console {
    // Declaration order makes the board exist before the link that wraps it, and the sink before
    // the console that reports to it; opened() comes after the view and flash are set.
    explicit Console(emu::FlashModel& flash, emu::BoardOptions options = {})
        : board(flash, std::move(options)), link(board), console(sink) {
        console.setView(&view);
        console.setFlash(&link.flash());
        console.opened();
    }
    // Runs one command the way the window does: select, fill the fields, Execute.
    std::string run(int command, const char* address = "", const char* data = "") {
        console.selectCommand(command);
        console.setAddressText(address);
        console.setDataText(data);
        // Messages are cleared first, so the result is the last message of this command alone, or
        // empty if it sent none.
        sink.messages.clear();
        console.execute();
        return sink.messages.empty() ? std::string() : sink.messages.back().text;
    }

    emu::SimulatedBoard board;
    link::ParallelLink link;
    tobrine::testing::RecordingSink sink;
    ScriptedView view;
    DebugConsole console;
};

enum Cmd { RES, DP, SE, BE, WREN, WRDI, RDID, RDSR, WRSR, READ, PP };

TEST(DebugConsole, CommandsAgainstTheSimulatedBoard) {
    struct Case {
        const char* name;
        std::uint8_t initialStatus;
        std::vector<int> before;  // commands run first
        int command;
        const char* address;
        const char* data;
        const char* message;
        std::function<void(Console&)> check;
        // Left empty, the input line fault stays unset; the value false gives the command under
        // test a dead input line.
        std::optional<bool> stuckInput = {};
    };
    const auto noC7 = [](Console& c) {
        for (auto op : c.board.opcodes()) EXPECT_NE(op, 0xC7);
    };
    // Initial status 0x80 plus a WREN makes RDSR show SRWD:1 and WEL:1. Status 0x08 shows as BP1
    // and makes Bulk Erase fail without sending 0xC7. Sector Erase fails with no earlier RDID and
    // passes after one.
    const std::vector<Case> cases = {
        {"RDSR 0x82",
         0x80,
         {WREN},
         RDSR,
         "",
         "",
         "Status Register: SRWD:1 BP2:0 BP1:0 BP0:0 WEL:1 WIP:0",
         {}},
        {"BE with BP1", 0x08, {RDID}, BE, "", "", "Bulk Erase Failed", noC7},
        {"BE unprotected",
         0x00,
         {},
         BE,
         "",
         "",
         "Bulk Erase Passed",
         [](Console& c) { EXPECT_EQ(c.board.opcodes().back(), 0xC7); }},
        {"PP without WREN",
         0x00,
         {},
         PP,
         "10",
         "5a",
         "Page Program: Addr=00000010 Data=5A",
         [](Console& c) { EXPECT_EQ(c.board.flash().bytes()[0x10], 0x5A); }},
        {"PP on a dead input line",
         0x00,
         {},
         PP,
         "10",
         "5a",
         "Page Program... FAILED (WRITE DISABLE)!",
         {},
         false},
        {"SE before RDID", 0x00, {}, SE, "1", "", "Sector Erase Failed", {}},
        {"SE after RDID", 0x00, {RDID}, SE, "1", "", "Sector Erase Passed", {}},
        {"RDID", 0x00, {}, RDID, "", "", "Read ID: Man=20 MEM_ID=20 MEM_CAP=16", {}},
        {"WRSR",
         0x00,
         {},
         WRSR,
         "",
         "1c",
         "Write Status Register... DONE!",
         [](Console& c) { EXPECT_EQ(c.board.status() & 0x1C, 0x1C); }},
        {"READ", 0x00, {}, READ, "0x20", "", "Read Data: Addr=00000020 Data=FF", {}},
        {"DP sends B9",
         0x00,
         {},
         DP,
         "",
         "",
         "Deep PD",
         [](Console& c) { EXPECT_EQ(c.board.opcodes().back(), 0xB9); }},
        {"RES", 0x00, {}, RES, "", "", "Release", {}},
        {"WREN", 0x00, {}, WREN, "", "", "Write Enable", {}},
        {"WRDI",
         0x00,
         {WREN},
         WRDI,
         "",
         "",
         "Write Disable",
         [](Console& c) { EXPECT_EQ(c.board.status() & 0x02, 0); }},
        {"no command", 0x00, {}, -1, "", "", "cmd=-1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emu::FlashModel flash(4u << 20, 0x10000);
        emu::BoardOptions options;
        options.faults.initialStatus = c.initialStatus;
        Console console(flash, options);
        for (int command : c.before) console.run(command);
        // The fault is set after the before commands, so only the command under test meets it.
        console.board.options().faults.stuckInput = c.stuckInput;
        EXPECT_EQ(console.run(c.command, c.address, c.data), c.message);
        ASSERT_GE(console.view.executeTexts.size(), 2u);
        // end()[-2] is the second-to-last text: Execute shows the wait text during the command and
        // its label afterwards.
        EXPECT_EQ(console.view.executeTexts.end()[-2], "Please wait...");
        EXPECT_EQ(console.view.executeTexts.back(), "&Execute");
        if (c.check) c.check(console);
    }
}

TEST(DebugConsole, FieldsParseAsHexOrZero) {
    emu::FlashModel flash(4u << 20, 0x10000);
    Console c(flash);
    struct Case {
        const char* address;
        const char* data;
        std::uint32_t a;
        std::uint8_t d;
    };
    // Hex is read from the start of the text. Digits past eight in the address and past two in the
    // data are dropped, so 123456789 gives 0x12345678 and abc gives 0xAB. Text that is not hex, or
    // is empty, gives 0.
    for (const Case& k : {Case{"3FFFFF", "7f", 0x3FFFFF, 0x7F}, Case{"zz", "", 0, 0},
                          Case{"123456789", "abc", 0x12345678, 0xAB}}) {
        c.console.setAddressText(k.address);
        c.console.setDataText(k.data);
        EXPECT_EQ(c.console.address(), k.a) << k.address;
        EXPECT_EQ(c.console.data(), k.d) << k.data;
    }
}

TEST(DebugConsole, MemoryTestPassesAndCatchesAStuckDataBit) {
    // With bit 0 of the data lines stuck, the pattern byte at offset 0 (0x00) is unaffected. The
    // first mismatch is offset 1, whose 0x01 reads back as 0x00.
    for (const bool stuck : {false, true}) {
        emu::FlashModel flash(4u << 20, 0x10000);
        emu::BoardOptions options;
        if (stuck) options.faults.stuckDataBit = 0;
        Console c(flash, options);
        c.console.memoryTest();
        ASSERT_EQ(c.sink.messages.size(), 1u);
        EXPECT_EQ(c.sink.messages[0].text,
                  stuck ? "Verify Program: Failed Off:1 (00:01)" : "Memory Test Passed!");
        // 0x270E is 9998, the same offset the byte check below reads; the failing run stops at
        // offset 1.
        EXPECT_EQ(c.view.status, stuck ? "Verify Program: Off:1" : "Verify Program: Off:270E");
        EXPECT_EQ(c.view.memoryTestTexts,
                  (std::vector<std::string>{"Please wait...", "&Memory Test"}));
        // The pattern went in as i modulo 256 from address 0.
        EXPECT_EQ(flash.bytes()[0x1FF], 0xFF);
        // 0x1FF is 511, and 511 mod 256 is 0xFF; 9998 cast to a byte keeps its low eight bits.
        EXPECT_EQ(flash.bytes()[9998], static_cast<std::uint8_t>(9998));
    }
    // A flash that takes no write: the program step reports how far it got.
    emu::FlashModel flash(4u << 20, 0x10000);
    Console c(flash);
    // A dead input line stops the memory test at its program step, so only that step's failure
    // reaches the sink.
    c.board.options().faults.stuckInput = false;
    c.console.memoryTest();
    EXPECT_EQ(c.sink.texts(), std::vector<std::string>{"Page Program: Failed Len:0 (9999)"});
}

TEST(DebugConsole, FlashMapListsTheProjectsWrittenOverUsb) {
    // Three projects written by the USB worker into the virtual device's flash.
    link::testing::UsbDeviceBench usb;
    link::testing::appendThreeProjects(usb.list, usb.info);
    ASSERT_TRUE(usb.run(link::Operation::Update).done);
    const projects::ProjectList& list = usb.list;
    emu::VirtualDevice& device = usb.device;

    // The same flash image behind the parallel lines.
    Console c(device.flash());
    c.console.flashMap();
    EXPECT_TRUE(c.sink.messages.empty());
    ASSERT_EQ(c.view.trace.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = list.record(i);
        // Each line gives the project's position, size, header offset, data offset 256 past it,
        // and the data length in units of 1000 bytes.
        EXPECT_EQ(
            c.view.trace[i],
            common::format("%3d  size %08X  header %06X  data %06X  %5uK  Unknown",
                           static_cast<int>(i + 1), r.size, static_cast<unsigned>(r.startOffset),
                           static_cast<unsigned>(r.startOffset + 256), r.dataLength / 1000));
    }
    c.console.clear();
    EXPECT_TRUE(c.view.trace.empty());

    // An erased flash gives an empty map and no message.
    device.flash().eraseAll();
    c.console.flashMap();
    EXPECT_TRUE(c.view.trace.empty());
    EXPECT_TRUE(c.sink.messages.empty());
}

TEST(DebugConsole, FlashMapStopsOnAHeaderThatPointsBackwards) {
    // A single project whose end offset points at itself: one line, then the walk stops.
    emu::FlashModel flash(4u << 20, 0x10000);
    projects::ProjectList list;
    list.setGeometry({0x36, 0x3FFFFF, 0xFFFF});
    list.append(link::testing::makeRecord(1, 300, "one"));
    common::SilentSink silent;
    ASSERT_TRUE(list.layOut(silent));
    std::vector<std::uint8_t> image = list.record(0).imageBuffer;
    image[22] = 0;                                         // not the last project
    std::fill(image.begin() + 27, image.begin() + 31, 0);  // end offset 0
    flash.program(0, image);
    Console c(flash);
    c.console.flashMap();
    // A single trace line shows the walk read the header once and did not follow the end offset
    // back to it.
    EXPECT_EQ(c.view.trace.size(), 1u);
}

TEST(DebugConsole, WithoutAPortCommandsSayWhy) {
    tobrine::testing::RecordingSink sink;
    DebugConsole console(sink);
    console.setFlash(nullptr, "Cannot open the parallel port /dev/parport0: No such file");
    console.opened();
    console.execute();
    console.memoryTest();
    // Both execute and memoryTest report the text given to setFlash, one message each.
    EXPECT_EQ(sink.texts(), (std::vector<std::string>(
                                2, "Cannot open the parallel port /dev/parport0: No such file")));
}

}  // namespace
}  // namespace tobrine::debug
