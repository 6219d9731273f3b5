/*
 * Runs device operations for the parallel link on a worker thread. Reads, programs and erases go
 * to the SPI flash and then wait on its busy bit, while firmware updates stream a file's text
 * lines to the board's loader. The DeviceWorker base drives the steps and calls prepare and these
 * operations. The cancel flag handed to the pin layer lets a stop cut long waits and line
 * transfers short.
 */
#include "link/parallel_worker.h"

#include "common/file_io.h"
#include "common/format.h"
#include "common/strings.h"
#include "common/translate.h"

namespace tobrine::link {

using common::StringId;

namespace {

// The chunk buffer: one chunk and the byte behind it.
constexpr std::size_t kDataBufferSize = CKtvParallelThread::kChunkSize + 1;

// A firmware line is read with at most this many characters, its end of line included.
constexpr std::size_t kMaxLine = 98;

}  // namespace

CKtvParallelThread::CKtvParallelThread(ParallelLink& link, DeviceInfo& deviceInfo,
                                       projects::ProjectList& projects, common::MessageSink& sink,
                                       WorkerEvents& events, WorkerSettings settings)
    : DeviceWorker(*this,
                   {{StringId::FailedToProgram, false},
                    {StringId::FailedToEraseEeprom, false},
                    {StringId::FailedToEraseEeprom, false},
                    true},
                   kDataBufferSize, deviceInfo, projects, sink, events, std::move(settings)),
      link_(link) {
    // Long waits on the lines end early when the owner stops the worker.
    link_.pins().setCancelFlag(&cancel_);
}

CKtvParallelThread::~CKtvParallelThread() {
    // The flag is unhooked only after stop(), because the pin layer keeps a pointer to cancel_,
    // which is a member of this worker.
    stop();
    link_.pins().setCancelFlag(nullptr);
}

bool CKtvParallelThread::waitWhileBusy(int polls) {
    // Each poll reads the status register and succeeds as soon as the write-in-progress bit
    // clears. It fails after polls reads with the bit still set, or on a stop request, with
    // kBusyPoll between reads.
    for (int i = 0; i < polls; ++i) {
        if ((link_.flash().readStatus() & spi::kWip) == 0) return true;
        if (cancel_.load()) return false;
        link_.pins().wait(kBusyPoll);
    }
    return false;
}

result::Code CKtvParallelThread::read(std::uint32_t address, std::span<std::uint8_t> data) {
    return link_.flash().read(address, data) == data.size() ? result::kSuccess
                                                            : result::kParallelReadFailed;
}

result::Code CKtvParallelThread::program(std::uint32_t address,
                                         std::span<const std::uint8_t> data) {
    if (link_.flash().programRange(address, data) != data.size() ||
        !waitWhileBusy(kProgramBusyPolls))
        return result::kParallelProgramFailed;
    return result::kSuccess;
}

result::Code CKtvParallelThread::eraseSector(std::uint32_t address) {
    // eraseRange gets address and address + 1 as its bounds, and the busy wait allows
    // kEraseBusyPolls.
    if (!link_.flash().eraseRange(address, address + 1) || !waitWhileBusy(kEraseBusyPolls))
        return result::kParallelEraseFailed;
    return result::kSuccess;
}

result::Code CKtvParallelThread::eraseAll() {
    if (!link_.flash().bulkErase() || !waitWhileBusy(kEraseBusyPolls))
        return result::kParallelEraseFailed;
    return result::kSuccess;
}

// Every flash operation starts by reading the flash's id; the loader needs none.
CKtvParallelThread::StepResult CKtvParallelThread::prepare() {
    if (operation_ == Operation::FirmwareUpdate) return StepResult::Continue;
    std::array<std::uint8_t, 3> id{};
    if (link_.flash().readId(id)) return StepResult::Continue;
    sink_.error(common::format("man_id=%X mem_id=%X mem_cap=%X", id[0], id[1], id[2]));
    failure_ = result::kParallelIdentifyFailed;
    status(StringId::FailedToReadDeviceId);
    return StepResult::Failed;
}

CKtvParallelThread::StepResult CKtvParallelThread::stepFirmwareUpdate() {
    switch (firmwareStep_) {
        case FirmwareStep::ReadFile: {
            // A missing file, or one shorter than the firmware header, fails before anything is
            // sent to the board.
            auto file = common::readFile(firmwareJob_.path);
            if (!file || file->size() < kFirmwareHeaderSize) {
                failure_ = result::kFirmwareFileOpenFailed;
                status(StringId::FailedToUpdateFirmware);
                return StepResult::Failed;
            }
            firmwareFile_ = std::move(*file);
            events_.statusChanged(common::translatedPattern(StringId::UpdatingFirmware)
                                      .fill(firmwareJob_.title.c_str()));
            // The progress total is the whole file size, while the transfer total counts only the
            // bytes after the header.
            setTotal(static_cast<std::uint32_t>(firmwareFile_.size()));
            advance(1);
            transferPhase(TransferPhase::Firmware);
            transferTotal(firmwareFile_.size() - kFirmwareHeaderSize);
            link_.pins().resetLoader();
            firmwareStep_ = FirmwareStep::SendLines;
            return StepResult::Continue;
        }
        case FirmwareStep::SendLines: {
            // All lines in this one step: the bar follows the bytes sent.
            const StepResult r = firmwareLines();
            firmwareFile_ = {};
            return r;
        }
    }
    return StepResult::Failed;
}

CKtvParallelThread::StepResult CKtvParallelThread::firmwareLines() {
    const auto fail = [this](StringId id, result::Code code) {
        failure_ = code;
        status(id);
        return StepResult::Failed;
    };
    const std::string_view text(reinterpret_cast<const char*>(firmwareFile_.data()),
                                firmwareFile_.size());
    std::size_t at = kFirmwareHeaderSize;
    while (at < text.size()) {
        // One line as a fixed-size line reader gives it: up to its "\n" or kMaxLine characters.
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        // Example: a 45-character record ending in "\r\n" gives end = at + 47, so consumed is 47
        // and the line sent is 46 bytes, with one "\n" in place of "\r\n". A line with no newline
        // in its first 98 characters is cut there, and the rest begins the next line.
        end = std::min(end, at + kMaxLine);
        std::string_view line = text.substr(at, end - at);
        const auto consumed = static_cast<std::uint32_t>(end - at);
        if (line.starts_with(';')) {
            // What follows the end mark is not sent, but the transfer is complete.
            transferred(static_cast<std::uint32_t>(text.size() - at));
            break;
        }
        at = end;
        // Every line other than the end mark must start with ':'; anything else fails the update
        // and nothing further is sent.
        if (!line.starts_with(':'))
            return fail(StringId::InvalidFirmwareFormat, result::kFirmwareBadRecordType);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        const std::string sent = std::string(line) + "\n";
        // Before each line, the loader must signal ready within about a second.
        if (!link_.loader().waitReady())
            return fail(StringId::FailedToReceiveAck, result::kBootBlockNotAcknowledged);
        if (!link_.loader().sendLine(sent))
            return fail(StringId::FailedToSendFirmwareLine, result::kBootBlockNotAcknowledged);
        advance(static_cast<std::uint32_t>(sent.size()));
        transferred(consumed);
    }
    advance(static_cast<std::uint32_t>(firmwareFile_.size()));
    // After the last line, the new version byte is written through the loader, which resets the
    // board into it again.
    link_.setFirmwareVersion(firmwareJob_.version);
    return StepResult::Completed;
}

}  // namespace tobrine::link
