/*
 * Drives CKtvUsbThread through Update, Verify, Get Data and Erase All on the virtual device. Each
 * test checks the frames sent, the flash left behind, the status texts, the progress and transfer
 * figures, the end outcome and the verbose messages. Faults given as text specs make the device
 * misbehave on chosen exchanges, and each case checks the code and status the worker ends with.
 * Further tests cover Get Data stopping at unused, erased or misplaced headers, the exact wire
 * time of an Update, and the worker's start, idle and stop rules.
 */
#include "link/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/format.h"
#include "emu/loopback_transport.h"
#include "emu/virtual_device.h"
#include "projects/header_layout.h"
#include "worker_fixtures.h"

namespace tobrine::link {
namespace {

using namespace std::chrono_literals;
using testing::drain;
using testing::Outcome;

// The worker against the in-process virtual device (virtual clock, so time-outs cost nothing).
class WorkerBench : public testing::UsbDeviceBench {
    // Only the verbosity differs from the default settings.
    static WorkerSettings settingsWith(int verbose) {
        WorkerSettings settings;
        settings.verbose = verbose;
        return settings;
    }

  public:
    explicit WorkerBench(emu::DeviceOptions options = {}, int verbose = 0)
        : UsbDeviceBench(std::move(options), settingsWith(verbose)) {}

    // Keeps the device's recorded frames with the given command, in the order sent. The tests
    // treat 4 as sector erases, 3 as program chunks and 2 as reads.
    std::vector<emu::FrameRecord> framesOf(std::uint8_t command) const {
        std::vector<emu::FrameRecord> out;
        for (const auto& f : device.frames())
            if (f.command == command) out.push_back(f);
        return out;
    }
};

emu::DeviceOptions faulty(std::initializer_list<const char*> specs) {
    emu::DeviceOptions o;
    // Each spec is parsed by emu::parseFault and added in the order given.
    for (const char* s : specs) o.faults.push_back(*emu::parseFault(s));
    return o;
}

TEST(Worker, UpdateVerifyGetDataAndEraseAllRoundTrip) {
    WorkerBench b;
    testing::appendThreeProjects(b.list, b.info);

    const Outcome update = b.run(Operation::Update);
    EXPECT_TRUE(update.done);
    // The first status is the connection text and the last the success text.
    EXPECT_EQ(update.statuses.front(), "Connecting to Tobrine...");
    EXPECT_EQ(update.lastStatus(), "Programming succeeded");
    EXPECT_EQ(update.progress.back(), 100);
    // Erase commands for exactly the sectors of each project: 1 + 2 + 3 sectors from 0.
    std::vector<std::uint32_t> erased;
    // Collects the start address of each erase frame.
    for (const auto& f : b.framesOf(4)) erased.push_back(f.address);
    EXPECT_EQ(erased,
              (std::vector<std::uint32_t>{0x00000, 0x10000, 0x20000, 0x30000, 0x40000, 0x50000}));
    // Every program chunk is a full 1024 bytes: 6 sectors of 0x10000 bytes make 6 × 64 chunks.
    for (const auto& f : b.framesOf(3)) EXPECT_EQ(f.length, 1024u);
    EXPECT_EQ(b.framesOf(3).size(), 6u * 64);
    // The flash must hold each record's image, byte for byte, starting at its startOffset.
    for (std::size_t i = 0; i < b.list.size(); ++i) {
        const auto& r = b.list.record(i);
        EXPECT_TRUE(std::equal(r.imageBuffer.begin(), r.imageBuffer.end(),
                               b.device.flash().bytes().begin() + r.startOffset))
            << i;
    }

    // Verify after the Update reads the same images back and succeeds.
    const Outcome verify = b.run(Operation::Verify);
    EXPECT_TRUE(verify.done);
    EXPECT_EQ(verify.lastStatus(), "Verification succeeded");

    // Get Data into an empty list rebuilds the same projects.
    projects::ProjectList original = b.list;
    b.list.clear();
    // Get Data fills the cleared list from the headers on the flash.
    const Outcome getData = b.run(Operation::GetData);
    EXPECT_TRUE(getData.done);
    EXPECT_EQ(getData.lastStatus(), "Get project data is finished");
    ASSERT_EQ(b.list.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        projects::ProjectRecord expected = original.record(i);
        // The rebuilt records carry no image buffer, so the expected copy drops its own before the
        // compare.
        expected.imageBuffer = {};
        EXPECT_EQ(b.list.record(i), expected) << i;
    }

    const Outcome erase = b.run(Operation::EraseAll);
    EXPECT_TRUE(erase.done);
    // Erase All's statuses are checked in full and in order.
    EXPECT_EQ(erase.statuses,
              (std::vector<std::string>{"Connecting to Tobrine...", "Erasing...",
                                        "Erase in progress...", "Erase succeeded"}));
    const auto reads = b.framesOf(2);
    // The check reads every byte of the flash, the last one included.
    EXPECT_EQ(reads.back().address + reads.back().length, 0x400000u);
    EXPECT_EQ(reads.back().length, 1024u);
}

// Besides the step's bar, the worker tells where the whole operation stands: project, phase and
// bytes moved of the bytes it will move.
TEST(Worker, TransferFiguresCoverTheWholeOperation) {
    WorkerBench b;
    testing::appendThreeProjects(b.list, b.info);
    std::uint64_t imageBytes = 0;
    // Sum of the three image lengths, each counted once.
    for (std::size_t i = 0; i < b.list.size(); ++i)
        imageBytes += static_cast<std::uint64_t>(b.list.record(i).imageLength());

    const Outcome update = b.run(Operation::Update);
    ASSERT_FALSE(update.transfers.empty());
    EXPECT_EQ(update.transfers.back().total, 2 * imageBytes);  // programmed and read back
    EXPECT_EQ(update.transfers.back().done, 2 * imageBytes);
    std::vector<std::pair<int, TransferPhase>> phases;
    std::uint64_t before = 0;
    for (const auto& t : update.transfers) {
        EXPECT_EQ(t.projects, 3);
        EXPECT_GE(t.done, before);  // never backwards
        before = t.done;
        // A new entry is recorded only when the project or the phase changes, so each run of one
        // pair appears once.
        if (phases.empty() || phases.back() != std::pair{t.project, t.phase})
            phases.emplace_back(t.project, t.phase);
    }
    using P = TransferPhase;
    EXPECT_EQ(phases, (std::vector<std::pair<int, TransferPhase>>{{1, P::Erase},
                                                                  {1, P::Program},
                                                                  {1, P::Verify},
                                                                  {2, P::Erase},
                                                                  {2, P::Program},
                                                                  {2, P::Verify},
                                                                  {3, P::Erase},
                                                                  {3, P::Program},
                                                                  {3, P::Verify}}));
    // A clean Update reports no compare difference.
    EXPECT_TRUE(update.differences.empty());

    const Outcome erase = b.run(Operation::EraseAll);
    ASSERT_FALSE(erase.transfers.empty());
    EXPECT_EQ(erase.transfers.back().phase, TransferPhase::Check);
    // The erase check covers the whole 4 MB flash: 4 << 20 = 0x400000 bytes.
    EXPECT_EQ(erase.transfers.back().done, 4u << 20);
    EXPECT_EQ(erase.transfers.back().total, 4u << 20);
}

// A verify that fails names the first differing byte: the project, its address in the area and
// in the project's image, the byte expected and the byte found. The texts stay as they were.
TEST(Worker, FailedVerifyNamesTheFirstDifference) {
    WorkerBench b;
    testing::appendThreeProjects(b.list, b.info);
    // Update first, so the flash holds all three images.
    ASSERT_TRUE(b.run(Operation::Update).done);
    const auto& second = b.list.record(1);
    // 0x1234 bytes into the second project's image.
    const std::uint32_t address = static_cast<std::uint32_t>(second.startOffset) + 0x1234;
    const std::uint8_t expected = second.imageBuffer[0x1234];
    const std::uint8_t found = expected & 0x0F;  // programming only clears bits
    // Guards against an expected byte with no high bits, which the mask would leave unchanged.
    ASSERT_NE(found, expected);
    // Writes the altered byte straight into the device flash, bypassing the worker.
    ASSERT_TRUE(b.device.flash().program(address, std::vector<std::uint8_t>{found}));

    const Outcome verify = b.run(Operation::Verify);
    EXPECT_FALSE(verify.done);
    EXPECT_EQ(verify.lastStatus(), "Failed to verify");
    ASSERT_EQ(verify.differences.size(), 1u);
    // Project 2, the flash address, the offset in its image, then the expected and found bytes.
    EXPECT_EQ(verify.differences[0], (CompareDifference{2, address, 0x1234, expected, found}));
}

TEST(Worker, EmptyListAndUnknownOperation) {
    WorkerBench b;
    // With no projects, both operations succeed.
    EXPECT_EQ(b.run(Operation::Update).lastStatus(), "Programming succeeded");
    EXPECT_EQ(b.run(Operation::Verify).lastStatus(), "Verification succeeded");
    // The value 9 is passed as an operation; the run must still end done without sending any
    // frame.
    const Outcome unknown = b.run(static_cast<Operation>(9));
    EXPECT_TRUE(unknown.done);
    // The one frame is the getDeviceInfo exchange made when the bench was built.
    EXPECT_TRUE(b.device.frames().size() == 1);  // only the device information
}

TEST(Worker, FirstProjectNumberedTwoIsRefused) {
    WorkerBench b({}, 1);
    b.list.setGeometry(testing::geometryOf(b.info));
    b.list.append(testing::makeRecord(1, 100, "x"));
    common::SilentSink ignored;
    // The lay-out gives the record its offsets, which the copy below keeps.
    ASSERT_TRUE(b.list.layOut(ignored));
    // The list numbers its records itself; a stale number is what the check is for.
    projects::ProjectList renumbered;
    renumbered.setGeometry(testing::geometryOf(b.info));
    auto record = b.list.record(0);
    record.number = 2;
    renumbered.append(record);
    // Assigned into b.list, the object the worker was built with, rather than replacing that
    // object.
    b.list = renumbered;
    const Outcome o = b.run(Operation::Update);
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.lastStatus(), "Failed to execute Update command (Error=0x10010021)");
    // The sink receives exactly one message.
    EXPECT_EQ(b.sink.texts(), (std::vector<std::string>{"Internal Error (2:1)"}));
}

// A project area of three sectors from 0x20000 whose last chunk is 100 bytes.
TEST(Worker, ErasesOnlyTheProjectsSectorsAndSendsTheRemainderAsItIs) {
    WorkerBench b;
    projects::ProjectRecord record = testing::makeRecord(1, 100, "odd");
    record.startOffset = 0x20000;
    // 0x30000 − 924 = 195684 bytes, which is 191 chunks of 1024 bytes plus a last chunk of 100.
    record.endOffset = 0x20000 + 3 * 0x10000 - 924;
    // The image fills that area exactly.
    record.imageBuffer = testing::pattern(record.endOffset - record.startOffset, 5);
    b.list.append(record);
    // Verify compares the image only after the header; Update writes and compares all of it.
    const Outcome o = b.run(Operation::Update);
    EXPECT_TRUE(o.done) << o.lastStatus();
    std::vector<std::uint32_t> erased;
    for (const auto& f : b.framesOf(4)) erased.push_back(f.address);
    // Only the three sectors from 0x20000 are erased.
    EXPECT_EQ(erased, (std::vector<std::uint32_t>{0x20000, 0x30000, 0x40000}));
    // The last program frame and the last read frame carry the 100-byte remainder unpadded.
    EXPECT_EQ(b.framesOf(3).back().length, 100u);
    EXPECT_EQ(b.framesOf(2).back().length, 100u);
}

TEST(Worker, FaultsEndWithTheirCodeAndStatus) {
    struct Case {
        const char* name;
        std::vector<const char*> faults;
        Operation op;
        std::string status;
        bool done;
    } cases[] = {
        {"sector erase after 101 polls",
         {"late:cmd=4,value=5050"},
         Operation::Update,
         "Failed to execute Update command (Error=0x10010016)",
         false},
        {"program refused",
         {"status:cmd=3,skip=3"},
         Operation::Update,
         "Failed to execute Update command (Error=0x10010020)",
         false},
        {"one short read is retried",
         {"short:cmd=2"},
         Operation::Update,
         "Programming succeeded",
         true},
        {"five bad compares are retried",
         {"bad-data:cmd=2,count=5"},
         Operation::Update,
         "Programming succeeded",
         true},
        {"the sixth bad compare fails",
         {"bad-data:cmd=2,count=6"},
         Operation::Update,
         "Failed to execute Update command (Error=0x10010023)",
         false},
        {"reads that never complete",
         {"short:cmd=2,count=0"},
         Operation::Update,
         "Failed to execute Update command (Error=0x1001001B)",
         false},
        {"device gone",
         {"disconnect:value=20"},
         Operation::Update,
         "Failed to execute Update command (Error=0x1001001F)",
         false},
        {"erase all unanswered",
         {"no-reply:cmd=5"},
         Operation::EraseAll,
         "Failed to execute Erase command (Error=0x1001000F)",
         false},
        {"erase not done",
         {"bad-data:cmd=2,skip=7"},
         Operation::EraseAll,
         "Failed to verify Erase command (Error=0x10010024)",
         false},
        {"erase check unreadable",
         {"status:cmd=2,skip=2"},
         Operation::EraseAll,
         "Failed to verify Erase command (Error=0x1001001C)",
         false},
    };
    // Each case gets a fresh bench with only its own faults, so earlier cases leave no trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emu::DeviceOptions o;
        for (const char* s : c.faults) o.faults.push_back(*emu::parseFault(s));
        WorkerBench b(o);
        testing::appendThreeProjects(b.list, b.info);
        const Outcome out = b.run(c.op);
        EXPECT_EQ(out.lastStatus(), c.status);
        EXPECT_EQ(out.done, c.done);
        // Every case, passing or failing, ends with an end event.
        EXPECT_TRUE(out.finished);
    }
}

// With Verbose = 1 each failed transfer is named once, with its address and length.
TEST(Worker, VerboseOneNamesTheFailedTransferOnce) {
    // In the expected messages each offset is the skip count times the 0x400 chunk length: 3 gives
    // 0xC00, 2 gives 0x800 and 7 gives 0x1C00.
    struct Case {
        const char* name;
        const char* fault;
        std::vector<Operation> ops;  // the last one fails
        std::vector<std::string> messages;
    } cases[] = {
        {"program refused",
         "status:cmd=3,skip=3",
         {Operation::Update},
         {"Failed to Program (off:C00,len:400)"}},
        // Update's verify takes 6 x 64 reads; the fault hits the second project's image.
        {"get data chunk unreadable",
         "status:cmd=2,skip=460",
         {Operation::Update, Operation::GetData},
         {"Failed to Read data (off:12900,len:400)"}},
        {"erase check unreadable",
         "status:cmd=2,skip=2",
         {Operation::EraseAll},
         {"Failed to Read (off:800,len:400)"}},
        {"erase check finds a written byte",
         "bad-data:cmd=2,skip=7",
         {Operation::EraseAll},
         {"Flash erase verification failed (off=1C00:00)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerBench b(faulty({c.fault}), 1);
        testing::appendThreeProjects(b.list, b.info);
        for (Operation op : c.ops) {
            // Get Data runs on an empty list, which the worker rebuilds from the flash.
            if (op == Operation::GetData) b.list.clear();
            b.run(op);
        }
        // The sink holds only the failing operation's one message, nothing from the runs before
        // it.
        EXPECT_EQ(b.sink.texts(), c.messages);
    }
}

// Slow to take an operation's end event, as a busy view may be.
class SlowToFinishEvents final : public WorkerEvents {
  public:
    void statusChanged(const std::string&) override {}
    void progressChanged(int) override {}
    void operationFinished(const OperationOutcome&) override {
        ended = true;
        // The worker thread sleeps here after ended is set, so the test sees the end while this
        // callback has not yet returned.
        std::this_thread::sleep_for(50ms);
    }
    // Atomic because the worker thread sets it while the test thread polls it.
    std::atomic<bool> ended{false};
};

TEST(Worker, AnOwnerThatSawTheEndEventCanStartAtOnce) {
    WorkerBench b;
    SlowToFinishEvents events;
    // A second worker on the bench's link, info, list and sink, reporting to these events instead
    // of the bench's queue.
    CKtvUsbThread worker(b.link, b.info, b.list, b.sink, events);
    ASSERT_TRUE(worker.launch());
    ASSERT_TRUE(worker.start(Operation::Update));  // an empty list ends at once
    while (!events.ended.load()) std::this_thread::yield();
    // The worker must already be idle while the callback is still sleeping.
    EXPECT_TRUE(worker.idle());
    events.ended = false;
    ASSERT_TRUE(worker.start(Operation::Update));
    while (!events.ended.load()) std::this_thread::yield();
    // This start arrives during the second callback's sleep and must still be accepted.
    EXPECT_TRUE(worker.start(Operation::Verify));
    EXPECT_TRUE(worker.waitUntilIdle(10s));
    EXPECT_TRUE(worker.done());
}

TEST(Worker, SixFailedComparesOfOneChunkReadItSixTimes) {
    WorkerBench b(faulty({"bad-data:cmd=2,count=0"}));
    testing::appendThreeProjects(b.list, b.info);
    // The result is not checked here; only the reads it made are.
    b.run(Operation::Update);
    const auto reads = b.framesOf(2);
    // Six reads in all, each of the first chunk at address 0. The chunk is read and compared six
    // times, and the Update then reads nothing further.
    ASSERT_EQ(reads.size(), 6u);
    for (const auto& r : reads) EXPECT_EQ(r.address, 0u);
}

TEST(Worker, VerifyReportsAMismatchedDevice) {
    WorkerBench b(faulty({"bad-data:cmd=2,skip=1,count=0"}), 1);
    testing::appendThreeProjects(b.list, b.info);
    // Erased first, so only the first project's image is on the flash.
    b.device.flash().eraseAll();
    // Header readable and matching, data wrong.
    const auto& first = b.list.record(0);
    ASSERT_TRUE(b.device.flash().program(0, first.imageBuffer));
    const Outcome o = b.run(Operation::Verify);
    EXPECT_EQ(o.lastStatus(), "Failed to verify");
    EXPECT_FALSE(o.done);
    // The compare starts at 0x100, after the header, within a 0x10000-byte total.
    EXPECT_EQ(b.sink.texts().back(), "Failed to Compare (off:100,len:400,total:10000)");

    // A bench whose flash never received an Update also fails verification of the same list.
    WorkerBench erased;
    testing::appendThreeProjects(erased.list, erased.info);
    EXPECT_EQ(erased.run(Operation::Verify).lastStatus(), "Failed to verify");
}

TEST(Worker, VerboseTwoReadsTheFirstDifferingByteAgain) {
    WorkerBench b(faulty({"bad-data:cmd=2,value=5"}), 2);
    testing::appendThreeProjects(b.list, b.info);
    const Outcome o = b.run(Operation::Update);
    EXPECT_TRUE(o.done);  // the second attempt reads clean data
    const std::uint8_t expected = b.list.record(0).imageBuffer[5];
    EXPECT_EQ(b.sink.texts(),
              (std::vector<std::string>{
                  common::format("Failed to compary offset 5 (0:0:5), hdr_len=100, total_len=10000 "
                                 "(%02X:%02X:%02X)",
                                 expected ^ 0xFF, expected, expected)}));
    const auto reads = b.framesOf(2);
    ASSERT_GE(reads.size(), 3u);
    // The second read is a one-byte read of offset 5, the differing byte read again.
    EXPECT_EQ(reads[1].address, 5u);
    EXPECT_EQ(reads[1].length, 1u);
}

// Paced at 500000 baud, an Update costs exactly the wire time of its frames: no extra
// exchanges and no waits of its own.
TEST(Worker, UpdateTakesTheWireTimeOfItsFrames) {
    emu::DeviceOptions o;
    o.baud = 500000;
    // Zero erase time, so only wire time is counted.
    o.sectorEraseTime = 0ms;
    WorkerBench b(o);
    b.list.setGeometry(testing::geometryOf(b.info));
    // 60000 bytes fit one sector, which is 64 chunks of 1024 bytes.
    b.list.append(testing::makeRecord(1, 60000, "one sector"));
    common::SilentSink ignored;
    ASSERT_TRUE(b.list.layOut(ignored));
    const auto before = b.transport.now();
    ASSERT_TRUE(b.run(Operation::Update).done);
    // One exchange of 16 + 16 bytes, then 64 program exchanges of 1040 bytes out and 16 back, and
    // 64 read exchanges of 16 out and 1040 back: 32 + 128 × 1056 = 135200 bytes.
    const std::size_t wireBytes = (16 + 16) + 64 * (1040 + 16) + 64 * (16 + 1040);
    // At 500000 baud each byte takes 20 µs on the wire, so 135200 bytes cost exactly 2704000 µs.
    EXPECT_EQ(b.transport.now() - before, std::chrono::microseconds(20 * wireBytes));
}

TEST(Worker, GetDataStopsAtAHeaderNotInUse) {
    WorkerBench b;
    testing::appendThreeProjects(b.list, b.info);
    ASSERT_TRUE(b.run(Operation::Update).done);
    const std::uint8_t notInUse[] = {0};
    ASSERT_TRUE(b.device.flash().program(15, notInUse));  // the in-use byte of the first header
    b.list.clear();
    const Outcome o = b.run(Operation::GetData);
    EXPECT_EQ(o.lastStatus(), "Get project data is finished");
    // The run is not done, yet its status is the normal finish text.
    EXPECT_FALSE(o.done);
    EXPECT_TRUE(b.list.empty());
}

// A header inside the sectors of the project before it (one every header area would fill the
// list with thousands of projects), or a project reaching past the flash, ends Get Data with
// the header code and a reason; the projects before it stay listed.
TEST(Worker, GetDataRefusesAHeaderInsideThePreviousProjectOrPastTheFlash) {
    struct Placed {
        std::size_t record;
        std::uint32_t start;
        std::uint32_t end;
        bool last;
    };
    struct Case {
        const char* name;
        std::vector<Placed> placed;  // filled in below, from the sizes
        const char* reason;
    };
    WorkerBench b;
    testing::appendThreeProjects(b.list, b.info);
    ASSERT_TRUE(b.run(Operation::Update).done);
    const projects::ProjectRecord first = b.list.record(0);
    const projects::ProjectRecord second = b.list.record(1);
    // Rounds the size up to a multiple of 0x100, for example 0x1234 to 0x1300.
    const std::uint32_t inside = (first.size + 0xFF) & ~0xFFu;  // in the first one's sector
    // The second placed project ends at inside + (second.size | 0xFF) + 1, which rounds up past
    // the size: 0x1234 gives 0x1300 and 0x1300 gives 0x1400.
    const Case cases[] = {
        {"inside the previous project",
         {{0, 0, inside, false}, {1, inside, inside + (second.size | 0xFF) + 1, true}},
         "The header of project 2 at 0x"},
        {"past the flash", {{0, 0, 0x500000, true}}, "lies past the end of the flash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from erased flash and writes only its own headers.
        b.device.flash().eraseAll();
        for (const Placed& p : c.placed) {
            projects::ProjectRecord r = b.list.record(p.record);
            r.startOffset = static_cast<std::int32_t>(p.start);
            r.endOffset = static_cast<std::int32_t>(p.end);
            r.last = p.last ? 1 : 0;
            // The header is written into a copy of the first size bytes of the image, which is
            // then programmed at the placed start.
            std::vector<std::uint8_t> image(r.imageBuffer.begin(), r.imageBuffer.begin() + r.size);
            projects::writeHeader(projects::version1Layout(), r, image);
            ASSERT_TRUE(b.device.flash().program(p.start, image));
        }
        projects::ProjectList before = b.list;
        b.list.clear();
        b.sink.messages.clear();
        const Outcome o = b.run(Operation::GetData);
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.outcome.code, result::kWorkerHeaderParseFailed);
        EXPECT_EQ(o.lastStatus(),
                  common::format("Failed to execute Get Data command (Error=0x%08X)",
                                 result::kWorkerHeaderParseFailed));
        ASSERT_EQ(b.sink.texts().size(), 1u);
        EXPECT_NE(b.sink.texts().front().find(c.reason), std::string::npos)
            << b.sink.texts().front();
        EXPECT_EQ(b.list.size(), c.placed.size() - 1);  // those before the refused one
        // Restores the records, since the next case reads them through b.list.record.
        b.list = before;
    }
    // The bench's records use the version 1 header layout that the cases wrote.
    EXPECT_EQ(first.headerVersion, 1);
}

// Erased flash holds no project: whatever the verbosity, Get Data ends on its first header as
// on a header not in use, with no message and no failure code.
TEST(Worker, GetDataOnAnErasedDeviceEndsTheListAtOnce) {
    for (const int verbose : {0, 1, 2}) {
        SCOPED_TRACE(verbose);
        WorkerBench b({}, verbose);
        // The list gets the same verbosity, so no message is expected at any level.
        b.list.setVerbose(verbose);
        const Outcome o = b.run(Operation::GetData);
        EXPECT_EQ(o.lastStatus(), "Get project data is finished");
        EXPECT_TRUE(b.sink.texts().empty());
        EXPECT_TRUE(b.list.empty());
        // Not done, yet with a success code.
        EXPECT_EQ(o.outcome,
                  (OperationOutcome{Operation::GetData, false, result::kSuccess, true, 1}));
    }
}

// The end event carries the operation, its code and the project it was on.
TEST(Worker, TheEndEventSaysHowTheOperationEnded) {
    WorkerBench good;
    testing::appendThreeProjects(good.list, good.info);
    EXPECT_EQ(good.run(Operation::Update).outcome,
              (OperationOutcome{Operation::Update, true, result::kSuccess, false, 4}));
    good.list.clear();
    EXPECT_EQ(good.run(Operation::GetData).outcome,
              (OperationOutcome{Operation::GetData, true, result::kSuccess, false, 3}));

    // The same read fault as in the read-failure test, hitting Get Data inside the second project.
    WorkerBench bad(faulty({"status:cmd=2,skip=460"}));
    testing::appendThreeProjects(bad.list, bad.info);
    ASSERT_TRUE(bad.run(Operation::Update).done);
    bad.list.clear();
    // Fails with 0x1001001C while on project 2.
    EXPECT_EQ(bad.run(Operation::GetData).outcome,
              (OperationOutcome{Operation::GetData, false, 0x1001001C, false, 2}));
}

TEST(Worker, GetDataReadFailureLeavesTheListWithoutTheBrokenProject) {
    // Update's verify takes 6 x 64 reads; the fault hits inside the second project's image.
    WorkerBench b(faulty({"status:cmd=2,skip=460"}));
    testing::appendThreeProjects(b.list, b.info);
    ASSERT_TRUE(b.run(Operation::Update).done);
    b.list.clear();
    const Outcome o = b.run(Operation::GetData);
    EXPECT_EQ(o.lastStatus(), "Failed to execute Get Data command (Error=0x1001001C)");
    // The first project, read before the fault, stays listed.
    ASSERT_EQ(b.list.size(), 1u);
    EXPECT_EQ(b.list.record(0).description.text(), "first");
}

TEST(Worker, StartIsRefusedWhileRunningAndStopIsIdempotent) {
    WorkerBench b;
    testing::appendThreeProjects(b.list, b.info);
    ASSERT_TRUE(b.worker->start(Operation::Update));
    // Refused while the first operation is still starting or running.
    EXPECT_FALSE(b.worker->start(Operation::Verify));  // still starting or running
    b.worker->stop();
    // A second stop is harmless.
    b.worker->stop();
    // After stop, the worker accepts no further operation.
    EXPECT_FALSE(b.worker->start(Operation::Verify));
}

}  // namespace
}  // namespace tobrine::link
