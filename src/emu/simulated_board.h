#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/firmware_version.h"
#include "emu/flash_model.h"
#include "link/pin_layer.h"

// The board at the far end of the parallel-port link, simulated at the level of its lines: an
// M25P-series flash on the SPI lines (it samples on the rising clock edge and shifts out on the
// falling one), the board controller's loader on the strobe and data lines, and DIP switch 4.
// The flash keeps its bytes in a FlashModel, so the same image (and state file) can be written
// over the USB path and read here.
//
// The board runs on a virtual clock: wait() moves the clock, so the link's second-long waits
// cost nothing, and the flash's busy times are measured on the same clock.
//
// The controller: while lines 4-6 are all low it is held in reset. When they rise it watches
// the lines; if the SPI lines stay untouched for kLoaderEntryHold (the loader reset pattern
// holds them for 5 s), it starts its loader, which then owns the input line until the select
// line rises again. Connecting touches the SPI lines after 1.5 s, so the board keeps running.
namespace tobrine::emu {

struct BoardFaults {
    std::optional<bool> stuckInput;  // the input line always reads this level
    bool neverReady = false;         // the loader never reports ready
    std::uint8_t initialStatus = 0;  // status register bits at power-up (SRWD, BP0-BP2)
    std::optional<std::array<std::uint8_t, 3>> flashId;  // a wrong JEDEC id
    std::optional<std::chrono::milliseconds> eraseTime;  // slow sector and bulk erase
    std::optional<int> stuckDataBit;  // this bit of every byte read from the flash reads 0
};

struct BoardOptions {
    bool dipSwitch4 = true;
    std::uint8_t firmwareVersion = common::kExpectedFirmwareVersion;
    std::chrono::microseconds pageProgramTime{1500};
    std::chrono::microseconds sectorEraseTime{800'000};
    std::chrono::microseconds bulkEraseTime{12'000'000};
    std::chrono::microseconds writeStatusTime{10'000};
    std::chrono::microseconds lineProgramTime{3'000};  // the loader's time per firmware line
    BoardFaults faults;
};

class SimulatedBoard final : public link::PinBackend {
  public:
    using Duration = std::chrono::microseconds;
    static constexpr Duration kLoaderEntryHold{3'000'000};

    explicit SimulatedBoard(FlashModel& flash, BoardOptions options = {});

    void writeLatch(std::uint16_t latch) override;
    bool readInput() override;
    void wait(Duration duration) override { now_ += duration; }

    Duration now() const { return now_; }
    FlashModel& flash() { return flash_; }
    BoardOptions& options() { return options_; }

    // Every opcode the flash took in, in order (ignored ones included).
    const std::vector<std::uint8_t>& opcodes() const { return opcodes_; }
    // The status register as RDSR would read it now.
    std::uint8_t status();
    bool inLoader() const { return loaderMode_; }
    // The firmware lines the loader took, each with its "\n".
    const std::vector<std::string>& firmwareLines() const { return firmwareLines_; }
    std::uint8_t firmwareVersion() const { return version_; }
    int versionQueries() const { return versionQueries_; }

  private:
    enum class Output { None, Status, Data, Id };

    void settle();
    // The flash.
    void chipSelect(bool low);
    void chipRisingClock(bool dataIn);
    void chipFallingClock();
    void chipByte(std::uint8_t byte);
    void chipExecute();
    std::uint8_t chipNextOutput();
    bool busy() const { return now_ < busyUntil_; }
    bool sectorProtected(std::uint32_t address) const;
    void startCycle(Duration length);
    // The loader.
    void loaderStrobe(bool rising, bool dataBit);
    void loaderLine();

    FlashModel& flash_;
    BoardOptions options_;
    Duration now_{0};
    std::uint16_t latch_ = 0;

    // Controller.
    bool inReset_ = true;
    bool deciding_ = false;
    Duration armedAt_{0};
    bool loaderMode_ = false;

    // Flash.
    bool selected_ = false;
    bool ignoring_ = false;  // a command refused (busy, asleep) until select rises
    bool deepPowerDown_ = false;
    bool wel_ = false;
    std::uint8_t statusBits_ = 0;  // SRWD and BP0-BP2 as last written
    Duration busyUntil_{0};
    bool cycle_ = false;  // a write cycle whose end clears WEL
    unsigned bitCount_ = 0;
    std::uint8_t shiftIn_ = 0;
    std::vector<std::uint8_t> command_;  // the bytes of the command being clocked in
    Output output_ = Output::None;
    std::uint32_t outAddress_ = 0;
    std::size_t outIndex_ = 0;
    std::uint8_t outByte_ = 0;
    int outBits_ = 0;
    bool dataOut_ = true;
    std::vector<std::uint8_t> opcodes_;

    // Loader.
    std::string line_;
    std::uint8_t loaderShift_ = 0;
    int loaderBits_ = 0;
    std::uint8_t answer_ = 0;
    int answerBits_ = 0;
    bool holding_ = false;
    bool heldBit_ = true;
    Duration loaderBusyUntil_{0};
    std::uint8_t version_;
    int versionQueries_ = 0;
    std::vector<std::string> firmwareLines_;
};

}  // namespace tobrine::emu
