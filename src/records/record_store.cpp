/*
 * Stores operation records in one SQLite file as a hash chain: append reads the chain_head row,
 * then numbers, hashes and inserts the record and moves the head, all inside one IMMEDIATE
 * transaction. list reads records back in id order through recordFrom, which undoes the text
 * encodings used for phases and project CRCs. check replays the chain from id 1, recomputes each
 * hash and compares where it ends with chain_head. Each public method holds mutex_, and every
 * statement goes through Statement, so it is finalised on any return.
 */
#include "records/record_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "common/format.h"

namespace tobrine::records {

namespace {

// chain_head can hold at most one row, since its key must be 1; append replaces that row after
// each insert.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS records(
    id INTEGER PRIMARY KEY,
    started_utc TEXT NOT NULL,
    operation TEXT NOT NULL,
    station_cycle INTEGER NOT NULL,
    phases TEXT NOT NULL,
    milliseconds INTEGER NOT NULL,
    station TEXT NOT NULL,
    operator TEXT NOT NULL,
    program_version TEXT NOT NULL,
    port TEXT NOT NULL,
    serial_number TEXT NOT NULL,
    firmware_version TEXT NOT NULL,
    flash_size INTEGER NOT NULL,
    file TEXT NOT NULL,
    file_sha256 TEXT NOT NULL,
    project_crc32 TEXT NOT NULL,
    ok INTEGER NOT NULL,
    code INTEGER,
    text TEXT NOT NULL,
    difference TEXT NOT NULL,
    previous_sha256 TEXT NOT NULL,
    sha256 TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS records_serial ON records(serial_number);
CREATE TABLE IF NOT EXISTS chain_head(
    one INTEGER PRIMARY KEY CHECK (one = 1),
    last_id INTEGER NOT NULL,
    last_sha256 TEXT NOT NULL);
)";

// The order here is the column order that recordFrom reads by index and append binds by position,
// so all three must change together.
constexpr const char* kColumns =
    "id, started_utc, operation, station_cycle, phases, milliseconds, station, operator, "
    "program_version, port, serial_number, firmware_version, flash_size, file, file_sha256, "
    "project_crc32, ok, code, text, difference, previous_sha256, sha256";

// One prepared statement, finalised on every way out.
class Statement {
  public:
    // When preparation fails, stmt_ stays null; callers test ok() before binding or stepping, and
    // finalising a null statement does nothing.
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void bind(int at, const std::string& text) {
        sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int at, std::int64_t value) { sqlite3_bind_int64(stmt_, at, value); }
    void bindNull(int at) { sqlite3_bind_null(stmt_, at); }
    int step() { return sqlite3_step(stmt_); }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    // Reads the column as bytes with an explicit length, so embedded zero bytes survive; a NULL or
    // empty column gives an empty string.
    std::string text(int column) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        const int size = sqlite3_column_bytes(stmt_, column);
        return bytes == nullptr ? std::string()
                                : std::string(bytes, static_cast<std::size_t>(size));
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// For {"erase", 1200} and {"program", 3400} this gives "erase=1200,program=3400"; no phases gives
// "".
std::string phasesText(const std::vector<PhaseTime>& phases) {
    std::string text;
    for (const auto& p : phases)
        text += (text.empty() ? "" : ",") + p.phase + "=" + std::to_string(p.milliseconds);
    return text;
}

// Splits on commas and keeps items that have an '=': "erase=1200,junk,program=3400" gives two
// phases. A missing or non-numeric time after '=' parses as 0.
std::vector<PhaseTime> phasesFrom(const std::string& text) {
    std::vector<PhaseTime> phases;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, end - at);
        if (const auto eq = item.find('='); eq != std::string::npos)
            phases.push_back(
                {item.substr(0, eq), std::strtoll(item.c_str() + eq + 1, nullptr, 10)});
        at = end + 1;
    }
    return phases;
}

// Each CRC becomes eight lowercase hex digits, so 0x1a2b is stored as "00001a2b".
std::string crcListText(const std::vector<std::uint32_t>& crcs) {
    std::string text;
    for (const std::uint32_t c : crcs)
        text += (text.empty() ? "" : ",") + common::format("%08x", c);
    return text;
}

// Every comma-separated item becomes one CRC read as hex, including an empty one between two
// commas, which reads as 0; an empty text gives no CRCs.
std::vector<std::uint32_t> crcListFrom(const std::string& text) {
    std::vector<std::uint32_t> crcs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        crcs.push_back(static_cast<std::uint32_t>(
            std::strtoul(text.substr(at, end - at).c_str(), nullptr, 16)));
        at = end + 1;
    }
    return crcs;
}

// Column indices follow kColumns; the statement must be positioned on a row.
OperationRecord recordFrom(const Statement& s) {
    OperationRecord r;
    r.id = s.integer(0);
    r.startedUtc = s.text(1);
    r.operation = s.text(2);
    r.stationCycle = s.integer(3) != 0;
    r.phases = phasesFrom(s.text(4));
    r.milliseconds = s.integer(5);
    r.station = s.text(6);
    r.operatorName = s.text(7);
    r.programVersion = s.text(8);
    r.port = s.text(9);
    r.serialNumber = s.text(10);
    r.firmwareVersion = s.text(11);
    r.flashSize = static_cast<std::uint64_t>(s.integer(12));
    r.file = s.text(13);
    r.fileSha256 = s.text(14);
    r.projectCrc32 = crcListFrom(s.text(15));
    r.ok = s.integer(16) != 0;
    // A NULL code column leaves code empty, matching the NULL that append binds when the record
    // has no code.
    if (!s.isNull(17)) r.code = static_cast<std::uint32_t>(s.integer(17));
    r.text = s.text(18);
    r.difference = s.text(19);
    r.previousSha256 = s.text(20);
    r.sha256 = s.text(21);
    return r;
}

std::string errorOf(sqlite3* db) {
    return sqlite3_errmsg(db);
}

}  // namespace

std::filesystem::path defaultRecordsPath() {
    // A set $TOBRINE_RECORDS is used as the full file path; XDG_DATA_HOME counts only when it
    // starts with '/', otherwise HOME is tried, then the working folder.
    if (const char* own = std::getenv("TOBRINE_RECORDS"); own != nullptr && *own != 0) return own;
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / "tobrine" / "records.sqlite";
}

// With 3 passes and 1 failure the yield is 75 %; for 20 cycles the p95 rank is ceil(19) = 19, the
// 19th smallest time. An empty list returns all zeros.
Tally tallyOf(const std::vector<std::pair<bool, std::int64_t>>& cycles) {
    Tally t;
    std::vector<std::int64_t> times;
    for (const auto& [ok, ms] : cycles) {
        (ok ? t.passed : t.failed) += 1;
        times.push_back(ms);
    }
    if (times.empty()) return t;
    t.yieldPercent = 100.0 * static_cast<double>(t.passed) / static_cast<double>(times.size());
    t.meanSeconds =
        static_cast<double>(std::accumulate(times.begin(), times.end(), std::int64_t{0})) /
        static_cast<double>(times.size()) / 1000.0;
    std::sort(times.begin(), times.end());
    // Nearest rank: the smallest time that at least 95 % of the cycles do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(times.size())));
    t.p95Seconds = static_cast<double>(times[std::max<std::size_t>(rank, 1) - 1]) / 1000.0;
    return t;
}

std::unique_ptr<RecordStore> RecordStore::open(const std::filesystem::path& path,
                                               std::string& error) {
    std::error_code ec;
    // A bare file name has no parent, so no folder is created for it.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = "cannot create " + path.parent_path().string() + ": " + ec.message();
            return nullptr;
        }
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(
        path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    if (rc != SQLITE_OK) {
        // On failure the handle may still be set and carry SQLite's message; it is closed either
        // way, and closing a null handle does nothing.
        error = path.string() + ": " + (db != nullptr ? errorOf(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns db, so each later return closes it through the destructor.
    std::unique_ptr<RecordStore> store(new RecordStore(db, path));
    // Another station or the window may be appending right now: wait for it rather than fail.
    sqlite3_busy_timeout(db, 10000);
    // WAL: a record is either wholly in the log or not at all, whatever kills the program;
    // FULL also keeps it through a power cut.
    if (!store->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", error) ||
        !store->exec(kSchema, error)) {
        error = path.string() + ": " + error;
        return nullptr;
    }
    return store;
}

RecordStore::~RecordStore() {
    sqlite3_close(db_);
}

// Runs one or more SQL statements with no result rows; the message SQLite allocates is copied into
// error and then freed.
bool RecordStore::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message != nullptr ? message : errorOf(db_);
    sqlite3_free(message);
    return false;
}

bool RecordStore::append(OperationRecord& record, std::string& error) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock before the head is read, so two programs can't both
    // chain to the same record.
    if (!exec("BEGIN IMMEDIATE", error)) return false;
    // Every failure after BEGIN rolls back, so a half-written record and a moved head are never
    // committed; the rollback's own error is dropped so the first cause is kept.
    const auto fail = [&](const std::string& why) {
        error = why;
        std::string ignored;
        exec("ROLLBACK", ignored);
        return false;
    };
    std::int64_t lastId = 0;
    std::string lastHash;
    {
        Statement head(db_, "SELECT last_id, last_sha256 FROM chain_head WHERE one = 1");
        if (!head.ok()) return fail(errorOf(db_));
        // With no head row yet, the first record gets id 1 and an empty previous hash.
        if (head.step() == SQLITE_ROW) {
            lastId = head.integer(0);
            lastHash = head.text(1);
        }
    }
    record.id = lastId + 1;
    record.previousSha256 = lastHash;
    // The id and previous hash are set first, so recordHash sees them.
    record.sha256 = recordHash(record);
    {
        Statement insert(db_, std::string("INSERT INTO records(") + kColumns +
                                  ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        if (!insert.ok()) return fail(errorOf(db_));
        insert.bind(1, record.id);
        insert.bind(2, record.startedUtc);
        insert.bind(3, record.operation);
        insert.bind(4, std::int64_t{record.stationCycle ? 1 : 0});
        insert.bind(5, phasesText(record.phases));
        insert.bind(6, record.milliseconds);
        insert.bind(7, record.station);
        insert.bind(8, record.operatorName);
        insert.bind(9, record.programVersion);
        insert.bind(10, record.port);
        insert.bind(11, record.serialNumber);
        insert.bind(12, record.firmwareVersion);
        insert.bind(13, static_cast<std::int64_t>(record.flashSize));
        insert.bind(14, record.file);
        insert.bind(15, record.fileSha256);
        insert.bind(16, crcListText(record.projectCrc32));
        insert.bind(17, std::int64_t{record.ok ? 1 : 0});
        if (record.code)
            insert.bind(18, std::int64_t{*record.code});
        else
            insert.bindNull(18);
        insert.bind(19, record.text);
        insert.bind(20, record.difference);
        insert.bind(21, record.previousSha256);
        insert.bind(22, record.sha256);
        if (insert.step() != SQLITE_DONE) return fail(errorOf(db_));
    }
    {
        Statement head(db_,
                       "INSERT OR REPLACE INTO chain_head(one, last_id, last_sha256) "
                       "VALUES(1, ?, ?)");
        if (!head.ok()) return fail(errorOf(db_));
        head.bind(1, record.id);
        head.bind(2, record.sha256);
        if (head.step() != SQLITE_DONE) return fail(errorOf(db_));
    }
    // A failed COMMIT also goes through fail, which rolls back and keeps COMMIT's message as the
    // error.
    if (!exec("COMMIT", error)) return fail(error);
    return true;
}

std::vector<OperationRecord> RecordStore::list(const RecordFilter& filter) {
    std::lock_guard lock(mutex_);
    // "WHERE 1" lets each filter be appended with AND; numbered parameters ?1 and ?2 keep their
    // numbers whichever filters are present.
    std::string sql = std::string("SELECT ") + kColumns + " FROM records WHERE 1";
    // Text comparison: a prefix sorts before every longer text that starts with it, so a date-only
    // since includes all of that day.
    if (!filter.since.empty()) sql += " AND started_utc >= ?1";
    if (!filter.serialNumber.empty()) sql += " AND serial_number = ?2";
    sql += " ORDER BY id";
    Statement s(db_, sql);
    std::vector<OperationRecord> out;
    // A statement that fails to prepare yields an empty list, with no error reported.
    if (!s.ok()) return out;
    if (!filter.since.empty()) s.bind(1, filter.since);
    if (!filter.serialNumber.empty()) s.bind(2, filter.serialNumber);
    while (s.step() == SQLITE_ROW) out.push_back(recordFrom(s));
    return out;
}

ChainCheck RecordStore::check() {
    std::lock_guard lock(mutex_);
    ChainCheck result;
    // Returns a copy of result with the number of records read so far, so records counts up to and
    // including the broken one.
    const auto broken = [&](std::int64_t id, std::string reason) {
        result.intact = false;
        result.brokenId = id;
        result.reason = std::move(reason);
        return result;
    };
    Statement s(db_, std::string("SELECT ") + kColumns + " FROM records ORDER BY id");
    if (!s.ok()) return broken(0, errorOf(db_));
    std::int64_t previousId = 0;
    std::string previousHash;
    while (s.step() == SQLITE_ROW) {
        const OperationRecord r = recordFrom(s);
        ++result.records;
        // A gap in the ids reports the first missing one: after records 1 and 2, a record with id
        // 4 reports 3.
        if (r.id != previousId + 1) return broken(previousId + 1, "it was removed");
        if (r.previousSha256 != previousHash)
            return broken(r.id, "it does not follow the record before it");
        if (recordHash(r) != r.sha256) return broken(r.id, "its contents were changed");
        previousId = r.id;
        previousHash = r.sha256;
    }
    Statement head(db_, "SELECT last_id, last_sha256 FROM chain_head WHERE one = 1");
    std::int64_t headId = 0;
    std::string headHash;
    if (head.ok() && head.step() == SQLITE_ROW) {
        headId = head.integer(0);
        headHash = head.text(1);
    }
    // The head names a record beyond the last one read: records 1 to 5 with a head of 7 report 6
    // as removed. An empty store with no head row passes, since 0 and "" match.
    if (headId > previousId) return broken(previousId + 1, "it was removed");
    if (headId != previousId || headHash != previousHash)
        return broken(previousId, "it is not the last record the chain ended on");
    return result;
}

Tally RecordStore::stationTally(const std::string& station) {
    std::lock_guard lock(mutex_);
    // Only rows marked as station cycles count, in insertion order; a failed prepare gives an
    // all-zero tally.
    Statement s(db_,
                "SELECT ok, milliseconds FROM records WHERE station_cycle = 1 AND station = ? "
                "ORDER BY id");
    std::vector<std::pair<bool, std::int64_t>> cycles;
    if (s.ok()) {
        s.bind(1, station);
        while (s.step() == SQLITE_ROW) cycles.emplace_back(s.integer(0) != 0, s.integer(1));
    }
    return tallyOf(cycles);
}

}  // namespace tobrine::records
