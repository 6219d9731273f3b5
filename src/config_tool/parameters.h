/*
 * Defines the configurator's two parameter tables as compile-time arrays of rows. Each row gives a
 * prompt, optional help, the kind of value, its byte size and its offset within the configuration
 * record, plus a default and, for a list, its choices. Offsets come from the target block layouts:
 * I2C rows add the parameter block's place in the record, while SPI rows use the flash block's
 * offsets as they are. Parameter is the editable working copy of one row and points back at it,
 * and defaultParameters builds such a copy from a table. Prompts and help are marked for
 * translation in the ConfigParameters context and translated where they are shown.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/translate.h"
#include "targets/custom/i2c_memory_block.h"
#include "targets/i2c_parameter_block.h"
#include "targets/spi_flash_block.h"
#include "targets/target_block_header.h"

// The configurator's two parameter tables: one row per value the user edits, placed by its
// offset in the configuration record (the .pcfg block).
namespace tobrine::config_tool {

// Selects both the table and the record size; the switches over it handle these two enumerators
// only.
enum class ConfigInterface { I2c, Spi };

enum class ParamType : std::uint8_t {
    Hex = 1,
    Decimal = 2,
    String = 3,
    // A List value is the index of the chosen name in the row's choices, kept in Parameter::value.
    List = 4,
    // A bit mask kept as raw bytes and edited as hex digits, first byte first.
    HexBytes = 5,
};

// Rows are constexpr aggregates of string literals and static arrays, so their string_views and
// choices span stay valid for the whole program.
struct ParameterRow {
    // The untranslated text, which dialogSetup passes to the translator as its key.
    std::string_view prompt;
    // Empty when the row has no help, which leaves the dialog's help box hidden.
    std::string_view help;
    // Decides which Parameter member holds the value: value for Hex, Decimal and List, text for
    // String, bytes for HexBytes.
    ParamType type;
    std::uint8_t size;     // bytes the value occupies in the record
    std::uint16_t offset;  // where it sits in the record
    // Copied into both value and accepted of a fresh working copy. It is zero unless the row gives
    // one, as the three I2C control code rows do with 0xA, 0xF and 4.
    std::uint32_t defaultValue = 0;
    std::span<const std::string_view> choices = {};  // List only
};

// The SPI clock row's default of 0 picks the first name. The position in this array, not the text,
// is what the row's one-byte field takes.
inline constexpr std::array<std::string_view, 14> kSpiClockChoices{
    "10Mhz", "8Mhz",   "6.7Mhz", "5.7Mhz",  "5Mhz",    "3.3Mhz", "2.5Mhz",
    "2Mhz",  "1.7Mhz", "1.4Mhz", "1.25Mhz", "0.83Mhz", "0.5Mhz", "0.2Mhz"};

namespace detail {
// Turns an offset inside the I2C parameter block into a record offset by adding the block's place
// in the record, narrowed to 16 bits like ParameterRow::offset.
constexpr std::uint16_t i2c(std::size_t paramOffset) {
    return static_cast<std::uint16_t>(targets::kI2cParamOffset + paramOffset);
}
// The single-byte I2C fields follow one another from kByteFields. Index 0 is the control code and
// index 9 the idle byte value in the table below.
constexpr std::uint16_t i2cByteField(std::size_t index) {
    return i2c(targets::i2c_parameter_block::kByteFields + index);
}
// SPI block offsets are already record offsets, so only the narrowing is done.
constexpr std::uint16_t spi(std::size_t offset) {
    return static_cast<std::uint16_t>(offset);
}
// kName places the I2C table's name row; the name rows of both tables take their length from
// kNameSize.
inline constexpr std::uint16_t kName = static_cast<std::uint16_t>(targets::kTargetNameOffset);
inline constexpr std::uint8_t kNameSize = static_cast<std::uint8_t>(targets::kTargetNameSize);
}  // namespace detail

// Built by an immediately invoked lambda so the namespace alias and using declarations stay local
// to it. The dialog steps through the rows in the order listed. The count in the array type has to
// be kept in step with the rows; one row too many does not compile.
inline constexpr std::array<ParameterRow, 25> kI2cParameters = [] {
    namespace p = targets::i2c_parameter_block;
    using detail::i2c;
    using detail::i2cByteField;
    using enum ParamType;
    return std::array<ParameterRow, 25>{{
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Device name"), "", String, detail::kNameSize,
         detail::kName},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Total flash memory size (bytes)"), "", Decimal,
         4, i2c(p::kMemorySize)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Number of bits in a flash address (bits)"), "",
         Decimal, 1, i2c(p::kAddressBits)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Number of address bytes (1/2/3)"), "", Decimal,
         1, i2c(p::kAddressBytes)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Flash page size (bytes)"), "", Decimal, 2,
         i2c(p::kPageSize)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C control code (hex)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters", "For all EEPROM device the value must be A."),
         Hex, 1, i2cByteField(0), 0xA},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C control code mask (hex)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters", "For all EEPROM device the value must be F."),
         Hex, 1, i2cByteField(1), 0xF},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C control code shift (bits)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters", "For all EEPROM device the value must be 4."),
         Decimal, 1, i2cByteField(2), 4},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C device address (hex)"), "", Hex, 1,
         i2cByteField(3)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C device address mask (hex)"),
         TOBRINE_TRANSLATE_NOOP(
             "ConfigParameters",
             "If device address mask is zero, device doesn't use any device address bits."),
         Hex, 1, i2cByteField(4)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C device address shift (bits)"), "", Decimal,
         1, i2cByteField(5)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C upper address bits mask (hex)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters",
                                "I2C upper address bits mask in device address."),
         Hex, 1, i2cByteField(6)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C upper address bits shift (bits)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters",
                                "I2C upper address bits shift in device address (bits)"),
         Decimal, 1, i2cByteField(7)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C I/O noactive (hex) (not used)"), "", Hex,
         1, i2cByteField(8)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "I2C not used byte value (idle) (hex)"), "",
         Hex, 1, i2cByteField(9)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Clock frequency (kHz)"), "", Decimal, 4,
         i2c(p::kFsck)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Clock high time (tHigh) (ns)"), "", Decimal, 4,
         i2c(p::kHigh)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Clock low time (tLow) (ns)"), "", Decimal, 4,
         i2c(p::kLow)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Start condition hold time (tHD_STA) (ns)"), "",
         Decimal, 4, i2c(p::kStartHold)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Start condition setup time (tSU_STA) (ns)"),
         "", Decimal, 4, i2c(p::kStartSetup)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Data input hold time (tHD_DAT) (ns)"), "",
         Decimal, 4, i2c(p::kDataHold)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Data input setup time (tSU_DAT) (ns)"), "",
         Decimal, 4, i2c(p::kDataSetup)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Stop condition setup time (tSU_STO) (ns)"), "",
         Decimal, 4, i2c(p::kStopSetup)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Bus free time (tBuf) (ns)"), "", Decimal, 4,
         i2c(p::kBusFree)},
        // The copy of the write cycle time behind this byte is left as the file had it.
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Write cycle time (tWR) (ms)"), "", Decimal, 1,
         i2c(p::kWriteCycleTime)},
    }};
}();

// The same scheme for SPI. The clock row is the table's only List row, taking its names from
// kSpiClockChoices. The sector mask is the only HexBytes row, with its size taken from the block's
// mask size.
inline constexpr std::array<ParameterRow, 22> kSpiParameters = [] {
    namespace b = targets::spi_flash_block;
    using detail::spi;
    using enum ParamType;
    return std::array<ParameterRow, 22>{{
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Device name"), "", String, detail::kNameSize,
         spi(b::kName)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Identification value (hex)"), "", Hex, 4,
         spi(b::kId)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Identification size (bytes)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters",
                                "The number of ID bytes to read and compare (max 4 bytes)"),
         Decimal, 1, spi(b::kIdSize)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Flash Size (bytes)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters", "The size of the flash"), Hex, 4,
         spi(b::kFlashSize)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Page Program size (bytes)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Page Program size (up to 0xFFF)"), Hex, 2,
         spi(b::kPageProgramSize)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Sector Erase size (bytes)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Sector Erase size (up to 0xFFFFFFFF)"), Hex, 4,
         spi(b::kSectorEraseSize)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "SPI Mode (1 byte, hex)"),
         TOBRINE_TRANSLATE_NOOP(
             "ConfigParameters",
             "CKE:0 - output data changes on transition from Idle clock state to active clock"),
         Hex, 1, spi(b::kSpiMode)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "SPI clock frequency"), "", List, 1,
         spi(b::kClockSelector), 0, kSpiClockChoices},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Write Enable command (hex)"), "", Hex, 1,
         spi(b::kWriteEnable)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Read Identification command (hex)"), "", Hex,
         1, spi(b::kReadId)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Read Status Register command (hex)"), "", Hex,
         1, spi(b::kReadStatus)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Ready bit mask (hex)"),
         TOBRINE_TRANSLATE_NOOP(
             "ConfigParameters",
             "Ready bit mask inside Status Register used to determine when chip is ready/busy."),
         Hex, 1, spi(b::kReadyMask)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Read Data command (hex)"), "", Hex, 1,
         spi(b::kRead)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Program Page command (hex)"), "", Hex, 1,
         spi(b::kPageProgram)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Sector Erase command (hex)"), "", Hex, 1,
         spi(b::kSectorErase)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Bulk Erase command (hex)"), "", Hex, 1,
         spi(b::kBulkErase)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Page Program timeout (ms)"), "", Decimal, 1,
         spi(b::kPageProgramTimeout)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Bulk Erase timeout (sec)"), "", Decimal, 1,
         spi(b::kBulkEraseTimeout)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Sector Erase timeout (sec)"), "", Decimal, 1,
         spi(b::kSectorEraseTimeout)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Use Bulk Erase command (1-yes/0-no)"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters",
                                "Select between Bulk Erase or Sector Erase. Note: Make sure to set "
                                "the SE bit mask bits "
                                "on all used sectors"),
         Hex, 1, spi(b::kUseBulkErase)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Number of Erase Sectors"), "", Decimal, 1,
         spi(b::kSectorCount)},
        {TOBRINE_TRANSLATE_NOOP("ConfigParameters", "Sector Erase bit mask"),
         TOBRINE_TRANSLATE_NOOP("ConfigParameters",
                                "Erase up to 256 individual Sectors by setting corresponding bits"),
         HexBytes, static_cast<std::uint8_t>(b::kSectorMaskSize), spi(b::kSectorMask)},
    }};
}();

// Returns the interface's table, or an empty span for a value outside the two enumerators.
std::span<const ParameterRow> parameterTable(ConfigInterface interface);
// The size of the configuration record (the whole .pcfg block) of an interface.
std::size_t recordSize(ConfigInterface interface);

// One row of the working copy.
struct Parameter {
    // Points into the static tables. A Parameter with no row is treated as four bytes wide by
    // storedValue.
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
