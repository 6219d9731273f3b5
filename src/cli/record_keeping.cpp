#include "cli/record_keeping.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/settings_store.h"
#include "common/version.h"

namespace tobrine::cli {

namespace {

constexpr const char* kSettingsGroup = "MarrowpineSuite";

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string loginName() {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_name != nullptr)
        return user->pw_name;
    const char* name = std::getenv("USER");
    return name != nullptr ? name : "";
}

std::int64_t milliseconds(double seconds) {
    return std::llround(seconds * 1000.0);
}

}  // namespace

RecordIdentity recordIdentity(const std::string& station, const std::string& operatorName) {
    common::SettingsStore store;
    store.load(common::SettingsStore::defaultPath());
    const auto pick = [&](const std::string& given, const char* key, std::string fallback) {
        if (!given.empty()) return given;
        if (auto stored = store.text(kSettingsGroup, key); stored && !stored->empty())
            return *stored;
        return fallback;
    };
    return {pick(station, "Station", hostName()), pick(operatorName, "Operator", loginName())};
}

records::OperationRecord recordOf(const RecordContext& context, const DeviceTarget& device,
                                  const std::string& startedUtc, const OperationFacts& facts) {
    records::OperationRecord r;
    r.startedUtc = startedUtc;
    r.operation = context.operation;
    r.stationCycle = context.stationCycle;
    for (const auto& [phase, seconds] : facts.phaseSeconds)
        r.phases.push_back({phase, milliseconds(seconds)});
    r.milliseconds = milliseconds(facts.seconds);
    r.station = context.identity.station;
    r.operatorName = context.identity.operatorName;
    r.programVersion = common::kVersionText;
    r.port = device.port;
    r.serialNumber = device.serialNumber;
    r.firmwareVersion = facts.firmwareVersion;
    r.flashSize = facts.flashSize;
    r.file = context.file.empty() ? std::string() : std::filesystem::absolute(context.file).string();
    if (context.fileDigest) r.fileSha256 = context.fileDigest->sha256;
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
    DeviceOptions own = options;
    own.facts = &facts;
    const int status = command(own);
    if (factsOut) *factsOut = facts;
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
