/*
 * Turns an operation record into a canonical text, hashes that text with SHA-256, and supplies the
 * millisecond and UTC time helpers a record is filled from. The text writes each field as a
 * length-prefixed key line in a fixed order, repeating a key for each phase and each project CRC,
 * and ends with previousSha256, so a record's hash also covers that value.
 */
#include "records/operation_record.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "common/format.h"
#include "records/sha256.h"

namespace tobrine::records {

namespace {

// "key=<length>:<bytes>\n": length-prefixed, so any bytes (also ones that are not UTF-8) are
// covered exactly and no value can pass for another field.
void put(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    // The length counts bytes: value "abc" under key id gives "id=3:abc" and a newline.
    out += std::to_string(value.size());
    out += ':';
    out += value;
    out += '\n';
}

void put(std::string& out, std::string_view key, std::int64_t value) {
    // Numbers go through to_string in decimal, so the same value always yields the same text.
    put(out, key, std::to_string(value));
}

}  // namespace

std::string canonicalText(const OperationRecord& r) {
    std::string out;
    put(out, "id", r.id);
    put(out, "started_utc", r.startedUtc);
    put(out, "operation", r.operation);
    put(out, "station_cycle", r.stationCycle ? 1 : 0);
    // There is one "phase.<name>" line per phase in stored order; reordering the phases changes
    // the hash.
    for (const auto& p : r.phases) put(out, "phase." + p.phase, p.milliseconds);
    put(out, "milliseconds", r.milliseconds);
    put(out, "station", r.station);
    put(out, "operator", r.operatorName);
    put(out, "program_version", r.programVersion);
    put(out, "port", r.port);
    put(out, "serial_number", r.serialNumber);
    put(out, "firmware_version", r.firmwareVersion);
    put(out, "flash_size", static_cast<std::int64_t>(r.flashSize));
    put(out, "file", r.file);
    put(out, "file_sha256", r.fileSha256);
    // One line is written per project, in order; each uint32 takes the int64 overload and is
    // therefore written as unsigned decimal.
    for (const std::uint32_t crc : r.projectCrc32) put(out, "project_crc32", crc);
    put(out, "ok", r.ok ? 1 : 0);
    // An absent code is written as "none", which no number can produce.
    put(out, "code", r.code ? std::to_string(*r.code) : std::string("none"));
    put(out, "text", r.text);
    put(out, "difference", r.difference);
    put(out, "previous_sha256", r.previousSha256);
    return out;
}

std::string recordHash(const OperationRecord& record) {
    return sha256Hex(canonicalText(record));
}

std::int64_t millisecondsOf(double seconds) {
    // Rounds to the nearest millisecond, halves away from zero: 1.2 s gives 1200.
    return std::llround(seconds * 1000.0);
}

std::vector<PhaseTime> phaseTimes(const std::vector<std::pair<std::string, double>>& seconds) {
    std::vector<PhaseTime> phases;
    phases.reserve(seconds.size());
    for (const auto& [phase, s] : seconds) phases.push_back({phase, millisecondsOf(s)});
    return phases;
}

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds come from the same clock reading as the seconds, so the two parts agree.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, which is why the offsets are added.
    return common::format("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                          utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                          static_cast<int>(millis));
}

}  // namespace tobrine::records
