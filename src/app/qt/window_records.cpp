/*
 * Turns the stream of worker events into one operation record per device operation and appends it
 * to the records store. observe follows the current operation by connection number: at the
 * operation's first event it starts the clock and clears the kept state, and after that it keeps
 * the last status text, the phase timings and any compare difference. finish turns a FinishedEvent
 * into a record with device data, project checksums and outcome. The store is opened on the first
 * finish and then kept.
 */
#include "app/qt/window_records.h"

#include <QtGlobal>

#include <type_traits>

#include "common/format.h"
#include "common/version.h"
#include "records/crc32.h"
#include "records/record_identity.h"

namespace tobrine::app::qt {

namespace {

// These are the short operation names stored in records; a value outside the enum gives "unknown".
std::string operationName(link::Operation operation) {
    switch (operation) {
        case link::Operation::EraseAll:
            return "erase";
        case link::Operation::Update:
            return "write";
        case link::Operation::Verify:
            return "verify";
        case link::Operation::GetData:
            return "read";
        case link::Operation::FirmwareUpdate:
            return "firmware";
    }
    return "unknown";
}

}  // namespace

WindowRecords::WindowRecords(std::filesystem::path database) : database_(std::move(database)) {}

double WindowRecords::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void WindowRecords::observe(const DialogEvent& event, const MainDialog& dialog) {
    // The dialog drops the events of a closed connection; so do the records.
    if (event.connection == 0 || event.connection != dialog.connection()) return;
    // An operation still open on another connection is dropped without a record, and this event
    // starts a fresh one.
    if (active_ && event.connection != connection_) active_ = false;  // its end never came
    if (!active_) {
        connection_ = event.connection;
        // An operation's first event: the window starts it the moment before.
        active_ = true;
        // steady_clock measures the elapsed times, while startedUtc_ gives the wall-clock start
        // stored in the record.
        started_ = std::chrono::steady_clock::now();
        startedUtc_ = records::utcNow();
        phases_ = {};
        status_.clear();
        difference_.reset();
    }
    std::visit(
        [&](const auto& what) {
            using T = std::decay_t<decltype(what)>;
            if constexpr (std::is_same_v<T, link::StatusEvent>) {
                status_ = what.text;
            } else if constexpr (std::is_same_v<T, link::TransferEvent>) {
                // Each transfer event enters its phase's name on the phase clock at the current
                // elapsed time.
                phases_.enter(std::string(link::phaseName(what.progress.phase)), now());
            } else if constexpr (std::is_same_v<T, link::DifferenceEvent>) {
                difference_ = what.difference;
            } else if constexpr (std::is_same_v<T, link::FinishedEvent>) {
                finish(what.outcome, dialog);
            }
        },
        event.what);
}

void WindowRecords::finish(const link::OperationOutcome& outcome, const MainDialog& dialog) {
    active_ = false;
    records::OperationRecord r;
    r.startedUtc = startedUtc_;
    r.operation = operationName(outcome.operation);
    // now() is read twice, so the phase times and the total milliseconds come from two nearly
    // equal readings.
    r.phases = records::phaseTimes(phases_.seconds(now()));
    r.milliseconds = records::millisecondsOf(now());
    const auto identity = records::recordIdentity();
    r.station = identity.station;
    r.operatorName = identity.operatorName;
    r.programVersion = common::kVersionText;
    const auto& info = dialog.deviceInfo();
    r.port = info.portPath;
    // The serial number comes from the port entry whose device path matches the connected port. If
    // several match, the last one wins; if none matches, the field stays empty.
    for (const auto& port : dialog.ports())
        if (port.devicePath == info.portPath) r.serialNumber = port.serialNumber;
    // A firmware version of 0 leaves both firmware version and flash size unset. The size is
    // stored minus one and widened to 64 bits before adding 1, so 0x7FFFF gives 0x80000 and the
    // largest stored value cannot wrap.
    if (info.firmwareVersion != 0) {
        r.firmwareVersion = common::format("%d.%d", info.majorVersion(), info.minorVersion());
        r.flashSize = std::uint64_t{info.flashSizeMinusOne} + 1;
    }
    // Erase all and firmware update carry no project checksums. Every other operation stores one
    // CRC-32 of each listed project's data image, in list order.
    if (outcome.operation != link::Operation::EraseAll &&
        outcome.operation != link::Operation::FirmwareUpdate)
        for (const auto& record : dialog.projects().records())
            r.projectCrc32.push_back(records::crc32(record.dataImage));
    r.ok = outcome.done;
    // The code, and below it the difference text, are set only for an operation that failed.
    if (!outcome.done) r.code = outcome.code;
    r.text = status_;
    if (difference_ && !outcome.done)
        r.difference = common::format(
            "project %d differs first at 0x%08X of the project area: "
            "expected 0x%02X, found 0x%02X",
            difference_->project, difference_->areaAddress, difference_->expected,
            difference_->found);
    std::string error;
    // Opening is tried again on each finish while it keeps failing. A failed open or append is
    // only logged with qWarning, and the operation goes unrecorded.
    if (!store_) store_ = records::RecordStore::open(database_, error);
    if (!store_ || !store_->append(r, error))
        qWarning("tobrine: the record of %s was not kept: %s", r.operation.c_str(), error.c_str());
}

}  // namespace tobrine::app::qt
