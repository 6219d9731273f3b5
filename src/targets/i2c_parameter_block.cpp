/*
 * Converts an I2cParameters value to and from the 96-byte little-endian parameter block. The
 * writer and the reader walk the same two field lists: pointers to the ten byte fields, and offset
 * and pointer pairs for the sixteen 32-bit fields. A field moved in one list therefore moves for
 * both directions, while the address, page size and write cycle fields are placed by hand in both
 * functions.
 */
#include "targets/i2c_parameter_block.h"

#include <array>
#include <type_traits>

#include "common/byte_order.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {
namespace {

using namespace i2c_parameter_block;

// The ten byte fields in block order, and the 32-bit fields with their offsets; both the
// writer and the reader walk these lists.
template <typename Parameters>
auto byteFields(Parameters& s) {
    // List order is block order: both loops step an offset up from 24, so these ten bytes fill 24
    // to 33 and stop just before the first word at 34.
    return std::array{&s.controlCode,      &s.controlCodeMask,   &s.controlCodeShift,
                      &s.chipSelect,       &s.chipSelectMask,    &s.chipSelectShift,
                      &s.blockAddressMask, &s.blockAddressShift, &s.ioNoActive,
                      &s.notUsedValue};
}

template <typename Word>
struct WordField {
    std::size_t offset;
    Word* value;
};

template <typename Parameters>
auto wordFields(Parameters& s) {
    using Word = std::remove_reference_t<decltype((s.memorySize))>;  // const for a reader
    // Besides memorySize at 16, the fifteen words lie back to back from 34 to 93, four bytes each,
    // and the write cycle bytes at 94 and 95 close the 96 bytes.
    return std::array<WordField<Word>, 16>{{
        {kMemorySize, &s.memorySize},
        {kFsck, &s.fsckKhz},
        {kHighCount, &s.highCount},
        {kHigh, &s.tHigh},
        {kLowCount, &s.lowCount},
        {kLow, &s.tLow},
        {kStartHoldCount, &s.startHoldCount},
        {kStartHold, &s.tHdSta},
        {kStartSetupCount, &s.startSetupCount},
        {kStartSetup, &s.tSuSta},
        {kDataHold, &s.tHdDat},
        {kDataSetup, &s.tSuDat},
        {kStopSetupCount, &s.stopSetupCount},
        {kStopSetup, &s.tSuSto},
        {kBusFreeCount, &s.busFreeCount},
        {kBusFree, &s.tBuf},
    }};
}

}  // namespace

// Writes the head first, then each field at its fixed offset; the length of at is not checked, so
// it must hold at least kSize bytes.
void writeI2cParameterBlock(std::span<std::uint8_t> at, TargetCodes codes, const I2cParameters& s) {
    writeTargetBlockHeader(at, kVersion, kSize, codes);
    std::uint8_t* p = at.data();
    p[kAddressBits] = s.addressBits;
    p[kAddressBytes] = s.addressBytes;
    common::putLe16(p + kPageSize, s.pageSize);
    std::size_t offset = kByteFields;
    for (const std::uint8_t* field : byteFields(s)) p[offset++] = *field;
    for (const auto& field : wordFields(s)) common::putLe32(p + field.offset, *field.value);
    p[kWriteCycleTime] = s.writeCycleTime;
    p[kWriteCycleTimeCopy] = s.writeCycleTimeCopy;
}

// Only the length is checked; the head bytes are neither read nor compared, so any 96 bytes parse.
std::optional<I2cParameters> readI2cParameterBlock(std::span<const std::uint8_t> at) {
    if (at.size() < kSize) return std::nullopt;
    const std::uint8_t* p = at.data();
    I2cParameters s;
    s.addressBits = p[kAddressBits];
    s.addressBytes = p[kAddressBytes];
    s.pageSize = common::getLe16(p + kPageSize);
    std::size_t offset = kByteFields;
    for (std::uint8_t* field : byteFields(s)) *field = p[offset++];
    for (const auto& field : wordFields(s)) *field.value = common::getLe32(p + field.offset);
    s.writeCycleTime = p[kWriteCycleTime];
    s.writeCycleTimeCopy = p[kWriteCycleTimeCopy];
    return s;
}

}  // namespace tobrine::targets
