#pragma once

#include <chrono>
#include <deque>
#include <vector>

#include "emu/virtual_device.h"
#include "link/transport.h"

// The virtual device in process, behind the transport interface, on a virtual clock: a wait
// moves the clock straight to the moment the answer is there (or the time-out ends), so tests
// of long silences and erase time-outs run at once and still see exact times. With a baud rate
// in the device options the clock also counts the wire time of every byte.
namespace tobrine::emu {

class LoopbackTransport final : public link::Transport {
  public:
    using Duration = std::chrono::microseconds;

    explicit LoopbackTransport(VirtualDevice& device) : device_(device) {}

    bool write(std::span<const std::uint8_t> bytes) override;
    std::size_t queued() override;
    std::size_t readAvailable(std::span<std::uint8_t> buffer) override;
    bool waitForInput(std::size_t count, std::chrono::milliseconds timeout) override;
    void purge() override;

    // Virtual time passed since the transport was made.
    Duration now() const { return now_; }
    void advance(Duration d) { now_ += d; }

  private:
    struct Pending {
        Duration at;
        std::uint8_t byte;
    };
    void promote();

    VirtualDevice& device_;
    Duration now_{0};
    Duration inputDoneAt_{0};
    std::deque<Pending> pending_;  // in order of arrival time
    std::deque<std::uint8_t> ready_;
};

}  // namespace tobrine::emu
