/*
 * Builds and keeps the record of each device command. runRecorded gives the command its own
 * OperationFacts through a copy of the options, builds the record with recordOf and stores it with
 * appendRecord. When the database cannot be opened or the append fails, the problem is printed on
 * stderr and the command's exit status stays as it was.
 */
#include "cli/record_keeping.h"

#include <cstdio>

#include "common/version.h"

namespace tobrine::cli {

std::unique_ptr<records::RecordStore> openRecordsOrSay(const std::filesystem::path& path) {
    std::string error;
    auto store =
        records::RecordStore::open(path.empty() ? records::defaultRecordsPath() : path, error);
    if (!store) std::fprintf(stderr, "error: the records database: %s\n", error.c_str());
    return store;
}

records::OperationRecord recordOf(const RecordContext& context, const DeviceTarget& device,
                                  const std::string& startedUtc, const OperationFacts& facts) {
    records::OperationRecord r;
    r.startedUtc = startedUtc;
    r.operation = context.operation;
    r.stationCycle = context.stationCycle;
    r.phases = records::phaseTimes(facts.phaseSeconds);
    r.milliseconds = records::millisecondsOf(facts.seconds);
    r.station = context.identity.station;
    r.operatorName = context.identity.operatorName;
    r.programVersion = common::kVersionText;
    r.port = device.port;
    r.serialNumber = device.serialNumber;
    r.firmwareVersion = facts.firmwareVersion;
    r.flashSize = facts.flashSize;
    // The file is stored as an absolute path so records taken from different working directories
    // name it the same way. An empty file stays empty.
    r.file =
        context.file.empty() ? std::string() : std::filesystem::absolute(context.file).string();
    if (context.fileDigest) r.fileSha256 = context.fileDigest->sha256;
    // There is one CRC-32 per project, in the order of the checksums.
    if (context.checksums)
        for (const auto& p : context.checksums->projects) r.projectCrc32.push_back(p.data.crc32);
    r.ok = facts.ok;
    r.code = facts.code;
    r.text = facts.text;
    r.difference = facts.difference;
    return r;
}

bool appendRecord(records::RecordStore& store, records::OperationRecord& record) {
    std::string error;
    if (store.append(record, error)) return true;
    std::fprintf(stderr, "warning: the record of %s on %s was not kept: %s\n",
                 record.operation.c_str(), record.port.c_str(), error.c_str());
    return false;
}

int runRecorded(const DeviceOptions& options, const RecordContext& context,
                const std::function<int(const DeviceOptions&)>& command, OperationFacts* factsOut) {
    const std::string started = records::utcNow();
    OperationFacts facts;
    // The caller's options stay untouched. Only the copy points the command at the local facts.
    DeviceOptions own = options;
    own.facts = &facts;
    const int status = command(own);
    if (factsOut) *factsOut = facts;
    // Without a store the command still runs and its facts are still passed back, but no record is
    // made.
    if (context.store == nullptr) return status;
    RecordContext after = context;
    // Get Data's file exists only now: its checksums are of what the device held.
    if (!after.fileDigest && !after.file.empty() && facts.ok) {
        std::string error;
        after.checksums = records::checksumsOfProjectFile(after.file, error);
        if (after.checksums) after.fileDigest = after.checksums->file;
    }
    records::OperationRecord record =
        recordOf(after, {options.port, options.serialNumber}, started, facts);
    appendRecord(*context.store, record);
    return status;
}

}  // namespace tobrine::cli
