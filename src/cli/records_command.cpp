/*
 * Implements the records command. It opens the records database and then either checks its chain
 * or lists the records filtered by start time and serial number. The list is printed as JSON, as
 * CSV or as a fixed-width table. The three formats share the phase, CRC and code helpers. The exit
 * status is kExitFailed when the database cannot be opened or the chain is broken.
 */
#include "cli/records_command.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/record_keeping.h"
#include "common/format.h"
#include "common/text_safety.h"
#include "records/record_store.h"

namespace tobrine::cli {

namespace {

// Each phase becomes "name=seconds" with three decimals, and the phases are separated by blanks:
// 1234 ms gives "program=1.234".
std::string phasesText(const records::OperationRecord& r) {
    std::string text;
    for (const auto& p : r.phases)
        text += (text.empty() ? "" : " ") + p.phase + "=" +
                common::format("%.3f", static_cast<double>(p.milliseconds) / 1000.0);
    return text;
}

// Each CRC is written as eight lowercase hex digits with leading zeros, for example "0000abcd".
std::string crcsText(const records::OperationRecord& r) {
    std::string text;
    for (const auto c : r.projectCrc32)
        text += (text.empty() ? "" : " ") + common::format("%08x", c);
    return text;
}

std::string codeText(const records::OperationRecord& r) {
    // There is no text without a code. Otherwise it is eight uppercase hex digits: 255 gives
    // "0x000000FF".
    return r.code ? common::format("0x%08X", *r.code) : std::string();
}

nlohmann::json recordJson(const records::OperationRecord& r) {
    // Phases become an object keyed by phase name, so a name that repeats keeps only its last
    // value.
    nlohmann::json phases = nlohmann::json::object();
    for (const auto& p : r.phases) phases[p.phase] = static_cast<double>(p.milliseconds) / 1000.0;
    // Empty texts, a zero flash size and a missing code all become JSON null rather than "" or 0.
    return {{"id", r.id},
            {"started_utc", r.startedUtc},
            {"operation", r.operation},
            {"station_cycle", r.stationCycle},
            {"phases", phases},
            {"seconds", static_cast<double>(r.milliseconds) / 1000.0},
            {"station", r.station},
            {"operator", r.operatorName},
            {"program_version", r.programVersion},
            {"port", r.port},
            {"serial_number", textOrNull(r.serialNumber)},
            {"firmware_version", textOrNull(r.firmwareVersion)},
            {"flash_size", r.flashSize == 0 ? nlohmann::json() : nlohmann::json(r.flashSize)},
            {"file", textOrNull(r.file)},
            {"file_sha256", textOrNull(r.fileSha256)},
            {"project_crc32",
             [&] {
                 nlohmann::json crcs = nlohmann::json::array();
                 for (const auto c : r.projectCrc32) crcs.push_back(common::format("%08x", c));
                 return crcs;
             }()},
            {"ok", r.ok},
            {"code", r.code ? nlohmann::json(*r.code) : nlohmann::json()},
            {"code_text", textOrNull(codeText(r))},
            {"text", r.text},
            {"difference", textOrNull(r.difference)},
            {"previous_sha256", r.previousSha256},
            {"sha256", r.sha256}};
}

// RFC 4180: every field quoted, quotes doubled.
std::string csvField(const std::string& value) {
    std::string out = "\"";
    for (const char c : value) {
        // Each quote is doubled: a"b becomes "a""b". Commas and line breaks stay inside the
        // quotes.
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void printCsv(const std::vector<records::OperationRecord>& list) {
    // This header's column order has to match the order of the fields vector below.
    std::printf(
        "id,started_utc,operation,station_cycle,phases,seconds,station,operator,program_version,"
        "port,serial_number,firmware_version,flash_size,file,file_sha256,project_crc32,ok,code,"
        "text,difference,previous_sha256,sha256\n");
    for (const auto& r : list) {
        const std::vector<std::string> fields{
            std::to_string(r.id),
            r.startedUtc,
            r.operation,
            r.stationCycle ? "1" : "0",
            phasesText(r),
            common::format("%.3f", static_cast<double>(r.milliseconds) / 1000.0),
            r.station,
            r.operatorName,
            r.programVersion,
            r.port,
            r.serialNumber,
            r.firmwareVersion,
            r.flashSize == 0 ? "" : std::to_string(r.flashSize),
            r.file,
            r.fileSha256,
            crcsText(r),
            r.ok ? "1" : "0",
            codeText(r),
            r.text,
            r.difference,
            r.previousSha256,
            r.sha256};
        std::string line;
        // The fields are joined with commas, and each one is quoted.
        for (const auto& f : fields) line += (line.empty() ? "" : ",") + csvField(f);
        std::printf("%s\n", line.c_str());
    }
}

void printTable(const std::vector<records::OperationRecord>& list) {
    std::printf("%5s  %-24s  %-8s  %-20s  %-16s  %-6s  %8s  %s\n", "id", "started (UTC)", "op",
                "port", "serial number", "result", "time", "file SHA-256");
    for (const auto& r : list) {
        // Only the first 16 hex digits of the digest are shown. A record with no digest shows an
        // empty column.
        const std::string sha = r.fileSha256.substr(0, 16);
        // The port, serial number and failure text are printed with their control characters
        // escaped.
        std::string row = common::format(
            "%5lld  %-24s  %-8s  %-20s  %-16s  %-6s  %6.1f s  %s", static_cast<long long>(r.id),
            r.startedUtc.c_str(), r.operation.c_str(), common::escapeControls(r.port).c_str(),
            r.serialNumber.empty() ? "-" : common::escapeControls(r.serialNumber).c_str(),
            r.ok ? "ok" : "FAILED", static_cast<double>(r.milliseconds) / 1000.0, sha.c_str());
        // The failure text is added only to failed rows.
        if (!r.ok && !r.text.empty()) row += "  " + common::escapeControls(r.text);
        std::printf("%s\n", row.c_str());
    }
}

}  // namespace

int runRecords(const RecordsOptions& options) {
    const auto store = openRecordsOrSay(options.database);
    if (!store) return kExitFailed;
    // check takes precedence: with it, no filters or output format apply.
    if (options.check) {
        const auto check = store->check();
        if (check.intact) {
            std::printf("%lld records, the chain is intact\n",
                        static_cast<long long>(check.records));
            return kExitSuccess;
        }
        // Only the first broken record is named. Its id and reason come from the store's check.
        std::printf("record %lld is broken: %s\n", static_cast<long long>(check.brokenId),
                    check.reason.c_str());
        return kExitFailed;
    }
    // An empty since or serial number passes its filter to the store as empty.
    const auto list = store->list({options.since, options.serialNumber});
    // JSON wins when both json and csv are set. With neither set, the table is printed.
    if (options.json) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& r : list) out.push_back(recordJson(r));
        std::printf("%s\n", jsonText({{"records", std::move(out)}}, 2).c_str());
    } else if (options.csv) {
        printCsv(list);
    } else {
        printTable(list);
    }
    return kExitSuccess;
}

}  // namespace tobrine::cli
