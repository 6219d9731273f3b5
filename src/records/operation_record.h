#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One device operation as the records database keeps it: what was done to which device, with
// which file, how long each phase took and how it ended.
namespace tobrine::records {

struct PhaseTime {
    std::string phase;  // connect, erase, program, verify, read, check, firmware
    std::int64_t milliseconds = 0;

    bool operator==(const PhaseTime&) const = default;
};

struct OperationRecord {
    std::int64_t id = 0;     // given by the database, counting up from 1
    std::string startedUtc;  // "2026-12-13T09:54:10.123Z"
    std::string operation;   // write, verify, read, erase, firmware
    bool stationCycle = false;
    std::vector<PhaseTime> phases;
    std::int64_t milliseconds = 0;  // the whole operation (whole milliseconds hash exactly)
    std::string station;
    std::string operatorName;
    std::string programVersion;
    std::string port;
    std::string serialNumber;
    std::string firmwareVersion;  // "3.6"; empty when the device never answered
    std::uint64_t flashSize = 0;  // 0 when unknown
    std::string file;             // the project (or firmware) file; empty for erase
    std::string fileSha256;
    std::vector<std::uint32_t> projectCrc32;  // each project's data image
    bool ok = false;
    std::optional<std::uint32_t> code;
    std::string text;
    std::string difference;  // a failed verify's first difference; empty otherwise
    std::string previousSha256;
    std::string sha256;  // of this record's fields and previousSha256

    bool operator==(const OperationRecord&) const = default;
};

// The text a record's hash covers: every field but the two hashes, then the previous hash,
// with fixed keys and number formats, so the same record always gives the same bytes.
std::string canonicalText(const OperationRecord& record);
std::string recordHash(const OperationRecord& record);

// Seconds as the whole milliseconds a record keeps, and a phase clock's figures as phases.
std::int64_t millisecondsOf(double seconds);
std::vector<PhaseTime> phaseTimes(const std::vector<std::pair<std::string, double>>& seconds);

// Now as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string utcNow();

}  // namespace tobrine::records
