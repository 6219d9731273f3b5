/*
 * Bit-bangs SPI commands to the storage flash over the PinLayer's output lines and its input line,
 * framing each command between select (select line low) and deselect. readId must succeed first:
 * it sets the geometry and the sector table that sectorErase and eraseRange use. Programming,
 * erasing and status writes start with write enable and then poll the WIP bit, paced by PinLayer
 * waits that a stop request cuts short.
 */
#include "link/spi_flash.h"

#include <algorithm>

namespace tobrine::link {

namespace {

using namespace std::chrono_literals;

constexpr int kStatusReads = 101;
constexpr auto kWriteStatusWait = 15ms;
constexpr int kProgramPolls = 10;
constexpr auto kProgramPoll = 5ms;
constexpr auto kAfterPage = 100ms;
constexpr int kErasePolls = 5;
constexpr auto kErasePoll = 1s;

}  // namespace

// Only the expected manufacturer and memory type with capacity byte 0x16 or 0x17 are accepted;
// anything else gives nullptr, which makes readId fail.
const FlashGeometry* parallelGeometry(const std::array<std::uint8_t, 3>& id) {
    if (id[0] != kFlashManufacturerId || id[1] != kFlashMemoryTypeId) return nullptr;
    if (id[2] != 0x16 && id[2] != 0x17) return nullptr;
    return geometryForCapacity(id[2]);
}

void SpiFlash::assignLines(const SpiLines& lines) {
    lines_ = lines;
    // Only the first call raises the select line, leaving the flash deselected; later calls just
    // swap the line numbers.
    if (assigned_) return;
    assigned_ = true;
    pins_.setLine(lines_.select, true);
}

void SpiFlash::select() {
    // The clock goes high before select drops, so each bit in sendBit and receiveBit starts with a
    // falling edge.
    pins_.setLine(lines_.clock, true);
    pins_.setLine(lines_.select, false);
    pins_.bitDelay();
}

void SpiFlash::deselect() {
    pins_.setLine(lines_.select, true);
    pins_.bitDelay();
}

void SpiFlash::sendBit(bool bit) {
    pins_.setLine(lines_.clock, false);
    pins_.setLine(lines_.dataOut, bit);
    pins_.bitDelay();
    pins_.setLine(lines_.clock, true);  // the flash samples on this rising edge
    pins_.bitDelay();
}

bool SpiFlash::receiveBit() {
    pins_.setLine(lines_.clock, false);  // the flash shifts its next bit out on this edge
    pins_.bitDelay();
    const bool bit = pins_.input();
    pins_.setLine(lines_.clock, true);
    pins_.bitDelay();
    return bit;
}

void SpiFlash::sendByte(std::uint8_t byte) {
    // Most significant bit first: 0xA5 goes out as 1,0,1,0,0,1,0,1.
    for (int i = 7; i >= 0; --i) sendBit(((byte >> i) & 1u) != 0);
}

std::uint8_t SpiFlash::receiveByte() {
    std::uint8_t byte = 0;
    for (int i = 0; i < 8; ++i) byte = static_cast<std::uint8_t>((byte << 1) | receiveBit());
    return byte;
}

void SpiFlash::toggleClock() {
    pins_.setLine(lines_.clock, !pins_.line(lines_.clock));
}

void SpiFlash::command(std::uint8_t opcode) {
    select();
    sendByte(opcode);
    deselect();
}

void SpiFlash::sendAddress(std::uint32_t address) {
    // Three address bytes, high first: 0x012345 goes out as 0x01, 0x23, 0x45; bits 24-31 are
    // dropped.
    sendByte(static_cast<std::uint8_t>(address >> 16));
    sendByte(static_cast<std::uint8_t>(address >> 8));
    sendByte(static_cast<std::uint8_t>(address));
}

void SpiFlash::release() {
    command(spi::kRelease);
}

void SpiFlash::deepPowerDown() {
    command(spi::kDeepPowerDown);
}

void SpiFlash::writeEnable() {
    command(spi::kWriteEnable);
}

void SpiFlash::writeDisable() {
    command(spi::kWriteDisable);
}

std::uint8_t SpiFlash::readStatus() {
    select();
    sendByte(spi::kReadStatus);
    const std::uint8_t status = receiveByte();
    deselect();
    return status;
}

std::uint8_t SpiFlash::readStatusWait() {
    std::uint8_t status = readStatus();
    // At most 101 back-to-back reads, stopping once WIP clears; a status still busy after that is
    // returned as is.
    for (int i = 1; i < kStatusReads && (status & spi::kWip) != 0; ++i) status = readStatus();
    return status;
}

bool SpiFlash::enableWrite() {
    writeEnable();
    return (readStatus() & spi::kWel) != 0;
}

bool SpiFlash::writeStatus(std::uint8_t value) {
    if (!enableWrite()) return false;
    select();
    sendByte(spi::kWriteStatus);
    sendByte(value);
    deselect();
    pins_.wait(kWriteStatusWait);
    return (readStatusWait() & spi::kWip) == 0;
}

std::uint32_t SpiFlash::read(std::uint32_t address, std::span<std::uint8_t> out) {
    select();
    sendByte(spi::kRead);
    sendAddress(address);
    for (auto& byte : out) byte = receiveByte();
    deselect();
    return static_cast<std::uint32_t>(out.size());
}

int SpiFlash::pageProgram(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    // More than one page gives -1; otherwise the byte count, without waiting for the program to
    // finish.
    if (bytes.size() > spi::kPageSize) return -1;
    writeEnable();
    if ((readStatus() & (spi::kWel | spi::kWip)) == 0) return -1;
    select();
    sendByte(spi::kPageProgram);
    sendAddress(address);
    for (std::uint8_t byte : bytes) sendByte(byte);
    deselect();
    return static_cast<int>(bytes.size());
}

std::uint32_t SpiFlash::programRange(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    std::uint32_t done = 0;
    while (done < bytes.size()) {
        // A piece never crosses a page end: the flash would wrap it to the page's start.
        const std::uint32_t at = address + done;
        // room is the distance to the next page end: 16 bytes short of a page end, the first piece
        // is at most 16 bytes.
        const std::uint32_t room = spi::kPageSize - at % spi::kPageSize;
        const auto count =
            std::min<std::uint32_t>(room, static_cast<std::uint32_t>(bytes.size() - done));
        // A refused page is not counted as written.
        if (pageProgram(at, bytes.subspan(done, count)) < 0) return done;
        // Each piece gets up to 10 polls 5 ms apart, then a fixed 100 ms pause; still busy after
        // the polls ends the range with the bytes done before it.
        bool busy = true;
        for (int i = 0; i < kProgramPolls && busy; ++i) {
            pins_.wait(kProgramPoll);
            busy = (readStatusWait() & spi::kWip) != 0;
        }
        if (busy) return done;
        pins_.wait(kAfterPage);
        done += count;
    }
    return done;
}

bool SpiFlash::eraseSectorAt(std::uint32_t address) {
    if (!enableWrite()) return false;
    select();
    sendByte(spi::kSectorErase);
    sendAddress(address);
    deselect();
    // Five checks one second apart, so an erase still running after about 5 s reports failure.
    for (int i = 0; i < kErasePolls; ++i) {
        pins_.wait(kErasePoll);
        if ((readStatusWait() & spi::kWip) == 0) return true;
    }
    return false;
}

bool SpiFlash::sectorErase(std::uint32_t sector) {
    if (sector >= sectors_.size()) return false;
    return eraseSectorAt(sectors_[sector].first);
}

bool SpiFlash::eraseRange(std::uint32_t from, std::uint32_t to) {
    if (sectors_.empty()) return false;
    for (const Sector& s : sectors_)
        if (s.first >= from && s.first < to && !eraseSectorAt(s.first)) return false;
    return true;
}

bool SpiFlash::bulkErase() {
    writeEnable();
    const std::uint8_t status = readStatus();
    // Returns false when a block-protect bit is set or write enable did not latch; true means only
    // that the command went out.
    if ((status & spi::kBlockProtect) != 0 || (status & spi::kWel) == 0) return false;
    command(spi::kBulkErase);
    return true;
}

bool SpiFlash::readId(std::array<std::uint8_t, 3>& id) {
    select();
    sendByte(spi::kReadId);
    for (auto& byte : id) byte = receiveByte();
    deselect();
    geometry_ = parallelGeometry(id);
    // A failed identification empties the sector table, so sector erases fail until readId
    // succeeds.
    sectors_ = geometry_ != nullptr ? sectorTable(*geometry_) : std::vector<Sector>{};
    return geometry_ != nullptr;
}

}  // namespace tobrine::link
