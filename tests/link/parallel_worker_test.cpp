/*
 * Tests the parallel worker CKtvParallelThread against a simulated board with a virtual clock, so
 * erase polls and page delays cost no real time. ParallelBench builds flash, board and link,
 * identifies the flash, sets the project list's geometry from the result, then creates and
 * launches the worker; tests run an operation to idle and inspect the drained events, the board's
 * opcode log and the flash bytes. The first test compares the flash and project records with the
 * virtual USB device fed the same projects; others inject faults through BoardOptions and check
 * the status text and result code each failure ends with, and the firmware tests write temporary
 * files behind a built header.
 */
#include "link/parallel_worker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "emu/simulated_board.h"
#include "recording_sink.h"
#include "worker_fixtures.h"

namespace tobrine::link {
namespace {

using namespace std::chrono_literals;
using testing::drain;
using testing::Outcome;

// The parallel worker against a simulated board (virtual clock).
class ParallelBench {
  public:
    // Identification runs in the body and its result is only stored, so benches with faulty boards
    // still get a launched worker and each test checks identified itself.
    explicit ParallelBench(emu::BoardOptions options = {}, std::uint32_t flashSize = 4u << 20,
                           int verbose = 0)
        : flash(flashSize, 0x10000), board(flash, std::move(options)), link(board) {
        std::array<std::uint8_t, 3> id{};
        info.firmwareVersion = 0xFF;  // as the dialog starts; the identification reads no version
        identified = link.identify(info, id);
        list.setGeometry(testing::geometryOf(info));
        WorkerSettings settings;
        settings.verbose = verbose;
        worker = std::make_unique<CKtvParallelThread>(link, info, list, sink, events, settings);
        EXPECT_TRUE(worker->launch());
    }

    Outcome run(Operation op) { return testing::runToIdle(*worker, events, op); }
    // The end of an operation started otherwise (the firmware update).
    Outcome finish() {
        EXPECT_TRUE(worker->waitUntilIdle(120s));
        return drain(events);
    }

    emu::FlashModel flash;
    emu::SimulatedBoard board;
    ParallelLink link;
    result::Code identified;
    DeviceInfo info;
    projects::ProjectList list;
    tobrine::testing::RecordingSink sink;
    EventQueue events;
    std::unique_ptr<CKtvParallelThread> worker;
};

TEST(ParallelWorker, UpdateVerifyAndGetDataMatchTheUsbLink) {
    ParallelBench p;
    ASSERT_EQ(p.identified, result::kSuccess);
    testing::UsbDeviceBench u;
    testing::appendThreeProjects(p.list, p.info);
    testing::appendThreeProjects(u.list, u.info);

    const Outcome update = p.run(Operation::Update);
    EXPECT_TRUE(update.done) << update.lastStatus();
    EXPECT_EQ(update.statuses.front(), "Connecting to Tobrine...");
    EXPECT_EQ(update.lastStatus(), "Programming succeeded");
    EXPECT_EQ(update.outcome,
              (OperationOutcome{Operation::Update, true, result::kSuccess, false, 4}));
    ASSERT_TRUE(u.run(Operation::Update).done);
    // The same bytes in both flashes, over the whole of it.
    EXPECT_TRUE(std::ranges::equal(p.flash.bytes(), u.device.flash().bytes()));
    // Erased sector by sector: the six sectors of the three projects, each once.
    EXPECT_EQ(std::count(p.board.opcodes().begin(), p.board.opcodes().end(), 0xD8), 6);
    EXPECT_EQ(std::count(p.board.opcodes().begin(), p.board.opcodes().end(), 0xC7), 0);

    const Outcome verify = p.run(Operation::Verify);
    EXPECT_TRUE(verify.done);
    EXPECT_EQ(verify.lastStatus(), "Verification succeeded");

    // Both lists are emptied so GetData rebuilds them from each flash alone; the records are then
    // compared index by index.
    p.list.clear();
    u.list.clear();
    const Outcome getData = p.run(Operation::GetData);
    EXPECT_TRUE(getData.done);
    EXPECT_EQ(getData.lastStatus(), "Get project data is finished");
    ASSERT_TRUE(u.run(Operation::GetData).done);
    ASSERT_EQ(p.list.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(p.list.record(i), u.list.record(i)) << i;
    // The board's waits (erase polls, 100 ms per page) cost the test nothing.
    EXPECT_GT(p.board.now(), 60s);
}

TEST(ParallelWorker, EachFlashOperationFirstReadsTheId) {
    // The board's flash turns foreign after the connection: the next operation refuses it.
    ParallelBench b;
    ASSERT_EQ(b.identified, result::kSuccess);
    // Set after the bench identified the flash, so only the worker's own ID read at the start of
    // Verify meets it.
    b.board.options().faults.flashId = std::array<std::uint8_t, 3>{0x20, 0x20, 0x18};
    const Outcome o = b.run(Operation::Verify);
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.lastStatus(), "Failed to read Tobrine ID");
    // The sink gets the three ID bytes in hex: 0x20, 0x20 and the capacity byte 0x18.
    EXPECT_EQ(b.sink.texts(), std::vector<std::string>{"man_id=20 mem_id=20 mem_cap=18"});
    EXPECT_EQ(o.outcome.code, result::kParallelIdentifyFailed);
}

TEST(ParallelWorker, FailuresEndWithTheirPlainTexts) {
    struct Case {
        const char* name;
        Operation op;
        bool withProjects;
        std::function<void(emu::BoardOptions&)> fault;
        const char* status;
        result::Code code;
    };
    // initialStatus 0x08 sets BP1, so the flash refuses the erase and the link reports it; a stuck
    // data bit lets the erase run but a bit reads 0, so the worker's own erase check or compare
    // fails with a worker code; a 600 s erase outlasts the polls. The last case ends with done
    // false although its status and code read as success.
    const std::vector<Case> cases = {
        {"erase all, protected", Operation::EraseAll, false,
         [](emu::BoardOptions& o) { o.faults.initialStatus = 0x08; }, "Failed to Erase EEPROM",
         result::kParallelEraseFailed},
        {"erase all, a bit reads 0", Operation::EraseAll, false,
         [](emu::BoardOptions& o) { o.faults.stuckDataBit = 3; }, "Failed to Erase EEPROM",
         result::kWorkerEraseVerifyFailed},
        {"update, erase never ends", Operation::Update, true,
         [](emu::BoardOptions& o) { o.faults.eraseTime = 600s; }, "Failed to program",
         result::kParallelEraseFailed},
        {"update, a bit reads 0", Operation::Update, true,
         [](emu::BoardOptions& o) { o.faults.stuckDataBit = 0; }, "Failed to program",
         result::kWorkerCompareFailed},
        {"get data, erased flash", Operation::GetData, false, [](emu::BoardOptions&) {},
         "Get project data is finished", result::kSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emu::BoardOptions options;
        // The fault is set before the bench exists, so it is already active during the
        // identification in the constructor.
        c.fault(options);
        ParallelBench b(options);
        if (c.withProjects) testing::appendThreeProjects(b.list, b.info);
        const Outcome o = b.run(c.op);
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.lastStatus(), c.status);
        EXPECT_EQ(o.outcome.code, c.code);
    }
}

TEST(ParallelWorker, EraseAllErasesAndChecksTheWholeFlash) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "reads all 4 MByte bit by bit: too slow under TSan; the other worker tests "
                    "cover the threads";
#endif
    ParallelBench b;
    // A byte programmed near the flash end makes the erase reach the last sector; it must read
    // 0xFF afterwards.
    b.flash.program(0x3FFFF0, std::vector<std::uint8_t>{0x00});
    const Outcome o = b.run(Operation::EraseAll);
    EXPECT_TRUE(o.done) << o.lastStatus();
    EXPECT_EQ(o.lastStatus(), "Erase succeeded");
    EXPECT_EQ(b.flash.bytes()[0x3FFFF0], 0xFF);
    EXPECT_EQ(b.board.opcodes().back(), 0x03);  // the check read the flash after the erase
}

// Writes a header from buildFirmwareHeader with the given version, then the text as raw bytes.
std::filesystem::path writeFirmware(const std::string& name, std::uint8_t version,
                                    const std::string& text) {
    // The process id keeps tests that run at once from sharing a file.
    const auto path =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
    std::ofstream out(path, std::ios::binary);
    const auto header = buildFirmwareHeader({kFirmwareSignature, version, 1, 0, 0x0000, 0});
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    out << text;
    return path;
}

TEST(ParallelWorker, FirmwareUpdateSendsTheLinesThroughTheLoader) {
    ParallelBench b;
    // Two records with CRLF, the ";end" mark, then a line after it: only the two records reach the
    // board, each ending in a plain newline.
    const auto path = writeFirmware("tobrine-parallel-fw.ktv", 0x37,
                                    ":020000040000FA\r\n:0400000012345678E8\r\n;end\r\n:ignored\n");
    ASSERT_TRUE(b.worker->startFirmwareUpdate({path, "fw.ktv", 0x37, 1}));
    const Outcome o = b.finish();
    EXPECT_TRUE(o.done) << o.lastStatus();
    ASSERT_GE(o.statuses.size(), 2u);
    EXPECT_EQ(o.statuses[1], "Updating firmware fw.ktv... Please wait");
    EXPECT_EQ(b.board.firmwareLines(),
              (std::vector<std::string>{":020000040000FA\n", ":0400000012345678E8\n"}));
    EXPECT_EQ(b.board.firmwareVersion(), 0x37);
    EXPECT_EQ(o.progress.back(), 100);
    // The text after the header, up to the end mark and what follows it, counts as transferred.
    ASSERT_FALSE(o.transfers.empty());
    EXPECT_EQ(o.transfers.back().phase, TransferPhase::Firmware);
    // 53 is the whole text after the header: 17 bytes for the first record line with CRLF, 21 for
    // the second, 6 for ";end" with CRLF and 9 for ":ignored" with its newline.
    EXPECT_EQ(o.transfers.back().total, 53u);
    EXPECT_EQ(o.transfers.back().done, 53u);
    std::filesystem::remove(path);

    struct Case {
        const char* text;
        std::function<void(emu::BoardOptions&)> fault;
        const char* status;
    };
    // A line that is not a record gives "Invalid firmware format"; a board that never shows ready
    // gives "Failed to receive ACK". The version stays 0x36, the board's starting version, in
    // both.
    for (const Case& c :
         {Case{":00000001FF\nrubbish\n", [](emu::BoardOptions&) {}, "Invalid firmware format"},
          Case{":00000001FF\n", [](emu::BoardOptions& o) { o.faults.neverReady = true; },
               "Failed to receive ACK"}}) {
        emu::BoardOptions options;
        c.fault(options);
        ParallelBench bad(options);
        const auto badPath = writeFirmware("tobrine-parallel-bad.ktv", 0x37, c.text);
        ASSERT_TRUE(bad.worker->startFirmwareUpdate({badPath, "bad.ktv", 0x37, 1}));
        const Outcome failed = bad.finish();
        EXPECT_FALSE(failed.done);
        EXPECT_EQ(failed.lastStatus(), c.status);
        EXPECT_EQ(bad.board.firmwareVersion(), 0x36) << "no version set after a failure";
        std::filesystem::remove(badPath);
    }
    ParallelBench missing;
    // The start is accepted even for a file that does not exist; the failure only shows in the
    // final status.
    ASSERT_TRUE(missing.worker->startFirmwareUpdate({"/nonexistent/fw.ktv", "fw.ktv", 0x37, 1}));
    EXPECT_EQ(missing.finish().lastStatus(), "Failed to update firmware");
}

// A firmware update that failed while sending lines leaves the next one to start from the file.
TEST(ParallelWorker, AFailedFirmwareUpdateCanBeRepeated) {
    ParallelBench b;
    const auto bad = writeFirmware("tobrine-parallel-bad.ktv", 0x37, ":00000001FF\nrubbish\n");
    // The same bench and worker serve both updates, so the failed one must leave the worker able
    // to start again.
    ASSERT_TRUE(b.worker->startFirmwareUpdate({bad, "bad.ktv", 0x37, 1}));
    EXPECT_EQ(b.finish().lastStatus(), "Invalid firmware format");
    const auto good = writeFirmware("tobrine-parallel-fw.ktv", 0x37, ":0400000012345678E8\r\n");
    ASSERT_TRUE(b.worker->startFirmwareUpdate({good, "fw.ktv", 0x37, 1}));
    const Outcome again = b.finish();
    EXPECT_TRUE(again.done) << again.lastStatus();
    // Announced, read from the file and sent: the line the failed update had not reached.
    EXPECT_EQ(again.statuses.at(1), "Updating firmware fw.ktv... Please wait");
    EXPECT_EQ(b.board.firmwareLines().back(), ":0400000012345678E8\n");
    std::filesystem::remove(bad);
    std::filesystem::remove(good);
}

TEST(ParallelWorker, StopCutsALongWaitShort) {
    // Never-ending busy: stop() ends the erase polling instead of waiting 400 s of real time
    // (here virtual), and the worker lets go of the lines' cancel flag.
    emu::BoardOptions options;
    // An erase lasting 10000 s keeps the worker polling; stop ends the polls.
    options.faults.eraseTime = 10000s;
    ParallelBench b(options);
    ASSERT_TRUE(b.worker->start(Operation::EraseAll));
    b.worker->stop();
    // Destroying the worker before the check means the flag is read after the worker has let go of
    // the pins.
    b.worker.reset();
    EXPECT_FALSE(b.link.pins().cancelled());
}

}  // namespace
}  // namespace tobrine::link
