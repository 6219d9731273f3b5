// Worker operation 5: the firmware update over the boot loader.
#include "common/file_io.h"
#include "common/format.h"
#include "common/strings.h"
#include "common/translate.h"
#include "link/firmware_text_check.h"
#include "link/worker.h"

namespace tobrine::link {

using common::StringId;

namespace {

constexpr int kRestartWaits = 5;
constexpr auto kRestartWait = std::chrono::milliseconds(1000);

}  // namespace

result::Code CKtvUsbThread::firmwareTransfer() {
    // The file is read and turned into blocks before the device enters its boot loader, so a
    // broken file leaves the device running its old firmware.
    const auto file = common::readFile(firmwareJob_.path, nullptr, kLargestFirmwareFile);
    if (!file) return result::kFirmwareFileOpenFailed;
    if (file->size() < kFirmwareHeaderSize) return result::kFirmwareFileOpenFailed;
    const auto text = std::span<const std::uint8_t>(*file).subspan(kFirmwareHeaderSize);
    // The file may have changed since it was checked: no record of it goes out unchecked.
    if (checkFirmwareText(text)) return result::kFirmwareBadRecordType;
    std::vector<std::vector<std::uint8_t>> records;
    const result::Code parsed = settings_.bootRecords(text, firmwareJob_.boardVariant, records);
    if (!result::succeeded(parsed)) return parsed;
    // A file without program rows would "update" to nothing: refused before command 1.
    if (!holdsProgramRows(records)) return result::kFirmwareBlockTableFailed;

    const result::Code started = link_.startFirmwareUpdate();
    if (!result::succeeded(started)) return started;
    setTotal(9);
    advance(1);
    advance(1);  // the file is parsed
    std::uint64_t bytes = 0;
    for (const auto& record : records) bytes += record.size();
    transferTotal(bytes);
    for (const auto& record : records) {
        if (cancel_.load()) return result::kBootBlockNotAcknowledged;
        const result::Code sent = link_.sendBootRecord(record);
        if (!result::succeeded(sent)) return sent;
        transferred(static_cast<std::uint32_t>(record.size()));
    }
    advance(1);
    advance(1);
    const result::Code ended = link_.endBootTransfer();
    if (!result::succeeded(ended)) return ended;
    // The device restarts into its new firmware.
    for (int i = 0; i < kRestartWaits; ++i) {
        waitMs(kRestartWait);
        advance(1);
    }
    return result::kSuccess;
}

CKtvUsbThread::StepResult CKtvUsbThread::stepFirmwareUpdate() {
    switch (firmwareStep_) {
        case FirmwareStep::Announce:
            transferPhase(TransferPhase::Firmware);
            events_.statusChanged(common::translatedPattern(StringId::UpdatingFirmware)
                                      .fill(firmwareJob_.title.c_str()));
            firmwareStep_ = FirmwareStep::Transfer;
            return StepResult::Continue;
        case FirmwareStep::Transfer: {
            // The whole transfer and the restart in this one step; it sets the bar (of 9) itself.
            const result::Code code = firmwareTransfer();
            if (!result::succeeded(code)) {
                statusCode(StringId::FirmwareUpdateFailed, code);
                return StepResult::Failed;
            }
            firmwareStep_ = FirmwareStep::SetVersion;
            return StepResult::Continue;
        }
        case FirmwareStep::SetVersion: {
            const result::Code code =
                link_.setFirmwareVersion(firmwareJob_.version, firmwareJob_.build);
            if (!result::succeeded(code)) {
                statusCode(StringId::FirmwareUpdateFailed, code);
                return StepResult::Failed;
            }
            return StepResult::Completed;
        }
    }
    return StepResult::Failed;
}

}  // namespace tobrine::link
