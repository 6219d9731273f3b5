#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "link/device_info.h"
#include "link/pin_layer.h"
#include "targets/spi_commands.h"

// The storage flash (an M25P-series serial flash) driven as an SPI master over four lines of
// the pin layer, bit by bit, most significant bit first. The debug console and the parallel
// worker both use these operations.
//
// Thread safety: as the pin layer.
namespace tobrine::link {

// Which latch bit plays which SPI role. The input role names the single input line.
struct SpiLines {
    int clock = 0;
    int dataOut = 1;
    int select = 2;  // active low
    int input = 5;
};

// The storage flash speaks the M25P command set.
namespace spi = targets::spi;

class SpiFlash {
  public:
    explicit SpiFlash(PinLayer& pins) : pins_(pins) {}

    // Fixes the line roles. The first assignment also takes select high (inactive).
    void assignLines(const SpiLines& lines = {});
    const SpiLines& lines() const { return lines_; }

    // The byte layer.
    void select();
    void deselect();
    void sendByte(std::uint8_t byte);
    std::uint8_t receiveByte();
    // Toggles the clock line: one edge.
    void toggleClock();

    // The flash operations; each runs inside its own select ... deselect.
    void release();
    void deepPowerDown();
    void writeEnable();
    void writeDisable();
    std::uint8_t readStatus();
    // RDSR again while WIP is set, at most 101 reads; the last status read.
    std::uint8_t readStatusWait();
    bool writeStatus(std::uint8_t value);
    // Reads out.size() bytes at address; the number read.
    std::uint32_t read(std::uint32_t address, std::span<std::uint8_t> out);
    // Programs at most one page; the count, or -1 when refused (too long, write not enabled).
    int pageProgram(std::uint32_t address, std::span<const std::uint8_t> bytes);
    // Programs page by page, waiting for each; the bytes done (fewer when a page failed).
    std::uint32_t programRange(std::uint32_t address, std::span<const std::uint8_t> bytes);
    // Erases sector number `sector` and waits up to 5 s for it. Needs the sector table.
    bool sectorErase(std::uint32_t sector);
    // Erases every sector whose first address lies in [from, to).
    bool eraseRange(std::uint32_t from, std::uint32_t to);
    // Starts a chip erase; refused while any protection bit is set. Does not wait.
    bool bulkErase();
    // Reads the JEDEC id into id and, for a known flash, sets the geometry; false otherwise.
    bool readId(std::array<std::uint8_t, 3>& id);

    const FlashGeometry* geometry() const { return geometry_; }
    const std::vector<Sector>& sectors() const { return sectors_; }

  private:
    void sendBit(bool bit);
    bool receiveBit();
    void command(std::uint8_t opcode);
    // Write enable, then whether the status shows WEL.
    bool enableWrite();
    void sendAddress(std::uint32_t address);
    bool eraseSectorAt(std::uint32_t address);

    PinLayer& pins_;
    SpiLines lines_;
    bool assigned_ = false;
    const FlashGeometry* geometry_ = nullptr;
    std::vector<Sector> sectors_;
};

// The only storage flashes the parallel link takes: 4 and 8 MByte.
const FlashGeometry* parallelGeometry(const std::array<std::uint8_t, 3>& id);

}  // namespace tobrine::link
