/*
 * Turns older I2C configuration files into the version 3 memory block and derives its bus timing
 * counts. Conversion reads each field from a per-version offset table into I2cParameters, builds a
 * zeroed 132-byte block with a fresh header, copies the name bytes across and writes the parameter
 * block at offset 36. Derivation then works in place on that parameter block: it stretches the
 * high and low times to fill the clock period and turns times into counts of 100 ns steps.
 */
#include "targets/custom/i2c_memory_block.h"

#include <algorithm>

#include "common/byte_order.h"
#include "targets/i2c_parameter_block.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {

namespace {

using common::getLe16;
using common::getLe32;
using common::putLe32;
namespace param = i2c_parameter_block;

// Where an older file version keeps each field.
struct I2cSourceLayout {
    std::size_t memSize, addrBits, addrBytes, pageSize;
    // Ten consecutive byte fields start at byteFields, spaced byteFieldStride bytes apart: 2 in
    // version 1 and 1 in version 2.
    std::size_t byteFields, byteFieldStride;
    std::size_t fsck, tHigh, tLow, tHdSta, tSuSta, tHdDat, tSuDat, tSuSto, tBuf, tWr;
};

// Version 1 offsets, given in member order; for example, its byte fields sit at 52, 54 and so on
// up to 70.
constexpr I2cSourceLayout kV1Layout{36, 44,  46,  48,  52,  2,   72,  84,
                                    92, 100, 108, 112, 120, 132, 140, 145};
constexpr I2cSourceLayout kV2Layout{36, 40, 41, 42, 44, 1, 54, 58, 62, 66, 70, 74, 78, 82, 86, 90};

// A high or low time above its base becomes a count of 100 ns steps; at or below it stays.
std::uint32_t periodCount(std::uint32_t ns, std::uint32_t base) {
    // Example: 900 ns over a 200 ns base gives 700 / 100 + 1 = 8. The integer division rounds down
    // before the extra step is added.
    return ns > base ? (ns - base) / 100 + 1 : ns;
}

}  // namespace

std::vector<std::uint8_t> convertI2cToV3(std::span<const std::uint8_t> file, std::uint16_t version,
                                         TargetCodes codes) {
    // Any version other than 1 takes the version 2 layout.
    const I2cSourceLayout& from = version == 1 ? kV1Layout : kV2Layout;
    const std::uint8_t* src = file.data();
    auto word = [src](std::size_t offset) { return getLe32(src + offset); };

    I2cParameters p;
    p.memorySize = word(from.memSize);
    p.addressBits = src[from.addrBits];
    p.addressBytes = src[from.addrBytes];
    p.pageSize = getLe16(src + from.pageSize);
    std::uint8_t* byteFields[] = {&p.controlCode,      &p.controlCodeMask,   &p.controlCodeShift,
                                  &p.chipSelect,       &p.chipSelectMask,    &p.chipSelectShift,
                                  &p.blockAddressMask, &p.blockAddressShift, &p.ioNoActive,
                                  &p.notUsedValue};
    // The pointer list must follow the file's field order, because index i reads the i-th byte
    // slot.
    for (std::size_t i = 0; i < std::size(byteFields); ++i)
        *byteFields[i] = src[from.byteFields + i * from.byteFieldStride];
    p.fsckKhz = word(from.fsck);
    p.tHdDat = word(from.tHdDat);
    p.tSuDat = word(from.tSuDat);
    // These times also go to the count slot in front of each.
    p.tHigh = p.highCount = word(from.tHigh);
    p.tLow = p.lowCount = word(from.tLow);
    p.tHdSta = p.startHoldCount = word(from.tHdSta);
    p.tSuSta = p.startSetupCount = word(from.tSuSta);
    p.tSuSto = p.stopSetupCount = word(from.tSuSto);
    p.tBuf = p.busFreeCount = word(from.tBuf);
    p.writeCycleTime = p.writeCycleTimeCopy = src[from.tWr];

    // Zero-filled, so every byte not written below stays 0.
    std::vector<std::uint8_t> block(kI2cBlockSize, 0);
    writeTargetBlockHeader(block, kI2cBlockVersion, kI2cBlockSize, codes);
    // The name bytes are copied from the same offset they occupy in the new block.
    std::copy_n(file.begin() + kTargetNameOffset, kTargetNameSize,
                block.begin() + kTargetNameOffset);
    writeI2cParameterBlock(std::span(block).subspan(kI2cParamOffset), codes, p);
    return block;
}

void deriveI2cTimingCounts(std::span<std::uint8_t> block) {
    std::uint8_t* p = block.data();
    const std::uint32_t fsck = getLe32(p + param::kFsck);
    const std::uint32_t tHigh = getLe32(p + param::kHigh);
    const std::uint32_t tLow = getLe32(p + param::kLow);
    std::uint32_t high = tHigh;
    std::uint32_t low = tLow;
    // The sum is taken wide so that huge times cannot wrap into a false stretch.
    if (fsck != 0 && std::uint64_t{1000000 / fsck} > std::uint64_t{tHigh} + tLow) {
        // Half of the spare time goes to each phase. At 400 kHz with 600 and 1300 ns, the 2500 ns
        // period leaves 600 spare, so high becomes 900 and low 1600, giving counts 8 and 7.
        const std::uint32_t extra = (1000000 / fsck - tHigh - tLow) / 2;
        high = tHigh + extra;
        low = tLow + extra;
    }
    putLe32(p + param::kHighCount, periodCount(high, 200));
    putLe32(p + param::kLowCount, periodCount(low, 960));

    // A time of 210 ns or less leaves its count slot as it is.
    const std::pair<std::size_t, std::size_t> timed[] = {
        {param::kStartHold, param::kStartHoldCount},
        {param::kStartSetup, param::kStartSetupCount},
        {param::kStopSetup, param::kStopSetupCount},
        {param::kBusFree, param::kBusFreeCount}};
    for (const auto& [time, count] : timed) {
        const std::uint32_t ns = getLe32(p + time);
        // Example: 600 ns gives 390 / 100 + 1 = 4.
        if (ns > 210) putLe32(p + count, (ns - 210) / 100 + 1);
    }
}

}  // namespace tobrine::targets
