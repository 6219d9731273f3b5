#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/result_codes.h"
#include "common/strings.h"
#include "link/pin_layer.h"

// The pin backend on a Linux parallel port through ppdev (/dev/parportN), claimed exclusively.
// Latch bits 0-7 drive the data register, bits 8-11 the control register; the input line is
// one bit of the status register. The system calls sit behind PpdevIo so that tests can check
// the register bytes without a port.
namespace tobrine::link {

// The port entries COM1 to COM3 of the port list reach /dev/parport0 to 2.
inline constexpr std::array kParallelPortNames{common::StringId::ParallelPort1,
                                               common::StringId::ParallelPort2,
                                               common::StringId::ParallelPort3};
std::string parallelPortPath(int index);
// The index (0 to 2) of a port list entry named "COM1" to "COM3"; nullopt for any other name.
std::optional<int> parallelPortIndex(const std::string& portName);

class PpdevIo {
  public:
    virtual ~PpdevIo() = default;
    // As the system calls: -1 with errno set on failure.
    virtual int open(const char* path) = 0;
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual int close(int fd) = 0;
};

// The real system calls.
PpdevIo& systemPpdevIo();

class PpdevPort final : public PinBackend {
  public:
    // The status register bit that carries the input line (pin 10, not inverted by the port).
    static constexpr std::uint8_t kInputStatusBit = 0x40;

    explicit PpdevPort(PpdevIo& io = systemPpdevIo()) : io_(io) {}
    ~PpdevPort() override { close(); }
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    // Opens and claims the port. A missing or busy port gives 0x10020001, and error names the
    // path and the system's reason.
    result::Code open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    void writeLatch(std::uint16_t latch) override;
    bool readInput() override;
    void wait(std::chrono::microseconds duration) override;

  private:
    PpdevIo& io_;
    int fd_ = -1;
    bool claimed_ = false;
    // The register bytes last written, so that an unchanged register is not written again.
    std::optional<std::uint8_t> data_;
    std::optional<std::uint8_t> control_;
};

}  // namespace tobrine::link
