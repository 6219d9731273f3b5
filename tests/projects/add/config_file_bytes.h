/*
 * Builds the byte images of custom target configuration files. blockWithHead makes a zeroed block
 * carrying the common head, and the I2C and SPI builders set a few more fields, so tests can
 * compare a record's target block with these bytes.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "common/byte_order.h"
#include "targets/target_codes.h"

// Small custom target configuration files (.pcfg) for tests that add projects.
namespace tobrine::projects::testing {

// The head holds the version at 0, the marker at 2, the size at 4 and the family and device codes
// at 6 and 7. Size must be at least 8 and below 65536, since it is stored in 16 bits.
inline std::vector<std::uint8_t> blockWithHead(std::uint16_t version, std::size_t size,
                                               targets::TargetCodes codes) {
    std::vector<std::uint8_t> b(size, 0);
    common::putLe16(&b[0], version);
    common::putLe16(&b[2], 0x9013);
    common::putLe16(&b[4], static_cast<std::uint16_t>(size));
    b[6] = targets::code(codes.family);
    b[7] = targets::code(codes.device);
    return b;
}

// An I2C EEPROM of memorySize bytes.
inline std::vector<std::uint8_t> i2cConfigFile(std::uint32_t memorySize = 0x2000) {
    auto eeprom = blockWithHead(3, 132, {targets::Family::FlashEeprom, targets::Device::I2c});
    common::putLe16(&eeprom[36], 3);
    common::putLe16(&eeprom[38], 0x9013);
    common::putLe16(&eeprom[40], 96);
    eeprom[42] = 2;
    eeprom[43] = 3;
    // The memory size comes back as the record's dataSizeLimit.
    common::putLe32(&eeprom[52], memorySize);
    return eeprom;
}

// An SPI flash named "X".
inline std::vector<std::uint8_t> spiConfigFile() {
    auto flash = blockWithHead(1, 98, {targets::Family::FlashEeprom, targets::Device::Spi});
    flash[16] = 'X';
    flash[40] = 3;
    return flash;
}

}  // namespace tobrine::projects::testing
