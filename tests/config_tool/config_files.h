/*
 * Builds configuration file bytes for the configurator tests. Version 3 I2C and SPI files come
 * from the main program's own block writers. Versions 1 and 2 are laid out by hand from the
 * OldLayout offset tables. All I2C files share a header and name written by headedBlock and
 * default to the sampleEeprom values, which configuration_test expects every version to open to.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "targets/i2c_parameter_block.h"
#include "targets/spi_flash_block.h"
#include "targets/target_block_header.h"

// Configuration files as other writers made them, with distinct values in every field.
namespace tobrine::config_tool::testing {

using Bytes = std::vector<std::uint8_t>;

// configuration_test's kEepromValues lists these in the order the configurator shows them, after
// the device name.
inline targets::I2cParameters sampleEeprom() {
    targets::I2cParameters p;
    p.memorySize = 8192;
    p.addressBits = 13;
    p.addressBytes = 2;
    p.pageSize = 32;
    p.controlCode = 0xA;
    p.controlCodeMask = 0xF;
    p.controlCodeShift = 4;
    p.chipSelect = 1;
    p.chipSelectMask = 7;
    p.chipSelectShift = 1;
    p.blockAddressMask = 0x12;
    p.blockAddressShift = 3;
    p.ioNoActive = 0x55;
    p.notUsedValue = 0xFF;
    p.fsckKhz = 400;
    p.tHigh = 600;
    p.tLow = 1300;
    p.tHdSta = 600;
    p.tSuSta = 600;
    p.tHdDat = 0;
    p.tSuDat = 100;
    p.tSuSto = 600;
    p.tBuf = 1300;
    p.writeCycleTime = 5;
    return p;
}

// Returns a zero-filled block with header and name. The size goes into a 16-bit header field, so
// it must stay under 65536.
inline Bytes headedBlock(std::uint16_t version, std::size_t size, targets::TargetCodes codes,
                         std::string_view name) {
    Bytes b(size, 0);
    targets::writeTargetBlockHeader(b, version, static_cast<std::uint16_t>(size), codes);
    targets::writeTargetName(b, name);
    return b;
}

// Version 3 as the main program's own writer lays it out; the count slots and the second write
// cycle byte hold values the configurator must keep.
inline Bytes i2cV3File(const targets::I2cParameters& e = sampleEeprom()) {
    // The file is 132 bytes, and the parameter block is written from byte 36, after the header and
    // name.
    Bytes b = headedBlock(3, 132, {targets::Family::FlashEeprom, targets::Device::I2c}, "24LC64");
    // Works on a copy so the extra slots can be set although the argument is const.
    auto p = e;
    p.highCount = 11;
    p.lowCount = 22;
    p.startHoldCount = 33;
    p.writeCycleTimeCopy = 9;
    targets::writeI2cParameterBlock(std::span(b).subspan(36),
                                    {targets::Family::FlashEeprom, targets::Device::I2c}, p);
    return b;
}

// Versions 1 and 2: where each field sits (the older layouts).
struct OldLayout {
    std::uint16_t version;
    // Offsets are in bytes; stride is the gap between consecutive one-byte fields.
    std::size_t size, memSize, addrBits, addrBytes, pageSize, byteFields, stride;
    std::size_t times[9];  // FSCK, tHIGH, tLOW, tHD_STA, tSU_STA, tHD_DAT, tSU_DAT, tSU_STO, tBUF
    std::size_t tWr;
};
// Version 1, 146 bytes: the ten byte fields sit at 52, 54, ... 70 with stride 2, and tWR is the
// last byte, 145.
inline constexpr OldLayout kV1{
    1, 146, 36, 44, 46, 48, 52, 2, {72, 84, 92, 100, 108, 112, 120, 132, 140}, 145};
// Version 2, 91 bytes: byte fields at 44-53 with stride 1, times every 4 bytes from 54 to 86, and
// tWR at 90, the last byte.
inline constexpr OldLayout kV2{2, 91, 36, 40, 41, 42, 44, 1, {54, 58, 62, 66, 70, 74, 78, 82, 86},
                               90};

inline Bytes oldI2cFile(const OldLayout& l, const targets::I2cParameters& e = sampleEeprom()) {
    Bytes b = headedBlock(l.version, l.size, {targets::Family::FlashEeprom, targets::Device::I2c},
                          "24LC64");
    // Multi-byte fields are written little-endian at the layout's offsets; bytes the layout does
    // not name stay zero.
    common::putLe32(&b[l.memSize], e.memorySize);
    b[l.addrBits] = e.addressBits;
    b[l.addrBytes] = e.addressBytes;
    common::putLe16(&b[l.pageSize], e.pageSize);
    const std::uint8_t fields[] = {
        e.controlCode,     e.controlCodeMask,  e.controlCodeShift,  e.chipSelect, e.chipSelectMask,
        e.chipSelectShift, e.blockAddressMask, e.blockAddressShift, e.ioNoActive, e.notUsedValue};
    // Field i goes to byteFields + i * stride, so with kV1 the last one, notUsedValue, lands at 52
    // + 9 * 2 = 70.
    for (std::size_t i = 0; i < 10; ++i) b[l.byteFields + i * l.stride] = fields[i];
    const std::uint32_t times[] = {e.fsckKhz, e.tHigh,  e.tLow,   e.tHdSta, e.tSuSta,
                                   e.tHdDat,  e.tSuDat, e.tSuSto, e.tBuf};
    for (std::size_t i = 0; i < 9; ++i) common::putLe32(&b[l.times[i]], times[i]);
    b[l.tWr] = e.writeCycleTime;
    return b;
}

inline targets::SpiFlashParameters sampleSpiFlash() {
    targets::SpiFlashParameters p;
    p.name = "W25Q16";
    p.id = 0xEF4015;
    p.idSize = 3;
    p.flashSize = 0x200000;
    p.pageProgramSize = 0x100;
    p.sectorEraseSize = 0x10000;
    p.spiMode = 0x40;
    p.clockSelector = 2;
    p.writeEnableCommand = 0x06;
    p.readIdCommand = 0x9F;
    p.readStatusCommand = 0x05;
    p.readyMask = 0x01;
    p.readCommand = 0x03;
    p.pageProgramCommand = 0x02;
    p.sectorEraseCommand = 0xD8;
    p.bulkEraseCommand = 0xC7;
    p.pageProgramTimeout = 5;
    p.bulkEraseTimeout = 40;
    p.sectorEraseTimeout = 3;
    p.useBulkErase = 0;
    p.sectorCount = 32;
    // Zero bytes between set ones: the mask must survive a round trip whole.
    p.sectorMask[0] = 0xFF;
    p.sectorMask[2] = 0x0F;
    p.sectorMask[31] = 0x80;
    return p;
}

inline Bytes spiFile(const targets::SpiFlashParameters& p = sampleSpiFlash()) {
    // A zeroed block of the SPI block size, filled by the main program's writer.
    Bytes b(targets::spi_flash_block::kSize, 0);
    targets::writeSpiFlashBlock(b, {targets::Family::FlashEeprom, targets::Device::Spi}, p);
    return b;
}

}  // namespace tobrine::config_tool::testing
