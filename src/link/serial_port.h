#pragma once

#include <atomic>
#include <string>

#include "common/result_codes.h"
#include "link/transport.h"

// The device's serial line on a POSIX terminal: raw 8N1 at the chosen baud rate, works on USB
// serial bridges and on pseudo-terminals. The port is held exclusively (an advisory lock on the
// device plus TIOCEXCL), so a second program cannot talk to the device during an operation.
//
// Thread safety: one thread at a time. The owner opens and closes it while no worker runs.
namespace tobrine::link {

class SerialPort final : public Transport {
  public:
    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens path (a device node such as /dev/ttyUSB0 or /dev/pts/3). A failing step closes the
    // port again and returns its code (0x10010001 to 0x10010006); a port that cannot be opened
    // or is in use by another program gives 0x10010001 and leaves the reason in lastError().
    result::Code open(const std::string& path, unsigned baud);
    // Why the last open failed (the path and the system's reason), empty after a good open.
    const std::string& lastError() const { return lastError_; }
    // Purges both directions and closes; harmless when not open.
    void close();
    bool isOpen() const { return fd_ >= 0; }

    bool write(std::span<const std::uint8_t> bytes) override;
    std::size_t queued() override;
    std::size_t readAvailable(std::span<std::uint8_t> buffer) override;
    bool waitForInput(std::size_t count, std::chrono::milliseconds timeout) override;
    void purge() override;

    // A wait in progress returns early (as a time-out) once this flag is set; lets a stop
    // request cut a long erase wait short. A hung-up line (device unplugged) ends it at once too.
    void setCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

  private:
    int fd_ = -1;
    const std::atomic<bool>* cancel_ = nullptr;
    std::string lastError_;
};

// The termios speed constant for a baud rate, or 0 when the kernel has none for it.
unsigned baudConstant(unsigned baud);

}  // namespace tobrine::link
