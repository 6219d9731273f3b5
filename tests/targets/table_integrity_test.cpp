/*
 * Checks the static device tables behind the target builders. It covers group and part counts,
 * part codes that run without gaps or repeats, lookups that tie each part to its memory map, line,
 * geometry row or record, and lookups that return null past the ends. When a data folder is
 * configured, the Microchip part names and IDs are also compared with a CSV file. The last test
 * checks which targets get grouped tables and which get flat selector lists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "../common/shared_folder.h"
#include "targets/microchip_tables.h"
#include "targets/selector_lists.h"
#include "targets/silabs_c2_tables.h"
#include "targets/silabs_jtag_tables.h"
#include "targets/ti_tables.h"

namespace tobrine::targets {
namespace {

// Turns the group layout into one vector so a single comparison checks both the number of groups
// and each group's size.
std::vector<std::size_t> partCounts(std::span<const DeviceGroup> groups) {
    std::vector<std::size_t> counts;
    for (const auto& group : groups) counts.push_back(group.parts.size());
    return counts;
}

TEST(TiTables, EveryPartHasAMemoryMapThatListsIt) {
    ASSERT_EQ(tiGroups().size(), 15u);
    EXPECT_EQ(tiGroups().front().name, "MSP430F20x1");
    EXPECT_EQ(tiGroups().back().name, "MSP430G2x52");
    // One set spans all groups, so a code repeated in a different group is also caught.
    std::set<std::uint16_t> codes;
    for (const auto& group : tiGroups()) {
        const TiMemoryMap* map = findTiMemoryMap(group.kind);
        ASSERT_NE(map, nullptr) << group.name;
        for (const auto& part : group.parts) {
            SCOPED_TRACE(part.name);
            EXPECT_TRUE(codes.insert(part.code).second) << "part code used twice";
            const TiPartMemory* memory = findTiPartMemory(*map, part.code);
            ASSERT_NE(memory, nullptr);
            EXPECT_EQ(memory->ramStart, 0x0200);
            EXPECT_LT(memory->ramStart, memory->ramEnd);
            EXPECT_GE(memory->flashStart, 0x8000u);
            EXPECT_EQ(memory->flashStart % 0x200, 0u);
        }
    }
    EXPECT_EQ(findTiMemoryMap(13), nullptr);
}

TEST(SiliconLabsC2Tables, GroupsAndContiguousCodes) {
    const auto groups = siliconLabsC2Groups();
    // The 28 counts add up to 209, the last C2 code, since codes run from 1 with no gaps.
    EXPECT_EQ(partCounts(groups),
              (std::vector<std::size_t>{6,  8, 4,  10, 14, 4, 10, 4,  10, 2,  6, 7, 8, 8,
                                        10, 6, 10, 2,  6,  8, 6,  10, 6,  36, 2, 2, 2, 2}));
    std::uint16_t expected = 1;
    std::set<std::string_view> names;
    for (const auto& group : groups) {
        for (const auto& part : group.parts) {
            EXPECT_EQ(part.code, expected++) << part.name;
            EXPECT_TRUE(names.insert(part.name).second) << part.name;
            EXPECT_EQ(part.name.substr(0, 7), group.name.substr(0, 7)) << part.name;
        }
    }
    EXPECT_EQ(expected - 1, kC2LastCode);
    // Spot checks against the group boundaries of the list.
    EXPECT_EQ(groups[4].parts[13].name, "C8051F34D");
    EXPECT_EQ(groups[23].parts[35].name, "C8051F835");
    // Code 201 is the 36th part of group 23, because the groups before it hold 165 parts.
    EXPECT_EQ(groups[23].parts[35].code, 201);
}

TEST(SiliconLabsC2Tables, EveryCodeHasOneLineAndOneGeometryRow) {
    auto countRows = [](std::span<const C2Geometry> table, std::uint16_t code) {
        int count = 0;
        for (const auto& row : table) {
            // A bool adds as 0 or 1, so a code in two ranges of the same row counts twice and
            // overlaps fail as well.
            for (const auto& range : row.codes) count += code >= range.first && code <= range.last;
        }
        return count;
    };
    for (std::uint16_t code = kC2FirstCode; code <= kC2LastCode; ++code) {
        SCOPED_TRACE(code);
        int lines = 0;
        for (const auto& line : c2Lines()) lines += code >= line.firstCode && code <= line.lastCode;
        EXPECT_EQ(lines, 1);
        // Codes 130 to 149 are groups 18 to 20 of the C2 list and have only an OTP geometry row.
        const bool otp = code >= 130 && code <= 149;
        EXPECT_EQ(countRows(c2FlashGeometry(), code), otp ? 0 : 1);
        EXPECT_EQ(countRows(c2OtpGeometry(), code), otp ? 1 : 0);
    }
    EXPECT_EQ(findC2Line(0), nullptr);
    // 210 is one past the last C2 code, 209.
    EXPECT_EQ(findC2Geometry(210), nullptr);
}

TEST(SiliconLabsC2Tables, FlashGeometryAddsUp) {
    for (const auto& row : c2FlashGeometry()) {
        SCOPED_TRACE(row.codes.front().first);
        EXPECT_EQ(row.lastLockByte,
                  row.firstLockByte + (row.codes.front().first == 158 ? 0x1FE : 1));
        EXPECT_LT(row.lastLockByte, row.flashSize);
        // The C8051F83x row declares 4 pages of 512 bytes for 4096 bytes; kept as the device
        // firmware has it.
        if (row.codes.front().first != 196) {
            EXPECT_EQ(row.flashSize, std::uint32_t{row.pageSize} * row.pageCount);
        }
    }
    for (const auto& row : c2OtpGeometry()) {
        EXPECT_LE(row.pageSize + 1u, row.flashSize);
        EXPECT_GT(row.lastLockByte, row.firstLockByte);
        EXPECT_EQ(row.pageCount, 1);
        // An OTP row is one page whose size equals its first lock byte, as in the C8051T610 block:
        // page 0x3DFF, first lock 0x3DFF, size 0x4000.
        EXPECT_EQ(row.pageSize, row.firstLockByte);
    }
}

TEST(SiliconLabsJtagTables, CodesContinueFromTheC2ListAndEveryPartHasARecord) {
    const auto groups = siliconLabsJtagGroups();
    // The counts add up to 51, the number of records.
    EXPECT_EQ(partCounts(groups), (std::vector<std::size_t>{6, 6, 4, 8, 8, 8, 4, 7}));
    ASSERT_EQ(jtagRecords().size(), 51u);
    std::uint16_t expected = kJtagFirstCode;
    std::size_t index = 0;
    for (const auto& group : groups) {
        for (const auto& part : group.parts) {
            SCOPED_TRACE(part.name);
            EXPECT_EQ(part.code, expected++);
            // The records are in list order, so each part finds its own row.
            const JtagRecord* record = findJtagRecord(part.name);
            ASSERT_NE(record, nullptr);
            // Comparing addresses proves each name finds its own record and not a duplicate.
            EXPECT_EQ(record, &jtagRecords()[index++]);
        }
    }
    // 51 codes ending before 261 start at 210, directly after the last C2 code, 209.
    EXPECT_EQ(expected, 261);
    // A prefix of real names finds nothing, so lookup matches whole names.
    EXPECT_EQ(findJtagRecord("C8051F12"), nullptr);
}

TEST(SiliconLabsJtagTables, RecordsFollowTheirPatterns) {
    struct Expected {
        std::string_view name;
        std::uint8_t line, partNumber, byte31, byte48, byte51;
    };
    const Expected cases[] = {
        {"C8051F000", 0x01, 0x01, 0x02, 0x08, 0x01},  // A
        {"C8051F017", 0x02, 0x0C, 0x02, 0x08, 0x01},  // A
        {"C8051F023", 0x03, 0x24, 0x03, 0x08, 0x00},  // B
        {"C8051F045", 0x04, 0x36, 0x05, 0x08, 0x00},  // D: B with byte 31 = 5
        {"C8051F047", 0x04, 0x41, 0x05, 0x04, 0x00},  // E
        {"C8051F065", 0x05, 0x56, 0x06, 0x08, 0x01},  // F
        {"C8051F067", 0x05, 0x61, 0x06, 0x04, 0x01},  // G: E with bytes 31 = 6, 51 = 1
        {"C8051F131", 0x06, 0x7A, 0x07, 0x08, 0x01},  // H
        {"C8051F133", 0x06, 0x81, 0x07, 0x04, 0x01},  // I
        {"C8051F236", 0x07, 0x97, 0x01, 0x08, 0x01},  // C
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JtagRecord* record = findJtagRecord(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(jtagRecordByte(*record, 4), c.line);
        EXPECT_EQ(jtagRecordByte(*record, 5), c.partNumber);
        EXPECT_EQ(jtagRecordByte(*record, 31), c.byte31);
        // Byte 48 is 8 or 4, the part type on which the JTAG builder test keys its lock rules.
        EXPECT_EQ(jtagRecordByte(*record, 48), c.byte48);
        EXPECT_EQ(jtagRecordByte(*record, 51), c.byte51);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(jtagRecordByte(*record, i), 0);
    }
}

// The device IDs come from a table of looked-up facts, one row per part in selector order.
TEST(MicrochipTables, NamesAndIdsMatchTheLookedUpTable) {
    const auto groups = microchipGroups();
    // 28 + 66 + 28 = 122 parts, the number of CSV rows required below.
    EXPECT_EQ(partCounts(groups), (std::vector<std::size_t>{28, 66, 28}));
    EXPECT_EQ(groups[0].kind, 1u);
    EXPECT_EQ(groups[1].kind, 2u);
    EXPECT_EQ(groups[2].kind, 3u);

    // The size checks above run even when no data folder is configured; only the CSV comparison is
    // skipped.
    TOBRINE_SKIP_WITHOUT(TOBRINE_DATA_DIR);
    std::ifstream csv(std::string(TOBRINE_DATA_DIR) + "/microchip_devid.csv");
    ASSERT_TRUE(csv) << "microchip_devid.csv not found in " << TOBRINE_DATA_DIR;
    std::string line;
    std::getline(csv, line);  // heading
    std::size_t rows = 0;
    while (std::getline(csv, line)) {
        std::stringstream fields(line);
        std::string group, index, part, id;
        std::getline(fields, group, ',');
        std::getline(fields, index, ',');
        std::getline(fields, part, ',');
        std::getline(fields, id, ',');
        SCOPED_TRACE(part);
        // Any group name other than dsPIC30 or dsPIC33 maps to index 2, and the next check catches
        // a name that is not that group's.
        const std::size_t g = group == "dsPIC30" ? 0 : group == "dsPIC33" ? 1 : 2;
        EXPECT_EQ(groups[g].name, group);
        const std::size_t i = std::stoul(index);
        ASSERT_LT(i, groups[g].parts.size());
        EXPECT_EQ(groups[g].parts[i].name, part);
        // The ID column is read as hex, and a field std::stoul cannot parse throws and fails the
        // test.
        EXPECT_EQ(groups[g].parts[i].code, std::stoul(id, nullptr, 16));
        ++rows;
    }
    EXPECT_EQ(rows, 122u);
}

TEST(DeviceGroups, FindPartNeverLeavesTheTable) {
    const auto groups = microchipGroups();
    EXPECT_EQ(findPart(groups, 0, 0)->name, "dsPIC30F2010");
    EXPECT_EQ(findPart(groups, 1, 3)->code, 0x0802);
    EXPECT_EQ(findPart(groups, 1, 17)->code, 0x4000);
    EXPECT_EQ(findPart(groups, 2, 0)->code, 0x080A);
    EXPECT_EQ(findPart(groups, 2, 27)->code, 0x077B);
    // Group 2 has 28 parts, so part 28 is outside it; 0x077B is the code the PIC24 builder test
    // writes as 7B 07.
    EXPECT_EQ(findPart(groups, 2, 28), nullptr);
    EXPECT_EQ(findPart(groups, 3, 0), nullptr);
    EXPECT_EQ(findPart(groups, -1, 0), nullptr);
    EXPECT_EQ(findPart(groups, 0, -1), nullptr);
    EXPECT_EQ(findGroup(groups, 3), nullptr);
}

TEST(SelectorLists, EachTargetListsItsOwnTable) {
    // Targets with group tables give no flat list, and the SPI flash target gives no groups. The
    // SPI flash and Exar lists have the 12 and 6 entries their builder tests expect.
    EXPECT_EQ(deviceGroupsFor({Family::Ti, Device::SpyBiWire}).size(), 15u);
    EXPECT_EQ(deviceGroupsFor({Family::SiliconLabs, Device::C2}).size(), 28u);
    EXPECT_EQ(deviceGroupsFor({Family::SiliconLabs, Device::Jtag}).size(), 8u);
    EXPECT_EQ(deviceGroupsFor({Family::Microchip, Device{}}).size(), 3u);
    EXPECT_TRUE(deviceGroupsFor({Family::SiliconLabs, Device::I2c}).empty());
    EXPECT_TRUE(deviceGroupsFor({Family::FlashEeprom, Device::Spi}).empty());
    EXPECT_EQ(deviceSelectorFor({Family::FlashEeprom, Device::Spi}).size(), 12u);
    EXPECT_EQ(deviceSelectorFor({Family::Exar, Device::I2c}).size(), 6u);
    EXPECT_TRUE(deviceSelectorFor({Family::FlashEeprom, Device::I2c}).empty());
    EXPECT_TRUE(deviceSelectorFor({Family::Ti, Device::SpyBiWire}).empty());
}

}  // namespace
}  // namespace tobrine::targets
