/*
 * Runs debug console actions on the SpiFlash set by setFlash: numbered single commands, clock
 * pulses, a memory test that programs and verifies a counting pattern from offset 0, and a walk of
 * project headers from offset 0. Each action calls haveFlash first, which reports why no flash is
 * there. Results go to show and to the optional view_, which every use checks for null. address
 * and data parse their text fields again at each call.
 */
#include "debug/debug_console.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <span>
#include <vector>

#include "common/format.h"
#include "common/translate.h"
#include "projects/project_image.h"

namespace tobrine::debug {

namespace {

using link::SpiFlash;
namespace spi = link::spi;

// Each header read during the walk is this many bytes long.
constexpr auto kHeaderBytes = static_cast<std::uint32_t>(projects::kHeaderAreaSize);

// Returns bit n as 0 or 1; for example, bit(0x82, 7) is 1.
int bit(std::uint8_t value, int n) {
    return (value >> n) & 1;
}

}  // namespace

// A null flash with a reason makes haveFlash show that reason.
void DebugConsole::setFlash(link::SpiFlash* flash, std::string unavailableReason) {
    flash_ = flash;
    unavailable_ = std::move(unavailableReason);
}

std::uint32_t DebugConsole::address() const {
    unsigned value = 0;
    // Reads up to 8 hex digits, so "1A2B" gives 0x1A2B; text that does not parse gives 0, which
    // means a bad entry addresses offset 0.
    if (std::sscanf(addressText_.c_str(), "%08X", &value) != 1) return 0;
    return value;
}

std::uint8_t DebugConsole::data() const {
    unsigned value = 0;
    // Reads up to 2 hex digits, so "123" gives 0x12; text that does not parse gives 0.
    if (std::sscanf(dataText_.c_str(), "%02X", &value) != 1) return 0;
    return static_cast<std::uint8_t>(value);
}

bool DebugConsole::haveFlash() {
    if (flash_ != nullptr) return true;
    // Without a stored reason, a general message is shown.
    sink_->error(unavailable_.empty()
                     ? common::translate("DebugConsole", "No parallel port is open.")
                     : unavailable_);
    return false;
}

void DebugConsole::opened() {
    // Claims the port lines when the window opens; does nothing without a flash.
    if (flash_ != nullptr) flash_->assignLines();
}

void DebugConsole::execute() {
    // The button reads Please wait while the command runs on this thread, and gets its label back
    // afterwards.
    if (view_ != nullptr)
        view_->setExecuteText(common::translate("DebugConsole", "Please wait..."));
    if (haveFlash()) runCommand(*flash_);
    if (view_ != nullptr) view_->setExecuteText(common::translate("DebugConsole", "&Execute"));
}

void DebugConsole::runCommand(SpiFlash& flash) {
    // command_ values 0 to 10 each pick one flash operation; any other value is echoed.
    switch (command_) {
        case 0:
            flash.release();
            show(common::translate("DebugConsole", "Release"));
            return;
        case 1:
            flash.deepPowerDown();
            show(common::translate("DebugConsole", "Deep PD"));
            return;
        case 2:
            show(flash.sectorErase(address())
                     ? common::translate("DebugConsole", "Sector Erase Passed")
                     : common::translate("DebugConsole", "Sector Erase Failed"));
            return;
        case 3:
            show(flash.bulkErase() ? common::translate("DebugConsole", "Bulk Erase Passed")
                                   : common::translate("DebugConsole", "Bulk Erase Failed"));
            return;
        case 4:
            flash.writeEnable();
            show(common::translate("DebugConsole", "Write Enable"));
            return;
        case 5:
            flash.writeDisable();
            show(common::translate("DebugConsole", "Write Disable"));
            return;
        case 6: {
            std::array<std::uint8_t, 3> id{};
            flash.readId(id);
            show(common::translatePattern("DebugConsole",
                                          "Read ID: Man=%02X MEM_ID=%02X MEM_CAP=%02X")
                     .fill(id[0], id[1], id[2]));
            return;
        }
        case 7: {
            // Bits 7 and 4 down to 0 are shown, while bits 5 and 6 are not; for example, 0x02
            // shows WEL:1 and every other bit as 0.
            const std::uint8_t s = flash.readStatus();
            show(common::translatePattern(
                     "DebugConsole",
                     "Status Register: SRWD:%1d BP2:%1d BP1:%1d BP0:%1d WEL:%1d WIP:%1d")
                     .fill(bit(s, 7), bit(s, 4), bit(s, 3), bit(s, 2), bit(s, 1), bit(s, 0)));
            return;
        }
        case 8:
            show(flash.writeStatus(data())
                     ? common::translate("DebugConsole", "Write Status Register... DONE!")
                     : common::translate("DebugConsole", "Write Status Register... FAILED!"));
            return;
        case 9: {
            std::uint8_t byte = 0;
            // The read counts as a success only when exactly one byte came back.
            if (flash.read(address(), {&byte, 1}) == 1)
                show(common::translatePattern("DebugConsole", "Read Data: Addr=%08X Data=%02X")
                         .fill(address(), byte));
            else
                show(common::translate("DebugConsole", "Read Data... FAILED!"));
            return;
        }
        case 10: {
            const std::uint8_t byte = data();
            // A negative result is reported as a write-disabled failure.
            if (flash.pageProgram(address(), {&byte, 1}) >= 0)
                show(common::translatePattern("DebugConsole", "Page Program: Addr=%08X Data=%02X")
                         .fill(address(), byte));
            else
                show(common::translate("DebugConsole", "Page Program... FAILED (WRITE DISABLE)!"));
            return;
        }
        default:
            show(common::translatePattern("DebugConsole", "cmd=%d").fill(command_));
            return;
    }
}

void DebugConsole::clockPulse() {
    if (haveFlash()) flash_->toggleClock();
}

void DebugConsole::memoryTest() {
    if (!haveFlash()) return;
    if (view_ != nullptr) {
        view_->setStatusText(common::translate("DebugConsole", "Memory Test"));
        view_->setMemoryTestText(common::translate("DebugConsole", "Please wait..."));
        view_->setProgress(0);
    }
    std::vector<std::uint8_t> pattern(kMemoryTestBytes);
    // Byte i holds the low 8 bits of i: 0, 1, …, 255, 0, 1, …
    for (std::uint32_t i = 0; i < kMemoryTestBytes; ++i) pattern[i] = static_cast<std::uint8_t>(i);
    const auto finish = [this] {
        if (view_ != nullptr)
            view_->setMemoryTestText(common::translate("DebugConsole", "&Memory Test"));
    };

    // Page by page, as the range programming goes anyway, so the progress moves.
    std::uint32_t programmed = 0;
    while (programmed < kMemoryTestBytes) {
        // Each piece is at most one page; the last piece is shorter when the size is not a
        // multiple of the page size.
        const std::uint32_t piece = std::min(spi::kPageSize, kMemoryTestBytes - programmed);
        const std::uint32_t done =
            flash_->programRange(programmed, std::span(pattern).subspan(programmed, piece));
        programmed += done;
        if (view_ != nullptr)
            view_->setProgress(static_cast<int>(programmed * 50 / kMemoryTestBytes));
        // A short count ends the loop and leaves programmed below the total, which the check below
        // reports as a failure.
        if (done < piece) break;
    }
    if (programmed < kMemoryTestBytes) {
        show(common::translatePattern("DebugConsole", "Page Program: Failed Len:%d (%d)")
                 .fill(static_cast<int>(programmed), static_cast<int>(kMemoryTestBytes)));
        return finish();
    }
    std::vector<std::uint8_t> back(kMemoryTestBytes, 0xFF);
    const std::uint32_t read = flash_->read(0, back);
    if (read < kMemoryTestBytes) {
        show(common::translatePattern("DebugConsole", "Verify Program: Failed Len:%d (%d)")
                 .fill(static_cast<int>(read), static_cast<int>(kMemoryTestBytes)));
        return finish();
    }
    // The status names the offset the compare reached: the first difference, or the last byte.
    const auto difference = std::mismatch(back.begin(), back.end(), pattern.begin());
    const auto reached = static_cast<std::uint32_t>(
        difference.first == back.end() ? kMemoryTestBytes - 1 : difference.first - back.begin());
    if (view_ != nullptr)
        view_->setStatusText(
            common::translatePattern("DebugConsole", "Verify Program: Off:%X").fill(reached));
    // A difference at 0x105, for example, reports Off:105 with the byte read and the byte
    // expected.
    if (difference.first != back.end()) {
        show(common::translatePattern("DebugConsole", "Verify Program: Failed Off:%X (%02X:%02X)")
                 .fill(reached, back[reached], pattern[reached]));
        return finish();
    }
    // Only a full match brings the progress to 100.
    if (view_ != nullptr) view_->setProgress(100);
    show(common::translate("DebugConsole", "Memory Test Passed!"));
    finish();
}

// The walk reads each header with the project layer's parser, so the map shows the projects
// of the area as the device keeps them (either header version): their data length, data
// offset and the next header (the end offset). It ends at an erased header, a project not in
// use, the area's last project, or a next header that would not move forward.
void DebugConsole::flashMap() {
    if (!haveFlash()) return;
    // The size bounds both the allocations and the walk; a fixed default is used when the flash
    // reports no geometry.
    const std::uint32_t flashSize =
        flash_->geometry() != nullptr ? flash_->geometry()->flashSizeMinusOne + 1 : 0x1000000;
    std::uint32_t at = 0;
    std::vector<std::uint8_t> header(kHeaderBytes);
    // n numbers the projects from 1 and is passed to the parser with each header.
    for (int n = 1;; ++n) {
        const std::uint32_t got = flash_->read(at, header);
        if (got < kHeaderBytes) {
            show(common::translatePattern("DebugConsole", "Failed to read sector %d (%d:%d)\n")
                     .fill(n, static_cast<int>(got), static_cast<int>(kHeaderBytes)));
            return;
        }
        if (header[2] == 0xFF) return;
        const projects::ParsedHeader parsed =
            projects::parseProjectHeader(header, static_cast<std::uint16_t>(n), *sink_);
        if (parsed.status != projects::ParseStatus::Project) return;
        const projects::ProjectRecord& r = *parsed.record;
        const std::uint32_t length = r.dataLength;
        // The data offset counts from the header's own address.
        const auto dataAddress = at + static_cast<std::uint32_t>(r.dataOffset);
        // A length read from the flash is not trusted with an allocation beyond the flash.
        std::vector<std::uint8_t> data;
        try {
            // Thrown here so that an oversized length produces the same message as a failed
            // allocation.
            if (length > flashSize) throw std::bad_alloc();
            data.resize(length);
        } catch (const std::bad_alloc&) {
            show(common::translatePattern("DebugConsole", "Failed allocate memory for sector %d!\n")
                     .fill(n));
            return;
        }
        const std::uint32_t read = flash_->read(dataAddress, data);
        if (read < length) {
            show(common::translatePattern("DebugConsole", "Failed to read sector %d (%d:%d)\n")
                     .fill(n, static_cast<int>(read), static_cast<int>(length)));
            return;
        }
        if (view_ != nullptr)
            view_->addTraceLine(
                common::translatePattern("DebugConsole",
                                         "%3d  size %08X  header %06X  data %06X  %5uK  %s")
                    .fill(n, r.size, at, dataAddress, length / 1000,
                          common::translate("DebugConsole", "Unknown").c_str()));
        // endOffset is taken as the absolute flash offset of the next header.
        const auto next = static_cast<std::uint32_t>(r.endOffset);
        // How far into the flash the walk has come.
        if (view_ != nullptr && next > at && next < flashSize)
            view_->setProgress(static_cast<int>(std::uint64_t{next} * 100 / flashSize));
        if (r.last == 1 || next <= at || next >= flashSize) return;
        at = next;
    }
}

void DebugConsole::clear() {
    // Clears only the trace lines; the progress and status keep their values.
    if (view_ != nullptr) view_->clearTrace();
}

}  // namespace tobrine::debug
