// The records database: a hash chain that finds an edited, removed or reordered record, appends
// from several threads and several processes, and no half record after kill -9.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "records/record_store.h"

namespace tobrine::records {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder named by process id and test name, so concurrent runs and tests
// never share a database file.
class RecordStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tobrine_records_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears anything left behind by an earlier run that died before TearDown.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<RecordStore> open() {
        std::string error;
        // The "sub" folder never exists beforehand, so a successful open here also shows that the
        // store creates missing parent folders.
        auto store = RecordStore::open(dir_ / "sub" / "records.sqlite", error);
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; a failed open is still reported with the store's error text.
        EXPECT_TRUE(store) << error;
        return store;
    }

    // Builds record n with start second n, zero-padded, so sample(4) starts at
    // "2026-12-13T10:00:04.000Z" and n from 0 to 59 keeps the seconds field in range; it takes n
    // seconds.
    static OperationRecord sample(int n, const std::string& serial = "SN-1") {
        OperationRecord r;
        r.startedUtc =
            "2026-12-13T10:00:" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".000Z";
        r.operation = "write";
        r.stationCycle = true;
        r.phases = {{"connect", 12}, {"erase", 300}, {"program", 900}, {"verify", 400}};
        r.milliseconds = 1000 * n;
        r.station = "line 1";
        r.operatorName = "ana";
        r.programVersion = "1.0.0";
        r.port = "/dev/ttyUSB0";
        r.serialNumber = serial;
        r.firmwareVersion = "3.6";
        r.flashSize = 4 << 20;
        r.file = "/srv/release.pprj";
        r.fileSha256 = std::string(64, 'a');
        r.projectCrc32 = {0x12345678, 0xCBF43926};
        // Odd n passes and even n fails with a code, so every chain mixes both kinds of record.
        r.ok = n % 2 == 1;
        if (!r.ok) r.code = 0x10010013;
        // A lone 0xE9 byte and embedded double quotes check that text is stored and read back byte
        // for byte.
        r.text = r.ok ? "Programming succeeded" : "Failed\xE9 \"quoted\"";
        r.difference = r.ok ? "" : "project 1 differs first at 0x00000100";
        return r;
    }

    // Runs SQL on the file behind the store's back, as someone editing it would.
    void tamper(const std::string& sql) {
        // Uses a separate sqlite connection to the same path, so the edit goes around whatever the
        // store computes on append.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "sub" / "records.sqlite").c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    fs::path dir_;
};

// Four threads append ten records each to one store, then the main thread appends one more: 41
// records in all.
TEST_F(RecordStoreTest, ThreadsAppendOneChainAndRecordsReadBackAsWritten) {
    auto store = open();
    ASSERT_TRUE(store);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                OperationRecord r = sample(i, "SN-" + std::to_string(t));
                std::string error;
                EXPECT_TRUE(store->append(r, error)) << error;
            }
        });
    for (auto& t : threads) t.join();
    OperationRecord last = sample(3, "SN-last");
    std::string error;
    ASSERT_TRUE(store->append(last, error)) << error;

    const ChainCheck check = store->check();
    EXPECT_TRUE(check.intact) << check.reason;
    EXPECT_EQ(check.records, 41);
    const auto all = store->list();
    ASSERT_EQ(all.size(), 41u);
    // Ids run from 1 to 41 without gaps, however the threads interleaved.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].id, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(all.back(), last);  // every field, the hashes and odd bytes included
    // The links join each record to the one before it, here record 41 (index 40) to record 40
    // (index 39).
    EXPECT_EQ(all.back().previousSha256, all[39].sha256);

    // Reopened, as after a restart, the chain goes on.
    store.reset();
    store = open();
    OperationRecord next = sample(4);
    ASSERT_TRUE(store->append(next, error)) << error;
    // Append fills in the id of the record it is given, continuing from the 41 already stored.
    EXPECT_EQ(next.id, 42);
    EXPECT_TRUE(store->check().intact);
}

TEST_F(RecordStoreTest, ListsBySerialAndStartTime) {
    auto store = open();
    std::string error;
    for (int i = 1; i <= 6; ++i) {
        // Seconds 02, 04 and 06 go under SN-EVEN and 01, 03 and 05 under SN-ODD.
        OperationRecord r = sample(i, i % 2 == 0 ? "SN-EVEN" : "SN-ODD");
        ASSERT_TRUE(store->append(r, error));
    }
    EXPECT_EQ(store->list({"", "SN-EVEN"}).size(), 3u);
    // The start-time filter is a lower bound rather than an exact match: "10:00:04" keeps seconds
    // 04, 05 and 06.
    EXPECT_EQ(store->list({"2026-12-13T10:00:04", ""}).size(), 3u);
    EXPECT_EQ(store->list({"2026-12-13T10:00:04", "SN-ODD"}).size(), 1u);
    // A bare date sorts before every full timestamp of that day, so all six records match.
    EXPECT_EQ(store->list({"2026-12-13", ""}).size(), 6u);  // a date alone
    EXPECT_TRUE(store->list({"", "nobody"}).empty());
}

TEST_F(RecordStoreTest, CheckNamesTheFirstBrokenRecord) {
    struct Case {
        const char* what;
        const char* sql;
        std::int64_t broken;
    };
    // Each case writes records 1 to 5 and expects check to report the lowest id whose link fails,
    // including removals at the end and of every row.
    const Case cases[] = {
        {"a text edited", "UPDATE records SET text = 'Programming succeeded' WHERE id = 2", 2},
        {"a failure made a pass", "UPDATE records SET ok = 1, code = NULL WHERE id = 4", 4},
        {"a CRC changed", "UPDATE records SET project_crc32 = '00000000' WHERE id = 3", 3},
        {"edited and rehashed alone", "UPDATE records SET sha256 = previous_sha256 WHERE id = 3",
         3},
        {"one removed", "DELETE FROM records WHERE id = 3", 3},
        {"the last removed", "DELETE FROM records WHERE id = 5", 5},
        {"all removed", "DELETE FROM records", 1},
        {"renumbered", "UPDATE records SET id = 9 WHERE id = 2", 2},
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so one case's edit never carries into the next.
        fs::remove_all(dir_);
        {
            auto store = open();
            std::string error;
            for (int i = 1; i <= 5; ++i) {
                OperationRecord r = sample(i);
                ASSERT_TRUE(store->append(r, error));
            }
        }
        tamper(c.sql);
        const ChainCheck check = open()->check();
        EXPECT_FALSE(check.intact) << c.what;
        EXPECT_EQ(check.brokenId, c.broken) << c.what << ": " << check.reason;
    }
}

TEST_F(RecordStoreTest, StationTallyCountsOnlyThatStationsCycles) {
    auto store = open();
    std::string error;
    for (int i = 1; i <= 20; ++i) {
        OperationRecord r = sample(i);
        r.ok = i != 7 && i != 13;
        ASSERT_TRUE(store->append(r, error));
    }
    OperationRecord other = sample(99);
    other.station = "line 2";
    OperationRecord manual = sample(98);
    manual.stationCycle = false;
    ASSERT_TRUE(store->append(other, error));
    ASSERT_TRUE(store->append(manual, error));

    const Tally t = store->stationTally("line 1");
    EXPECT_EQ(t.passed, 18);
    EXPECT_EQ(t.failed, 2);
    // Yield is 18 of 20, which is 90 %. The mean is (1 + … + 20) / 20 = 210 / 20 = 10.5 s,
    // failures included.
    EXPECT_DOUBLE_EQ(t.yieldPercent, 90.0);
    EXPECT_DOUBLE_EQ(t.meanSeconds, 10.5);
    EXPECT_DOUBLE_EQ(t.p95Seconds, 19.0);  // nearest rank: the 19th of 20
    // An unknown station gives no passes and no failures.
    EXPECT_EQ(store->stationTally("nowhere").passed + store->stationTally("nowhere").failed, 0);
    // With a single 4000 ms cycle, the 95th percentile rank is 1, so it is that cycle's 4.0 s.
    EXPECT_DOUBLE_EQ(tallyOf({{true, 4000}}).p95Seconds, 4.0);
}

// A program killed while it appends leaves whole records only, and the chain checks.
TEST_F(RecordStoreTest, KillNineWhileAppendingLeavesAnIntactChain) {
    // The schema is created before the fork, so the child only appends.
    open();  // the schema exists before the child starts
    // The child appends in an endless loop through its own store; the parent kills it after 300
    // ms, mid-write.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto store = RecordStore::open(dir_ / "sub" / "records.sqlite", error);
        for (int i = 0;; ++i) {
            OperationRecord r = sample(i % 60);
            // _exit skips atexit handlers and gtest teardown in the child, and the exit status 3
            // lets the parent tell a stopped writer from a killed one.
            if (!store || !store->append(r, error)) ::_exit(3);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A writer that exited by itself would not show that a kill leaves whole records only.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;
    auto store = open();
    const ChainCheck check = store->check();
    EXPECT_TRUE(check.intact) << check.brokenId << ": " << check.reason;
    // At least one record was committed before the kill.
    EXPECT_GT(check.records, 0);
    // The interrupted writer must not block later appends.
    OperationRecord after = sample(1);
    std::string error;
    EXPECT_TRUE(store->append(after, error)) << error;
    EXPECT_TRUE(store->check().intact);
}

}  // namespace
}  // namespace tobrine::records
