#pragma once

#include <chrono>
#include <cstdint>

#include "link/parallel_link.h"
#include "link/worker.h"

// The worker of the parallel-port link: the operations of the USB worker on the storage flash's
// SPI lines (256-byte chunks), with an identification before each flash operation, busy polls
// after erasing and programming, and the firmware update through the board's loader.
//
// Thread-safety rules: as the USB worker (worker.h). While an operation runs the owner must not
// touch the ParallelLink; between operations it may (DIP switch check, firmware version).
namespace tobrine::link {

// The worker of the parallel-port link: the same operations over the SPI lines and the loader.
class CKtvParallelThread final : public DeviceWorker, private WorkerFlash {
  public:
    static constexpr std::uint32_t kChunkSize = 256;
    // After an erase the flash is polled once per turn, 400 ms apart, for at most 1000 turns;
    // after a programmed chunk for at most 10.
    static constexpr std::chrono::milliseconds kBusyPoll{400};
    static constexpr int kEraseBusyPolls = 1000;
    static constexpr int kProgramBusyPolls = 10;

    CKtvParallelThread(ParallelLink& link, DeviceInfo& deviceInfo, projects::ProjectList& projects,
                       common::MessageSink& sink, WorkerEvents& events,
                       WorkerSettings settings = {});
    ~CKtvParallelThread() override;

  private:
    std::uint32_t chunkSize() const override { return kChunkSize; }
    const std::vector<Sector>& sectors() const override { return link_.flash().sectors(); }
    result::Code read(std::uint32_t address, std::span<std::uint8_t> data) override;
    result::Code program(std::uint32_t address, std::span<const std::uint8_t> data) override;
    result::Code eraseSector(std::uint32_t address) override;
    result::Code eraseAll() override;

    enum class FirmwareStep : std::uint8_t { ReadFile, SendLines };

    StepResult prepare() override;
    void restartFirmwareUpdate() override { firmwareStep_ = FirmwareStep::ReadFile; }
    StepResult stepFirmwareUpdate() override;
    StepResult firmwareLines();
    bool waitWhileBusy(int polls);

    ParallelLink& link_;
    FirmwareStep firmwareStep_ = FirmwareStep::ReadFile;
    std::vector<std::uint8_t> firmwareFile_;
};

}  // namespace tobrine::link
