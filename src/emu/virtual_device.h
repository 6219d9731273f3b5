#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "convert/boot_record.h"
#include "emu/device_options.h"
#include "emu/flash_model.h"

// The virtual device: takes the bytes the host sends and gives back the bytes it answers, each
// answer with the time the device needs before it starts sending. No I/O and no clock of its
// own, so it runs the same in process and behind a pseudo-terminal.
namespace tobrine::emu {

struct DeviceOutput {
    std::vector<std::uint8_t> bytes;
    std::chrono::milliseconds delay{0};  // after the request was fully received
};

// One frame command the device received, for tests to check what was sent.
struct FrameRecord {
    std::uint8_t command;
    std::uint32_t address;
    std::uint32_t length;
};

class VirtualDevice {
  public:
    explicit VirtualDevice(DeviceOptions options);

    std::vector<DeviceOutput> receive(std::span<const std::uint8_t> bytes);

    // After a disconnect fault the device takes and answers nothing.
    bool disconnected() const { return disconnected_; }
    bool inBootLoader() const { return mode_ == Mode::BootLoader; }

    FlashModel& flash() { return flash_; }
    const FlashModel& flash() const { return flash_; }
    const DeviceOptions& options() const { return options_; }
    const std::vector<FrameRecord>& frames() const { return frames_; }

    // Blocks the boot loader acknowledged in its latest session, in order of arrival.
    const std::vector<convert::BootBlock>& bootBlocks() const { return bootBlocks_; }
    // Every block send the boot loader saw, acknowledged or not.
    unsigned bootBlockSends() const { return bootSends_; }
    bool bootEnded() const { return bootEnded_; }
    std::uint8_t firmwareVersion() const { return firmwareVersion_; }
    std::uint32_t build() const { return build_; }

    // The flash in the state file, and beside it (<state>.device) whether the boot loader is
    // running and the firmware version and build, so an update cut short is still to be
    // repeated after a restart.
    bool saveState() const;

    // A request started but not finished: the line went quiet in the middle of it (the host was
    // stopped while sending). Dropped, as the device's receiver does after a pause, so the next
    // host starts on a clean line.
    bool holdsPartialRequest() const { return !input_.empty(); }
    void dropPartialRequest() { input_.clear(); }

  private:
    enum class Mode { Frames, BootLoader };

    // Bytes needed for the request at the head of the input; 0 when the head is garbage.
    std::size_t frameNeeds(std::span<const std::uint8_t> input) const;
    std::size_t bootNeeds(std::span<const std::uint8_t> input) const;
    void handleFrame(std::span<const std::uint8_t> frame, std::vector<DeviceOutput>& out);
    void handleBootBlock(std::span<const std::uint8_t> block, std::vector<DeviceOutput>& out);
    std::vector<std::uint8_t> answerFrame(std::span<const std::uint8_t> frame,
                                          std::chrono::milliseconds& delay);
    Fault* frameFault(Fault::Kind kind, int command);
    Fault* bootFault(Fault::Kind kind);

    DeviceOptions options_;
    FlashModel flash_;
    Mode mode_ = Mode::Frames;
    std::vector<std::uint8_t> input_;
    std::vector<FrameRecord> frames_;
    std::vector<convert::BootBlock> bootBlocks_;
    unsigned configWordsSeen_ = 0;
    unsigned bootSends_ = 0;
    bool bootEnded_ = false;
    bool disconnected_ = false;
    std::uint8_t firmwareVersion_;
    std::uint32_t build_;
};

}  // namespace tobrine::emu
