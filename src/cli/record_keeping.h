#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cli/device_commands.h"
#include "cli/device_runs.h"
#include "cli/operation_facts.h"
#include "records/checksums.h"
#include "records/record_identity.h"
#include "records/record_store.h"

// Every device command leaves a record of what it did: the device, the file and its
// checksums, the time of each phase and how it ended.
namespace tobrine::cli {

using records::RecordIdentity;

struct RecordContext {
    records::RecordStore* store = nullptr;  // none: no record is kept
    RecordIdentity identity;
    std::string operation;       // write, verify, read, erase, firmware
    bool stationCycle = false;   // a station's write (or verify) cycle, counted in its tally
    std::filesystem::path file;  // the project or firmware file; empty for erase
    // The file's digest and, for a project file, its projects' checksums; none when the file
    // is only there after the command (read).
    std::optional<records::Digest> fileDigest;
    std::optional<records::ProjectFileChecksums> checksums;
};

// The records database at path (the default one when path is empty), or none after saying on
// stderr why it could not be opened.
std::unique_ptr<records::RecordStore> openRecordsOrSay(const std::filesystem::path& path);

// The record of one finished command.
records::OperationRecord recordOf(const RecordContext& context, const DeviceTarget& device,
                                  const std::string& startedUtc, const OperationFacts& facts);

// Runs command on one device and appends its record. A record that can't be kept is named on
// stderr; the command's status stands.
int runRecorded(const DeviceOptions& options, const RecordContext& context,
                const std::function<int(const DeviceOptions&)>& command,
                OperationFacts* factsOut = nullptr);

// Appends a record; false after saying on stderr why it could not be kept.
bool appendRecord(records::RecordStore& store, records::OperationRecord& record);

}  // namespace tobrine::cli
