#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "targets/custom/i2c_memory_block.h"
#include "targets/i2c_parameter_block.h"
#include "targets/spi_flash_block.h"
#include "targets/target_block_header.h"

// The configurator's two parameter tables: one row per value the user edits, placed by its
// offset in the configuration record (the .pcfg block).
namespace tobrine::config_tool {

enum class ConfigInterface { I2c, Spi };

enum class ParamType : std::uint8_t {
    Hex = 1,
    Decimal = 2,
    String = 3,
    List = 4,
    // A bit mask kept as raw bytes and edited as hex digits, first byte first.
    HexBytes = 5,
};

struct ParameterRow {
    std::string_view prompt;
    std::string_view help;
    ParamType type;
    std::uint8_t size;     // bytes the value occupies in the record
    std::uint16_t offset;  // where it sits in the record
    std::uint32_t defaultValue = 0;
    std::span<const std::string_view> choices = {};  // List only
};

inline constexpr std::array<std::string_view, 14> kSpiClockChoices{
    "10Mhz", "8Mhz",   "6.7Mhz", "5.7Mhz",  "5Mhz",    "3.3Mhz", "2.5Mhz",
    "2Mhz",  "1.7Mhz", "1.4Mhz", "1.25Mhz", "0.83Mhz", "0.5Mhz", "0.2Mhz"};

namespace detail {
constexpr std::uint16_t i2c(std::size_t paramOffset) {
    return static_cast<std::uint16_t>(targets::kI2cParamOffset + paramOffset);
}
constexpr std::uint16_t i2cByteField(std::size_t index) {
    return i2c(targets::i2c_parameter_block::kByteFields + index);
}
constexpr std::uint16_t spi(std::size_t offset) {
    return static_cast<std::uint16_t>(offset);
}
inline constexpr std::uint16_t kName = static_cast<std::uint16_t>(targets::kTargetNameOffset);
inline constexpr std::uint8_t kNameSize = static_cast<std::uint8_t>(targets::kTargetNameSize);
}  // namespace detail

inline constexpr std::array<ParameterRow, 25> kI2cParameters = [] {
    namespace p = targets::i2c_parameter_block;
    using detail::i2c;
    using detail::i2cByteField;
    using enum ParamType;
    return std::array<ParameterRow, 25>{{
        {"Device name", "", String, detail::kNameSize, detail::kName},
        {"Total flash memory size (bytes)", "", Decimal, 4, i2c(p::kMemorySize)},
        {"Number of bits in a flash address (bits)", "", Decimal, 1, i2c(p::kAddressBits)},
        {"Number of address bytes (1/2/3)", "", Decimal, 1, i2c(p::kAddressBytes)},
        {"Flash page size (bytes)", "", Decimal, 2, i2c(p::kPageSize)},
        {"I2C control code (hex)", "For all EEPROM device the value must be A.", Hex, 1,
         i2cByteField(0), 0xA},
        {"I2C control code mask (hex)", "For all EEPROM device the value must be F.", Hex, 1,
         i2cByteField(1), 0xF},
        {"I2C control code shift (bits)", "For all EEPROM device the value must be 4.", Decimal, 1,
         i2cByteField(2), 4},
        {"I2C device address (hex)", "", Hex, 1, i2cByteField(3)},
        {"I2C device address mask (hex)",
         "If device address mask is zero, device doesn't use any device address bits.", Hex, 1,
         i2cByteField(4)},
        {"I2C device address shift (bits)", "", Decimal, 1, i2cByteField(5)},
        {"I2C upper address bits mask (hex)", "I2C upper address bits mask in device address.", Hex,
         1, i2cByteField(6)},
        {"I2C upper address bits shift (bits)",
         "I2C upper address bits shift in device address (bits)", Decimal, 1, i2cByteField(7)},
        {"I2C I/O noactive (hex) (not used)", "", Hex, 1, i2cByteField(8)},
        {"I2C not used byte value (idle) (hex)", "", Hex, 1, i2cByteField(9)},
        {"Clock frequency (kHz)", "", Decimal, 4, i2c(p::kFsck)},
        {"Clock high time (tHigh) (ns)", "", Decimal, 4, i2c(p::kHigh)},
        {"Clock low time (tLow) (ns)", "", Decimal, 4, i2c(p::kLow)},
        {"Start condition hold time (tHD_STA) (ns)", "", Decimal, 4, i2c(p::kStartHold)},
        {"Start condition setup time (tSU_STA) (ns)", "", Decimal, 4, i2c(p::kStartSetup)},
        {"Data input hold time (tHD_DAT) (ns)", "", Decimal, 4, i2c(p::kDataHold)},
        {"Data input setup time (tSU_DAT) (ns)", "", Decimal, 4, i2c(p::kDataSetup)},
        {"Stop condition setup time (tSU_STO) (ns)", "", Decimal, 4, i2c(p::kStopSetup)},
        {"Bus free time (tBuf) (ns)", "", Decimal, 4, i2c(p::kBusFree)},
        // The copy of the write cycle time behind this byte is left as the file had it.
        {"Write cycle time (tWR) (ms)", "", Decimal, 1, i2c(p::kWriteCycleTime)},
    }};
}();

inline constexpr std::array<ParameterRow, 22> kSpiParameters = [] {
    namespace b = targets::spi_flash_block;
    using detail::spi;
    using enum ParamType;
    return std::array<ParameterRow, 22>{{
        {"Device name", "", String, detail::kNameSize, spi(b::kName)},
        {"Identification value (hex)", "", Hex, 4, spi(b::kId)},
        {"Identification size (bytes)", "The number of ID bytes to read and compare (max 4 bytes)",
         Decimal, 1, spi(b::kIdSize)},
        {"Flash Size (bytes)", "The size of the flash", Hex, 4, spi(b::kFlashSize)},
        {"Page Program size (bytes)", "Page Program size (up to 0xFFF)", Hex, 2,
         spi(b::kPageProgramSize)},
        {"Sector Erase size (bytes)", "Sector Erase size (up to 0xFFFFFFFF)", Hex, 4,
         spi(b::kSectorEraseSize)},
        {"SPI Mode (1 byte, hex)",
         "CKE:0 - output data changes on transition from Idle clock state to active clock", Hex, 1,
         spi(b::kSpiMode)},
        {"SPI clock frequency", "", List, 1, spi(b::kClockSelector), 0, kSpiClockChoices},
        {"Write Enable command (hex)", "", Hex, 1, spi(b::kWriteEnable)},
        {"Read Identification command (hex)", "", Hex, 1, spi(b::kReadId)},
        {"Read Status Register command (hex)", "", Hex, 1, spi(b::kReadStatus)},
        {"Ready bit mask (hex)",
         "Ready bit mask inside Status Register used to determine when chip is ready/busy.", Hex, 1,
         spi(b::kReadyMask)},
        {"Read Data command (hex)", "", Hex, 1, spi(b::kRead)},
        {"Program Page command (hex)", "", Hex, 1, spi(b::kPageProgram)},
        {"Sector Erase command (hex)", "", Hex, 1, spi(b::kSectorErase)},
        {"Bulk Erase command (hex)", "", Hex, 1, spi(b::kBulkErase)},
        {"Page Program timeout (ms)", "", Decimal, 1, spi(b::kPageProgramTimeout)},
        {"Bulk Erase timeout (sec)", "", Decimal, 1, spi(b::kBulkEraseTimeout)},
        {"Sector Erase timeout (sec)", "", Decimal, 1, spi(b::kSectorEraseTimeout)},
        {"Use Bulk Erase command (1-yes/0-no)",
         "Select between Bulk Erase or Sector Erase. Note: Make sure to set the SE bit mask bits "
         "on all used sectors",
         Hex, 1, spi(b::kUseBulkErase)},
        {"Number of Erase Sectors", "", Decimal, 1, spi(b::kSectorCount)},
        {"Sector Erase bit mask",
         "Erase up to 256 individual Sectors by setting corresponding bits", HexBytes,
         static_cast<std::uint8_t>(b::kSectorMaskSize), spi(b::kSectorMask)},
    }};
}();

std::span<const ParameterRow> parameterTable(ConfigInterface interface);
// The size of the configuration record (the whole .pcfg block) of an interface.
std::size_t recordSize(ConfigInterface interface);

// One row of the working copy.
struct Parameter {
    const ParameterRow* row = nullptr;
    std::uint32_t value = 0;          // Hex, Decimal, List (the choice's index)
    std::uint32_t accepted = 0;       // the value as last accepted
    bool set = false;                 // entered or read from a file
    std::string text;                 // String, as stored (Windows-1252)
    std::vector<std::uint8_t> bytes;  // HexBytes, always `size` bytes

    // The value as the record holds it: narrowed to the field's low bytes.
    std::uint32_t storedValue() const;
};

// A fresh working copy of an interface's table with its default values, nothing set.
std::vector<Parameter> defaultParameters(ConfigInterface interface);

}  // namespace tobrine::config_tool
