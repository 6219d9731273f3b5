/*
 * Tests how two project lists are compared. compareLists gives one comparison per project, holding
 * its presence, a CRC-32 of each side's bytes, the changed header fields and the differing byte
 * ranges over projectBytes. projectBytes is a 256-byte header, then the data image, then the
 * target block. Each range carries its region and the first byte of the run on either side, and
 * totals adds up a whole list. Each table case changes a copy of threeProjects and compares it
 * against the untouched base.
 */
#include "dataview/project_compare.h"

#include <gtest/gtest.h>

#include <functional>

#include "projects/record_fixtures.h"
#include "records/crc32.h"

namespace tobrine::dataview {
namespace {

using projects::ProjectRecord;
using projects::testing::makeRecord;
using targets::Device;
using targets::Family;

// makeRecord's third and fourth arguments size the data image and the target block, as the offsets
// below show: project 2 spans 256 + 300 + 132 = 688 bytes.
std::vector<ProjectRecord> threeProjects() {
    return {makeRecord(1, {Family::FlashEeprom, Device::Spi}, 1000, 0, "boot flash", "a.bin"),
            makeRecord(2, {Family::FlashEeprom, Device::I2c}, 300, 132, "eeprom", "b.bin,c.pcfg"),
            makeRecord(3, {Family::Ti, Device::SpyBiWire}, 5000, 64, "", "c.a43", "MSP430F2274")};
}

struct Expected {
    int number;
    std::vector<std::string> fields;
    std::vector<RangeDifference> ranges;  // the whole image's
};

TEST(CompareLists, Table) {
    using B = std::optional<std::uint8_t>;
    // XOR with 0xFF changes a data byte whatever its value.
    const auto flip = [](ProjectRecord& r, std::size_t k) { r.dataImage[k] ^= 0xFF; };
    const auto base = threeProjects();
    // Original bytes are read from base before any change, to give each expected a side.
    const std::uint8_t d2 = base[1].dataImage[7];
    const std::uint8_t last3 = base[2].targetBlock.back();
    struct Case {
        const char* name;
        std::function<void(std::vector<ProjectRecord>&)> change;
        std::vector<Expected> expected;  // the projects that differ
    };
    const Case cases[] = {
        {"equal", [](auto&) {}, {}},
        {"one data byte",
         [&](auto& b) { flip(b[1], 7); },
         {{2, {}, {{{256 + 7, 1}, Region::Data, d2, B(d2 ^ 0xFF)}}}}},
        {"adjacent bytes merge, first data byte",
         [&](auto& b) {
             // Bytes 0 and 1 differ side by side, so they form one run {256, 2}, whose a and b
             // hold only the run's first byte.
             flip(b[1], 0);
             flip(b[1], 1);
         },
         {{2,
           {},
           {{{256, 2}, Region::Data, base[1].dataImage[0], B(base[1].dataImage[0] ^ 0xFF)}}}}},
        {"last byte of a project, in its target block",
         [&](auto& b) { b[2].targetBlock.back() ^= 0x01; },
         {{3, {}, {{{256 + 5000 + 63, 1}, Region::TargetBlock, last3, B(last3 ^ 0x01)}}}}},
        {"header: the description",
         [](auto& b) { b[0].description.set("boot flash 2"); },
         {{1, {"description"}, {{{37 + 10, 2}, Region::Header, 0, B(' ')}}}}},
        {"header and data of two projects",
         [&](auto& b) {
             // Spi to Spi1 changes one header byte, at offset 17, which is reported as the target
             // field. Project 3's flip lands on its last data byte, 256 + 4999.
             b[0].codes.device = Device::Spi1;
             flip(b[2], 4999);
         },
         {{1, {"target"}, {{{17, 1}, Region::Header, 2, B(4)}}},
          {3,
           {},
           {{{256 + 4999, 1},
             Region::Data,
             base[2].dataImage[4999],
             B(base[2].dataImage[4999] ^ 0xFF)}}}}},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy. In the description case, "boot flash" becomes "boot
        // flash 2". The header holds the description from offset 37, so bytes 47 and 48 differ,
        // and the a side holds a zero byte there.
        auto b = base;
        c.change(b);
        const auto comparisons = compareLists(base, b);
        // Both lists hold the same three projects, so each yields one comparison per project.
        ASSERT_EQ(comparisons.size(), 3U) << c.name;
        std::vector<Expected> got;
        for (const auto& comparison : comparisons) {
            EXPECT_EQ(comparison.presence, Presence::Both);
            // The checksums agree exactly when equal() holds; equal projects are skipped and only
            // differing ones are collected.
            EXPECT_EQ(comparison.checksumA == comparison.checksumB, comparison.equal()) << c.name;
            if (comparison.equal()) continue;
            Expected e{comparison.number, {}, comparison.ranges};
            for (const auto& f : comparison.fields) e.fields.push_back(f.field);
            got.push_back(e);
        }
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].number, c.expected[i].number) << c.name;
            EXPECT_EQ(got[i].fields, c.expected[i].fields) << c.name;
            EXPECT_EQ(got[i].ranges, c.expected[i].ranges) << c.name;
        }
    }
}

// What a script reads: header differences as fields, the body's as ranges.
TEST(CompareLists, HeaderTellsFieldsAndDataTellsRanges) {
    auto b = threeProjects();
    b[0].description.set("boot flash, rev B");
    b[1].dataImage[10] ^= 0x10;
    const auto comparisons = compareLists(threeProjects(), b);
    // totals counts body ranges only: the description change adds a field but no range, and the
    // data flip adds one range of one byte.
    const auto sum = totals(comparisons);
    EXPECT_EQ(sum.differentProjects, 2U);
    EXPECT_EQ(sum.fields, 1U);
    EXPECT_EQ(sum.ranges, 1U);
    EXPECT_EQ(sum.bytes, 1U);
    EXPECT_EQ(comparisons[0].fields.at(0),
              (FieldDifference{"description", "boot flash", "boot flash, rev B"}));
    // bodyRanges leaves out header bytes, so the description change contributes none.
    EXPECT_TRUE(comparisons[0].bodyRanges().empty());
    EXPECT_FALSE(comparisons[0].ranges.empty());  // the header bytes, for a view to mark
}

TEST(CompareLists, ProjectsOnOneSideOnly) {
    auto a = threeProjects();
    auto b = threeProjects();
    // a keeps projects 1 and 2, while b has 1 to 4. The comparisons run to the longer list, with
    // b's extra entries marked OnlyB.
    a.pop_back();
    b.push_back(makeRecord(4, {Family::FlashEeprom, Device::Spi}, 10, 0));
    const auto comparisons = compareLists(a, b);
    ASSERT_EQ(comparisons.size(), 4U);
    EXPECT_TRUE(comparisons[0].equal());
    EXPECT_EQ(comparisons[2].presence, Presence::OnlyB);
    EXPECT_EQ(comparisons[3].presence, Presence::OnlyB);
    // The missing side's checksum is 0, and the present side's is the CRC-32 of its projectBytes.
    EXPECT_EQ(comparisons[2].checksumA, 0U);
    EXPECT_EQ(comparisons[2].checksumB, records::crc32(projectBytes(b[2])));
    // With the lists swapped, the same entry is OnlyA.
    EXPECT_EQ(compareLists(b, a)[3].presence, Presence::OnlyA);
    EXPECT_EQ(totals(comparisons).differentProjects, 2U);
}

TEST(CompareLists, DifferentSizes) {
    auto b = threeProjects();
    auto data = b[1].dataImage;
    data.resize(data.size() + 10, 0x5A);
    // Ten 0x5A bytes are appended to project 2's data while its target block stays as it was.
    b[1].assignImages(std::move(data), b[1].targetBlock);
    const auto c = compareLists(threeProjects(), b)[1];
    std::vector<std::string> fields;
    for (const auto& f : c.fields) fields.push_back(f.field);
    // A longer data image shows as two header fields, size and data length.
    EXPECT_EQ(fields, (std::vector<std::string>{"size", "data length"}));
    const auto body = c.bodyRanges();
    ASSERT_FALSE(body.empty());
    // The longer side's tail is a run of its own, with no byte on the shorter side.
    EXPECT_EQ(body.back().range.end(), b[1].size);
    EXPECT_EQ(body.back().a, std::nullopt);
    EXPECT_TRUE(body.back().b.has_value());
}

TEST(ProjectBytes, HeaderDataAndTargetBlockWithoutFill) {
    const auto record = threeProjects()[1];
    const auto bytes = projectBytes(record);
    // projectBytes has exactly record.size bytes here, so no fill follows the target block.
    ASSERT_EQ(bytes.size(), record.size);
    EXPECT_EQ(bytes[0], 1);  // header version
    EXPECT_TRUE(std::equal(record.dataImage.begin(), record.dataImage.end(), bytes.begin() + 256));
    EXPECT_TRUE(std::equal(record.targetBlock.begin(), record.targetBlock.end(),
                           bytes.begin() + 256 + 300));
    // Region boundaries for project 2: header below 256, data from 256, target block from 256 +
    // 300 = 556, and fill from 688, the end of the target block.
    EXPECT_EQ(regionAt(record, 255), Region::Header);
    EXPECT_EQ(regionAt(record, 256), Region::Data);
    EXPECT_EQ(regionAt(record, 556), Region::TargetBlock);
    EXPECT_EQ(regionAt(record, 688), Region::Fill);
    EXPECT_EQ(
        records::crc32(std::vector<std::uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}),
        0xCBF43926U);  // the standard check value
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(records::crc32(std::vector<std::uint8_t>(fox.begin(), fox.end())), 0x414FA339U);
}

}  // namespace
}  // namespace tobrine::dataview
