#include "targets/custom/i2c_memory_block.h"

#include <algorithm>

#include "common/byte_order.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {

namespace {

using common::getLe16;
using common::getLe32;
using common::putLe16;
using common::putLe32;

// Where an older file version keeps each field.
struct I2cSourceLayout {
    std::size_t memSize, addrBits, addrBytes, pageSize;
    std::size_t byteFields, byteFieldStride;
    std::size_t fsck, tHigh, tLow, tHdSta, tSuSta, tHdDat, tSuDat, tSuSto, tBuf, tWr;
};

constexpr I2cSourceLayout kV1Layout{36, 44,  46,  48,  52,  2,   72,  84,
                                    92, 100, 108, 112, 120, 132, 140, 145};
constexpr I2cSourceLayout kV2Layout{36, 40, 41, 42, 44, 1, 54, 58, 62, 66, 70, 74, 78, 82, 86, 90};

// A high or low time above its base becomes a count of 100 ns steps; at or below it stays.
std::uint32_t periodCount(std::uint32_t ns, std::uint32_t base) {
    return ns > base ? (ns - base) / 100 + 1 : ns;
}

}  // namespace

void writeI2cParamHead(std::span<std::uint8_t> param, TargetCodes codes) {
    writeTargetBlockHeader(param, kI2cParamVersion, kI2cParamSize, codes);
}

std::vector<std::uint8_t> convertI2cToV3(std::span<const std::uint8_t> file, std::uint16_t version,
                                         TargetCodes codes) {
    const I2cSourceLayout& from = version == 1 ? kV1Layout : kV2Layout;
    std::vector<std::uint8_t> block(kI2cBlockSize, 0);
    writeTargetBlockHeader(block, kI2cBlockVersion, kI2cBlockSize, codes);
    std::copy_n(file.begin() + kTargetNameOffset, kTargetNameSize,
                block.begin() + kTargetNameOffset);

    std::uint8_t* param = block.data() + kI2cParamOffset;
    writeI2cParamHead({param, kI2cParamSize}, codes);
    const std::uint8_t* src = file.data();
    putLe32(param + i2c_param::kMemSize, getLe32(src + from.memSize));
    param[i2c_param::kAddrBits] = src[from.addrBits];
    param[i2c_param::kAddrBytes] = src[from.addrBytes];
    putLe16(param + i2c_param::kPageSize, getLe16(src + from.pageSize));
    for (std::size_t i = 0; i < i2c_param::kByteFieldCount; ++i)
        param[i2c_param::kByteFields + i] = src[from.byteFields + i * from.byteFieldStride];

    putLe32(param + i2c_param::kFsck, getLe32(src + from.fsck));
    putLe32(param + i2c_param::kTHdDat, getLe32(src + from.tHdDat));
    putLe32(param + i2c_param::kTSuDat, getLe32(src + from.tSuDat));
    // Each of these times also goes to the count slot just in front of it.
    const std::pair<std::size_t, std::size_t> timed[] = {
        {from.tHigh, i2c_param::kTHigh},   {from.tLow, i2c_param::kTLow},
        {from.tHdSta, i2c_param::kTHdSta}, {from.tSuSta, i2c_param::kTSuSta},
        {from.tSuSto, i2c_param::kTSuSto}, {from.tBuf, i2c_param::kTBuf}};
    for (const auto& [source, slot] : timed) {
        const std::uint32_t ns = getLe32(src + source);
        putLe32(param + slot, ns);
        putLe32(param + slot - 4, ns);
    }
    param[i2c_param::kTWr] = src[from.tWr];
    param[i2c_param::kTWc] = src[from.tWr];
    return block;
}

void deriveI2cTimingCounts(std::span<std::uint8_t> param) {
    std::uint8_t* p = param.data();
    const std::uint32_t fsck = getLe32(p + i2c_param::kFsck);
    const std::uint32_t tHigh = getLe32(p + i2c_param::kTHigh);
    const std::uint32_t tLow = getLe32(p + i2c_param::kTLow);
    std::uint32_t high = tHigh;
    std::uint32_t low = tLow;
    // The sum is taken wide so that huge times cannot wrap into a false stretch.
    if (fsck != 0 && std::uint64_t{1000000 / fsck} > std::uint64_t{tHigh} + tLow) {
        const std::uint32_t extra = (1000000 / fsck - tHigh - tLow) / 2;
        high = tHigh + extra;
        low = tLow + extra;
    }
    putLe32(p + i2c_param::kHighCount, periodCount(high, 200));
    putLe32(p + i2c_param::kLowCount, periodCount(low, 960));

    // A time of 210 ns or less leaves its count slot as it is.
    const std::pair<std::size_t, std::size_t> timed[] = {
        {i2c_param::kTHdSta, i2c_param::kStartHoldCount},
        {i2c_param::kTSuSta, i2c_param::kStartSetupCount},
        {i2c_param::kTSuSto, i2c_param::kStopSetupCount},
        {i2c_param::kTBuf, i2c_param::kBusFreeCount}};
    for (const auto& [time, count] : timed) {
        const std::uint32_t ns = getLe32(p + time);
        if (ns > 210) putLe32(p + count, (ns - 210) / 100 + 1);
    }
}

}  // namespace tobrine::targets
