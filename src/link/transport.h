#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

// The byte pipe the device protocol talks through. The real serial port, the in-process virtual
// device and test fakes implement it; protocol code sees nothing else.
//
// Time is the transport's business: waitForInput() is the only place the protocol waits, so a
// fake can answer a one-second silence at once by moving its own clock.
namespace tobrine::link {

class Transport {
  public:
    virtual ~Transport() = default;

    // One write of the whole buffer; false when the write did not go out completely.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // Bytes received and not yet read.
    virtual std::size_t queued() = 0;
    // Takes at most buffer.size() queued bytes without waiting; returns how many.
    virtual std::size_t readAvailable(std::span<std::uint8_t> buffer) = 0;
    // Waits until at least count bytes are queued or the time-out ends. Returns as soon as the
    // bytes are there; false on time-out.
    virtual bool waitForInput(std::size_t count, std::chrono::milliseconds timeout) = 0;
    // Drops the bytes received and not yet read. Bytes written still go out: the boot loader's
    // end byte, written just before the next command, must reach the device.
    virtual void purge() = 0;
};

}  // namespace tobrine::link
