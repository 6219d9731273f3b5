/*
 * Simulates the board that the parallel link drives through a latch word and reads through one
 * input line: an SPI flash behind clock, data and select bits, and a boot loader reached through a
 * strobe line. writeLatch decodes each latch change in a fixed order: controller reset and loader
 * entry, then chip select and clock edges that feed the flash's command shifter, then loader
 * strobes. readInput returns the bit the PC would see. Both call settle first, which enters loader
 * mode once the PC has left the flash alone long enough after reset. Write commands act on the
 * shared FlashModel and start a busy cycle timed on now_.
 */
#include "emu/simulated_board.h"

#include "common/byte_order.h"
#include "link/device_info.h"
#include "link/loader_link.h"
#include "link/parallel_link.h"
#include "link/spi_flash.h"

namespace tobrine::emu {

namespace {

namespace spi = link::spi;

// Bit positions in the latch word; select is active low.
constexpr int kClock = 0;
constexpr int kDataIn = 1;  // the PC's data out
constexpr int kSelect = 2;

constexpr bool bit(std::uint16_t latch, int n) {
    return ((latch >> n) & 1u) != 0;
}

// The three ID bytes are manufacturer, memory type and capacity code; a size with no geometry
// gives capacity code 0x00.
std::array<std::uint8_t, 3> idForSize(std::uint32_t size) {
    const link::FlashGeometry* g = link::geometryForSize(size);
    return {link::kFlashManufacturerId, link::kFlashMemoryTypeId,
            g != nullptr ? g->capacityCode : std::uint8_t{0x00}};
}

}  // namespace

// Only the SRWD and block-protect bits of the initial status are kept; WEL and WIP come from the
// board's state in status().
SimulatedBoard::SimulatedBoard(FlashModel& flash, BoardOptions options)
    : flash_(flash),
      options_(options),
      statusBits_(static_cast<std::uint8_t>(options_.faults.initialStatus &
                                            (spi::kSrwd | spi::kBlockProtect))),
      version_(options_.firmwareVersion) {}

// Loader entry is decided lazily, at the next latch write or input read: when kLoaderEntryHold has
// passed since reset ended and the decision still stands, loader mode starts with an empty line
// and cleared bit counters.
void SimulatedBoard::settle() {
    if (deciding_ && now_ - armedAt_ >= kLoaderEntryHold) {
        deciding_ = false;
        loaderMode_ = true;
        line_.clear();
        loaderBits_ = 0;
        answerBits_ = 0;
        holding_ = false;
    }
}

// Edges come from XOR: old 0x0004 and new 0x0005 give changed 0x0001, a rising clock while select
// is low.
void SimulatedBoard::writeLatch(std::uint16_t latch) {
    settle();
    const std::uint16_t old = latch_;
    latch_ = latch;
    const std::uint16_t changed = old ^ latch;

    // The controller.
    const bool reset = (latch & link::ParallelLink::kControllerLines) == 0;
    // All controller lines at zero hold the controller in reset; the first latch that leaves reset
    // arms the loader decision.
    if (reset) {
        inReset_ = true;
        deciding_ = false;
        loaderMode_ = false;
    } else if (inReset_) {
        inReset_ = false;
        // With DIP switch 4 off the controller ignores the PC and never starts its loader.
        deciding_ = options_.dipSwitch4;
        armedAt_ = now_;
    }
    // Any change to clock, data or select during the decision window cancels loader entry.
    if (deciding_ && (changed & 0x07) != 0) deciding_ = false;  // the PC uses the flash
    // A rising select ends loader mode.
    if (loaderMode_ && bit(changed, kSelect) && bit(latch, kSelect)) loaderMode_ = false;

    // The flash.
    if (bit(changed, kSelect)) chipSelect(!bit(latch, kSelect));
    // Clock edges count only while the chip is selected: rising edges shift a bit in, falling
    // edges shift the next output bit out.
    if (selected_ && bit(changed, kClock)) {
        if (bit(latch, kClock))
            chipRisingClock(bit(latch, kDataIn));
        else
            chipFallingClock();
    }

    // The loader.
    if (loaderMode_ && bit(changed, link::LoaderLink::kStrobeLine))
        loaderStrobe(bit(latch, link::LoaderLink::kStrobeLine),
                     bit(latch, link::LoaderLink::kDataLine));
}

// Checked in order: a stuck-input fault, then the flash's data-out bit, then DIP switch 4, then
// the loader's answer bit or ready flag.
bool SimulatedBoard::readInput() {
    settle();
    if (options_.faults.stuckInput) return *options_.faults.stuckInput;
    const bool selectHigh = bit(latch_, kSelect);
    // With no output running, the data line reads high.
    if (!selectHigh && !loaderMode_) return output_ == Output::None || dataOut_;
    // With select high, a low DIP switch line in the latch reads switch 4.
    if (selectHigh && !bit(latch_, link::ParallelLink::kDipSwitchLine)) return options_.dipSwitch4;
    if (loaderMode_) {
        if (holding_) return heldBit_;
        // The ready line stays low until the last firmware line's programming time has passed, or
        // forever under the neverReady fault.
        return !options_.faults.neverReady && now_ >= loaderBusyUntil_;
    }
    return true;  // the line's pull-up
}

// ---- the flash ----

std::uint8_t SimulatedBoard::status() {
    // Reading the status after a cycle has ended clears WEL, so each write or erase needs its own
    // Write Enable.
    if (cycle_ && !busy()) {
        cycle_ = false;
        wel_ = false;
    }
    return static_cast<std::uint8_t>(statusBits_ | (wel_ ? spi::kWel : 0) |
                                     (busy() ? spi::kWip : 0));
}

// A falling select starts a fresh command with empty buffers; a rising select ends it.
void SimulatedBoard::chipSelect(bool low) {
    if (low) {
        selected_ = true;
        ignoring_ = false;
        bitCount_ = 0;
        shiftIn_ = 0;
        command_.clear();
        output_ = Output::None;
        outBits_ = 0;
        dataOut_ = true;
        return;
    }
    if (!selected_) return;
    selected_ = false;
    // A write command counts only when select rises on a byte boundary.
    if (!ignoring_ && !command_.empty() && bitCount_ % 8 == 0) chipExecute();
    output_ = Output::None;
}

void SimulatedBoard::chipRisingClock(bool dataIn) {
    // Once output has started or the command was refused, input bits are not shifted in.
    if (ignoring_ || output_ != Output::None) return;  // what comes in now means nothing
    shiftIn_ = static_cast<std::uint8_t>((shiftIn_ << 1) | (dataIn ? 1 : 0));
    // Every eighth bit completes a byte, most significant bit first.
    if (++bitCount_ % 8 == 0) chipByte(shiftIn_);
}

void SimulatedBoard::chipFallingClock() {
    if (output_ == Output::None) return;
    // A new output byte is fetched on the first falling edge and on every eighth after it, then
    // sent most significant bit first through dataOut_.
    if (outBits_ == 0) {
        outByte_ = chipNextOutput();
        outBits_ = 8;
    }
    dataOut_ = (outByte_ & 0x80) != 0;
    outByte_ = static_cast<std::uint8_t>(outByte_ << 1);
    --outBits_;
}

void SimulatedBoard::chipByte(std::uint8_t byte) {
    command_.push_back(byte);
    if (command_.size() == 1) {
        // opcodes_ records every opcode received, refused ones included.
        opcodes_.push_back(byte);
        const bool asleep = deepPowerDown_ && byte != spi::kRelease;
        // While a cycle runs, only Read Status is accepted; in deep power-down, only Release.
        const bool refused = busy() && byte != spi::kReadStatus;
        if (asleep || refused) {
            ignoring_ = true;  // the rest of this command is ignored as well
            return;
        }
        if (byte == spi::kReadStatus) output_ = Output::Status;
        if (byte == spi::kReadId) {
            output_ = Output::Id;
            outIndex_ = 0;
        }
        return;
    }
    // After the opcode and three big-endian address bytes, data output starts at that address.
    if (command_[0] == spi::kRead && command_.size() == 4) {
        outAddress_ = common::getBe24(&command_[1]);
        output_ = Output::Data;
    }
}

std::uint8_t SimulatedBoard::chipNextOutput() {
    switch (output_) {
        case Output::Status:
            return status();
        case Output::Id: {
            const auto id =
                options_.faults.flashId ? *options_.faults.flashId : idForSize(flash_.size());
            return outIndex_ < id.size() ? id[outIndex_++] : 0xFF;
        }
        case Output::Data: {
            std::uint8_t byte = 0xFF;
            // The address wraps at the flash size, so a read past the end goes on at address 0.
            flash_.read(outAddress_ % flash_.size(), {&byte, 1});
            outAddress_ = (outAddress_ + 1) % flash_.size();
            // The stuck-data-bit fault clears that bit in every byte read.
            if (options_.faults.stuckDataBit)
                byte = static_cast<std::uint8_t>(byte & ~(1u << *options_.faults.stuckDataBit));
            return byte;
        }
        case Output::None:
            break;
    }
    return 0xFF;
}

bool SimulatedBoard::sectorProtected(std::uint32_t address) const {
    // The three BP bits sit from status bit 2 up. With 64 sectors, BP = 3 protects 64 >> 4 = 4
    // sectors (60 to 63) and BP = 1 protects only the last one.
    const unsigned bp = (statusBits_ & spi::kBlockProtect) >> 2;
    if (bp == 0) return false;
    const std::uint32_t sectors = flash_.size() / flash_.sectorSize();
    // BP = 7 protects everything; each level below halves the protected top part.
    const std::uint32_t protectedSectors = bp == 7 ? sectors : sectors >> (7 - bp);
    return address / flash_.sectorSize() >= sectors - protectedSectors;
}

void SimulatedBoard::startCycle(Duration length) {
    busyUntil_ = now_ + length;
    cycle_ = true;
}

void SimulatedBoard::chipExecute() {
    // A finished earlier cycle must clear WEL before the new command checks it.
    status();  // ends a finished cycle
    const std::uint8_t opcode = command_[0];
    // An erase-time fault replaces both the sector and bulk erase times.
    const Duration eraseTime = [&]() -> Duration {
        if (options_.faults.eraseTime) return *options_.faults.eraseTime;
        return opcode == spi::kBulkErase ? options_.bulkEraseTime : options_.sectorEraseTime;
    }();
    switch (opcode) {
        case spi::kWriteEnable:
            wel_ = true;
            break;
        case spi::kWriteDisable:
            wel_ = false;
            break;
        case spi::kDeepPowerDown:
            deepPowerDown_ = true;
            break;
        case spi::kRelease:
            deepPowerDown_ = false;
            break;
        case spi::kWriteStatus:
            // Needs WEL and exactly one data byte.
            if (!wel_ || command_.size() != 2) break;
            statusBits_ =
                static_cast<std::uint8_t>(command_[1] & (spi::kSrwd | spi::kBlockProtect));
            startCycle(options_.writeStatusTime);
            break;
        case spi::kPageProgram: {
            // Needs WEL, three address bytes and at least one data byte.
            if (!wel_ || command_.size() < 5) break;
            const std::uint32_t start = common::getBe24(&command_[1]) % flash_.size();
            // A protected start address clears WEL and programs nothing.
            if (sectorProtected(start)) {
                wel_ = false;
                break;
            }
            // The address counter wraps inside the page; of more than a page, the last 256
            // bytes count.
            const std::uint32_t page = start - start % spi::kPageSize;
            // With start 0x1F0 and 32 data bytes the page is 0x100: bytes 0 to 15 land at 0x1F0 to
            // 0x1FF and bytes 16 to 31 wrap to 0x100 to 0x10F. With 300 data bytes, skip is 44 and
            // only bytes 44 to 299 are programmed.
            const std::size_t count = command_.size() - 4;
            const std::size_t skip = count > spi::kPageSize ? count - spi::kPageSize : 0;
            for (std::size_t i = skip; i < count; ++i) {
                const std::uint32_t at = page + (start + i) % spi::kPageSize;
                flash_.program(at, {&command_[4 + i], 1});
            }
            startCycle(options_.pageProgramTime);
            break;
        }
        case spi::kSectorErase:
            // Needs WEL and exactly three address bytes; the whole sector holding the address is
            // erased.
            if (!wel_ || command_.size() != 4) break;
            if (sectorProtected(common::getBe24(&command_[1]) % flash_.size())) {
                wel_ = false;
                break;
            }
            flash_.eraseSector(common::getBe24(&command_[1]) % flash_.size());
            startCycle(eraseTime);
            break;
        case spi::kBulkErase:
            if (!wel_ || command_.size() != 1) break;
            // Any BP bit set refuses the bulk erase and clears WEL.
            if ((statusBits_ & spi::kBlockProtect) != 0) {
                wel_ = false;
                break;
            }
            flash_.eraseAll();
            startCycle(eraseTime);
            break;
        default:
            break;
    }
}

// ---- the loader ----

void SimulatedBoard::loaderStrobe(bool rising, bool dataBit) {
    // Only falling strobes move data; a rising strobe releases the held answer bit once the whole
    // answer has been sent.
    if (rising) {
        if (answerBits_ == 0) holding_ = false;
        return;
    }
    // While answer bits remain, each falling strobe presents the next one, most significant bit
    // first, and the data line is ignored.
    if (answerBits_ > 0) {  // clocking the answer out
        heldBit_ = (answer_ & 0x80) != 0;
        answer_ = static_cast<std::uint8_t>(answer_ << 1);
        --answerBits_;
        holding_ = true;
        return;
    }
    // Otherwise the data bit is shifted in, most significant bit first, and eight bits add one
    // character to the line.
    loaderShift_ = static_cast<std::uint8_t>((loaderShift_ << 1) | (dataBit ? 1 : 0));
    if (++loaderBits_ < 8) return;
    loaderBits_ = 0;
    line_.push_back(static_cast<char>(loaderShift_));
    const std::string_view set = link::LoaderLink::kSetVersionCommand;
    if (line_.starts_with(set)) {
        // The version byte may itself be 0x0A; the command is one byte and "\n" long.
        if (line_.size() == set.size() + 2) loaderLine();
    } else if (loaderShift_ == '\n') {
        loaderLine();
    }
}

void SimulatedBoard::loaderLine() {
    const std::string_view set = link::LoaderLink::kSetVersionCommand;
    // The version byte goes back as eight answer bits, clocked out by the strobes that follow.
    if (line_ == link::LoaderLink::kReadVersionCommand) {
        ++versionQueries_;
        answer_ = version_;
        answerBits_ = 8;
    } else if (line_.starts_with(set)) {
        // Takes the byte after the command only when the line ends in '\n'.
        if (line_.back() == '\n') version_ = static_cast<std::uint8_t>(line_[set.size()]);
    } else if (line_.starts_with(':')) {
        // A firmware record line is kept and holds the ready line low for lineProgramTime.
        firmwareLines_.push_back(line_);
        loaderBusyUntil_ = now_ + options_.lineProgramTime;
    }
    // Any other line is dropped unanswered.
    line_.clear();
}

}  // namespace tobrine::emu
