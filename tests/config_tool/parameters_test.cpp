/*
 * Checks the I2C and SPI parameter tables against the target-block readers of the main program.
 * numberedConfiguration gives every row a value derived from its index, and recordBytes serialises
 * it. The readers then parse the bytes back, so a row with a wrong offset or size shows up as a
 * field carrying another row's number. A second test marks each byte that each row covers, to show
 * that rows start after the header, end inside the record and never share a byte.
 */
#include "config_tool/parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "config_tool/configuration.h"
#include "targets/i2c_parameter_block.h"
#include "targets/spi_flash_block.h"

namespace tobrine::config_tool {
namespace {

// Gives row i (from 0) the value 0x11 * (i + 1) narrowed to its field, the name "NAME", and a
// mask of bytes 1, 2, 3, ...
Configuration numberedConfiguration(ConfigInterface interface) {
    Configuration c = newConfiguration(interface);
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        Parameter& p = c.parameters[i];
        // For example, row 3 gets 0x44, and row 24 gets 0x1A9, which a one-byte field keeps only
        // as 0xA9.
        p.value = static_cast<std::uint32_t>(0x11 * (i + 1));
        // List rows take a choice index instead, and 2 is a valid index for them.
        if (p.row->type == ParamType::List) p.value = 2;
        p.text = "NAME";
        for (std::size_t b = 0; b < p.bytes.size(); ++b)
            p.bytes[b] = static_cast<std::uint8_t>(b + 1);
    }
    return c;
}

// Each row lands in the field the main program's block readers take it from.
TEST(ParameterTables, RowsLandInTheFieldsTheBlockReadersUse) {
    const auto i2cRecord = numberedConfiguration(ConfigInterface::I2c).recordBytes();
    ASSERT_EQ(i2cRecord.size(), targets::kI2cBlockSize);
    // The name starts at byte 16, directly after the 16-byte header, and is read here as a
    // zero-terminated string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&i2cRecord[16])), "NAME");
    // The I2C reader takes only the part of the record from kI2cParamOffset onward, not the whole
    // record.
    const auto i2c =
        targets::readI2cParameterBlock(std::span(i2cRecord).subspan(targets::kI2cParamOffset));
    ASSERT_TRUE(i2c);
    // Row 0 is the name, so the numbering starts with row 1 here at 0x22.
    EXPECT_EQ(i2c->memorySize, 0x22u);
    EXPECT_EQ(i2c->addressBits, 0x33);
    EXPECT_EQ(i2c->addressBytes, 0x44);
    EXPECT_EQ(i2c->pageSize, 0x55);
    const std::uint8_t byteFields[] = {
        i2c->controlCode,    i2c->controlCodeMask, i2c->controlCodeShift, i2c->chipSelect,
        i2c->chipSelectMask, i2c->chipSelectShift, i2c->blockAddressMask, i2c->blockAddressShift,
        i2c->ioNoActive,     i2c->notUsedValue};
    // Rows 5 through 14 fill these ten byte fields, so field i carries 0x11 * (i + 6);
    // controlCode, for example, gets 0x66.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(byteFields[i], 0x11 * (i + 6)) << "byte field " << i;
    // Row 15 carries 0x11 * 16 = 272, which only fits because this field is wider than a byte.
    EXPECT_EQ(i2c->fsckKhz, 0x11u * 16);
    EXPECT_EQ(i2c->tHigh, 0x11u * 17);
    EXPECT_EQ(i2c->tLow, 0x11u * 18);
    EXPECT_EQ(i2c->tHdSta, 0x11u * 19);
    EXPECT_EQ(i2c->tSuSta, 0x11u * 20);
    EXPECT_EQ(i2c->tHdDat, 0x11u * 21);
    EXPECT_EQ(i2c->tSuDat, 0x11u * 22);
    EXPECT_EQ(i2c->tSuSto, 0x11u * 23);
    EXPECT_EQ(i2c->tBuf, 0x11u * 24);
    EXPECT_EQ(i2c->writeCycleTime, static_cast<std::uint8_t>(0x11 * 25));
    // No row of the table writes these fields, so they stay zero.
    EXPECT_EQ(i2c->writeCycleTimeCopy, 0) << "the second copy is not the configurator's";
    EXPECT_EQ(i2c->highCount, 0u);

    const auto spiRecord = numberedConfiguration(ConfigInterface::Spi).recordBytes();
    const auto spi = targets::readSpiFlashBlock(spiRecord);
    ASSERT_TRUE(spi);
    EXPECT_EQ(spi->name, "NAME");
    EXPECT_EQ(spi->id, 0x22u);
    EXPECT_EQ(spi->idSize, 0x33);
    EXPECT_EQ(spi->flashSize, 0x44u);
    EXPECT_EQ(spi->pageProgramSize, 0x55);
    EXPECT_EQ(spi->sectorEraseSize, 0x66u);
    EXPECT_EQ(spi->spiMode, 0x77);
    EXPECT_EQ(spi->clockSelector, 2);
    const std::uint8_t commands[] = {
        spi->writeEnableCommand, spi->readIdCommand,      spi->readStatusCommand,
        spi->readyMask,          spi->readCommand,        spi->pageProgramCommand,
        spi->sectorEraseCommand, spi->bulkEraseCommand,   spi->pageProgramTimeout,
        spi->bulkEraseTimeout,   spi->sectorEraseTimeout, spi->useBulkErase,
        spi->sectorCount};
    // The 13 byte fields follow the clock row, so field i carries 0x11 * (i + 9) narrowed to a
    // byte; sectorCount, at i = 12, gets 0x165, kept as 0x65.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(commands[i], static_cast<std::uint8_t>(0x11 * (i + 9))) << "row " << i + 9;
    for (std::size_t b = 0; b < spi->sectorMask.size(); ++b) EXPECT_EQ(spi->sectorMask[b], b + 1);
}

// Every row lies behind the 16-byte head, inside the record, and overlaps no other row.
TEST(ParameterTables, RowsFitTheRecordWithoutOverlap) {
    for (const ConfigInterface interface : {ConfigInterface::I2c, ConfigInterface::Spi}) {
        // Each entry holds the index of the row that owns that byte of the record, or -1 while the
        // byte is still free.
        std::vector<int> owner(recordSize(interface), -1);
        const auto table = parameterTable(interface);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const ParameterRow& row = table[i];
            SCOPED_TRACE(std::string(row.prompt));
            ASSERT_GE(row.offset, targets::kTargetBlockHeaderSize);
            ASSERT_LE(row.offset + row.size, owner.size());
            for (std::size_t b = row.offset; b < row.offset + row.size; ++b) {
                // A byte that already has an owner means two rows overlap at that byte.
                EXPECT_EQ(owner[b], -1) << "byte " << b;
                owner[b] = static_cast<int>(i);
            }
        }
    }
    // The scripted runs elsewhere send exactly 25 and 22 presses, one per row.
    EXPECT_EQ(kI2cParameters.size(), 25u);
    EXPECT_EQ(kSpiParameters.size(), 22u);
}

}  // namespace
}  // namespace tobrine::config_tool
