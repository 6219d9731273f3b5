// Target blocks read from outside, and selections and pane texts as a user may type them:
// none of it may read outside a block or a table.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/message_sink.h"
#include "targets/exar.h"
#include "targets/i2c_parameter_block.h"
#include "targets/pane_text.h"
#include "targets/spi_flash_block.h"
#include "targets/target_block_header.h"
#include "targets/target_selection.h"
#include "targets/ti_access_ranges.h"

using namespace tobrine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    common::SilentSink sink;

    // The bytes as a block read from a file.
    const auto expected = targets::TargetCodes::fromBytes(size > 6 ? data[6] : std::uint8_t{2},
                                                          size > 7 ? data[7] : std::uint8_t{3});
    targets::checkTargetBlockHeader(bytes, expected, sink);
    targets::targetBlockVersion(bytes);
    targets::tiAccessRanges(bytes);
    targets::readSpiFlashBlock(bytes);
    targets::readI2cParameterBlock(bytes);
    targets::exarLoadsToNvm(bytes);

    // The bytes as a selection plus pane texts.
    if (size < 8) return 0;
    const auto index = [&](std::size_t i) {
        return static_cast<int>(static_cast<std::int8_t>(data[i]));
    };
    const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
    targets::parseHexText(text, 2);
    targets::parseDecimalText(text);

    targets::TargetRequest request;
    request.codes = targets::TargetCodes::fromBytes(data[0], data[1]);
    request.spiFlashIndex = index(2);
    request.ti.groupIndex = request.c2.groupIndex = request.jtag.groupIndex =
        request.microchip.groupIndex = index(3);
    request.ti.partIndex = request.c2.partIndex = request.jtag.partIndex =
        request.microchip.partIndex = index(4);
    request.microchip.voltageIndex = index(5);
    request.exar.selectorIndex = index(6);
    request.exar.chipEnableIndex = index(7);
    const std::string shortText = text.substr(0, 3);
    request.jtag.readLock = request.jtag.writeEraseLock = request.exar.slaveAddress = shortText;
    request.jtag.systemClockMhz = request.jtag.scale = shortText;
    targets::buildTargetBlock(request, nullptr, sink);
    return 0;
}
