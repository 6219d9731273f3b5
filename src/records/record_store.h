#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "records/operation_record.h"

struct sqlite3;

// The records database: one SQLite file, written ahead (WAL) with one transaction per record,
// so a killed program leaves every record it finished and no half of one. Each record carries
// the SHA-256 of the one before it; the chain's head is kept beside the records, so an edited,
// removed or reordered record is found, the last one included.
namespace tobrine::records {

// $TOBRINE_RECORDS, else $XDG_DATA_HOME/tobrine/records.sqlite, else
// ~/.local/share/tobrine/records.sqlite.
std::filesystem::path defaultRecordsPath();

struct RecordFilter {
    std::string since;         // ISO 8601 UTC, or a prefix of one ("2026-12-13"); empty: all
    std::string serialNumber;  // empty: every device
};

struct ChainCheck {
    bool intact = true;
    std::int64_t records = 0;
    std::int64_t brokenId = 0;  // the first record that does not check; 0 when intact
    std::string reason;
};

struct Tally {
    std::int64_t passed = 0;
    std::int64_t failed = 0;
    double yieldPercent = 0;
    double meanSeconds = 0;
    double p95Seconds = 0;  // nearest rank
};

// The figures of a list of station cycles (ok, milliseconds).
Tally tallyOf(const std::vector<std::pair<bool, std::int64_t>>& cycles);

class RecordStore {
  public:
    // Opens (creating it and its folder on first use) the database at path; none with error
    // set when it can't.
    static std::unique_ptr<RecordStore> open(const std::filesystem::path& path, std::string& error);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Gives the record its id, previous hash and hash and stores it in one transaction; safe
    // from several threads and beside other programs appending to the same file.
    bool append(OperationRecord& record, std::string& error);
    std::vector<OperationRecord> list(const RecordFilter& filter = {});
    ChainCheck check();
    // The station's cycles as the database holds them, so the figures outlive a restart.
    Tally stationTally(const std::string& station);

    const std::filesystem::path& path() const { return path_; }

  private:
    RecordStore(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}
    bool exec(const char* sql, std::string& error);

    sqlite3* db_;
    std::filesystem::path path_;
    std::mutex mutex_;
};

}  // namespace tobrine::records
