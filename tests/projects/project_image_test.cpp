/*
 * Tests the image of a single project. buildProjectImage writes a record's header, data image and
 * target block into imageBuffer, sized to the project's flash area and filled with 0xFF behind the
 * content. parseProjectHeader reads version 0 or version 1 headers back into a record.
 * headersMatch compares the fields that the record's header version stores, and extractImages cuts
 * data and target block out of a read-back image. headerVersionForFirmware picks the layout from
 * the firmware byte, and the byte-by-byte checks pin the stored format.
 */
#include "projects/project_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/message_sink.h"
#include "record_fixtures.h"
#include "recording_sink.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::projects {
namespace {

using testing::be32At;
using testing::makeRecord;
using testing::pattern;
using tobrine::testing::RecordingSink;

// A laid-out version 1 record with every field set to something recognisable.
ProjectRecord fullRecord() {
    // 40 data bytes and a 36-byte target block make size 256 + 40 + 36 = 332, placed in an area of
    // 0x10000 bytes.
    ProjectRecord r =
        makeRecord(1, {Family::FlashEeprom, Device::I2c}, 40, 36, "first project", "list.hex", "");
    // A recognisable value, so the tests can tell where the reserved word lands.
    r.reservedWord = 0x11223344;
    r.headerVersion = 1;
    r.startOffset = 0x20000;
    r.endOffset = 0x30000;
    r.last = 1;
    r.option1 = 5;
    r.verify = 1;
    r.protect = 1;
    r.svf = 1;
    r.dataFileName.set("name.hex");
    return r;
}

// The switch happens at 0x20: 0x1F still gets version 0, while 0x20 and above get version 1.
TEST(HeaderVersion, FollowsTheFirmwareMajorVersion) {
    const struct {
        std::uint8_t firmware;
        std::uint8_t version;
    } cases[] = {{0x00, 0}, {0x1F, 0}, {0x20, 1}, {0x36, 1}, {0xFF, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(headerVersionForFirmware(c.firmware), c.version) << int{c.firmware};
    }
}

TEST(BuildProjectImage, Version1IsByteExact) {
    ProjectRecord r = fullRecord();
    RecordingSink sink;
    ASSERT_TRUE(buildProjectImage(r, sink));
    EXPECT_TRUE(sink.messages.empty());
    const auto& image = r.imageBuffer;
    // The image covers the whole area, endOffset - startOffset = 0x30000 - 0x20000.
    ASSERT_EQ(image.size(), 0x10000u);

    EXPECT_EQ(image[0], 1);
    // Bytes 1 to 12 stay cleared in version 1.
    EXPECT_TRUE(std::all_of(image.begin() + 1, image.begin() + 13, [](auto b) { return b == 0; }));
    EXPECT_EQ(image[13], 0x00);  // project number 1, big-endian
    EXPECT_EQ(image[14], 0x01);
    // Byte 15 is the in-use flag; bytes 16 and 17 hold the family and device codes.
    EXPECT_EQ(image[15], 1);
    EXPECT_EQ(image[16], 2);
    EXPECT_EQ(image[17], 3);
    EXPECT_EQ(be32At(image, 18), 0x11223344u);
    EXPECT_EQ(image[22], 1);
    EXPECT_EQ(be32At(image, 23), 0x20000u);
    EXPECT_EQ(be32At(image, 27), 0x30000u);
    // The size counts header, data and target block: 332.
    EXPECT_EQ(be32At(image, 31), 256u + 40 + 36);
    EXPECT_EQ(image[35], 1);
    EXPECT_EQ(image[36], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[37])), "first project");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[87])), "list.hex");
    EXPECT_EQ(be32At(image, 137), 256u);
    // The data ends, and the target block begins, at 256 + 40 = 296.
    EXPECT_EQ(be32At(image, 141), 296u);
    EXPECT_EQ(be32At(image, 145), 40u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[149])), "name.hex");
    EXPECT_EQ(be32At(image, 179), 296u);
    EXPECT_EQ(be32At(image, 183), 332u);
    EXPECT_EQ(be32At(image, 187), 36u);
    EXPECT_EQ(image[191], 5);
    EXPECT_EQ(image[192], 1);
    EXPECT_EQ(image[193], 1);
    EXPECT_EQ(image[194], 1);
    // Bytes 195 to 255 of the header stay zero.
    EXPECT_TRUE(
        std::all_of(image.begin() + 195, image.begin() + 256, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(r.dataImage.begin(), r.dataImage.end(), image.begin() + 256));
    EXPECT_TRUE(std::equal(r.targetBlock.begin(), r.targetBlock.end(), image.begin() + 296));
    // Behind the content, from 332 on, the area is filled with 0xFF.
    EXPECT_TRUE(std::all_of(image.begin() + 332, image.end(), [](auto b) { return b == 0xFF; }));
}

TEST(BuildProjectImage, WithoutTargetBlockTheBlockFieldsPointBehindTheData) {
    ProjectRecord r = makeRecord(1, {Family::Xilinx, Device::Jtag}, 100, 0);
    r.startOffset = 0;
    r.endOffset = 0x10000;
    RecordingSink sink;
    ASSERT_TRUE(buildProjectImage(r, sink));
    // With no target block, the block fields start and end where the data ends, 256 + 100 = 356,
    // with length 0, and the fill begins there.
    EXPECT_EQ(be32At(r.imageBuffer, 179), 356u);
    EXPECT_EQ(be32At(r.imageBuffer, 183), 356u);
    EXPECT_EQ(be32At(r.imageBuffer, 187), 0u);
    EXPECT_EQ(r.imageBuffer[356], 0xFF);
}

TEST(BuildProjectImage, Version0WritesTheShortHeaderWithTheDataAt68) {
    ProjectRecord r = fullRecord();
    r.headerVersion = 0;
    RecordingSink sink;
    ASSERT_TRUE(buildProjectImage(r, sink));
    const auto& image = r.imageBuffer;
    // Version 0 puts the data right after its short header, at 68, and the target block after the
    // data at 68 + 40 = 108.
    EXPECT_EQ(r.dataOffset, 68);
    EXPECT_EQ(image[0], 0);
    // Bytes 1 and 2 hold the number, 3 the in-use flag and 4 and 5 the codes; then come the size
    // at 6, the reserved word at 10, the end offset at 14 and the description from 18.
    EXPECT_EQ(image[1], 0x00);
    EXPECT_EQ(image[2], 0x01);
    EXPECT_EQ(image[3], 1);
    EXPECT_EQ(image[4], 2);
    EXPECT_EQ(image[5], 3);
    EXPECT_EQ(be32At(image, 6), 332u);
    EXPECT_EQ(be32At(image, 10), 0x11223344u);
    EXPECT_EQ(be32At(image, 14), 0x30000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[18])), "first project");
    EXPECT_TRUE(std::equal(r.dataImage.begin(), r.dataImage.end(), image.begin() + 68));
    EXPECT_TRUE(std::equal(r.targetBlock.begin(), r.targetBlock.end(), image.begin() + 108));
    // The rest of the header area stays cleared; the fill starts at 256.
    EXPECT_TRUE(
        std::all_of(image.begin() + 144, image.begin() + 256, [](auto b) { return b == 0; }));
    EXPECT_EQ(image[256], 0xFF);
}

TEST(BuildProjectImage, FailuresLeaveNoImage) {
    // Each spoil hits a different check: an unknown header version, a negative area size, a data
    // image longer than dataLength, and an area of 300 bytes for a project of 332.
    const struct {
        const char* name;
        std::function<void(ProjectRecord&)> spoil;
        const char* message;
    } cases[] = {
        {"unknown header version", [](ProjectRecord& r) { r.headerVersion = 2; },
         "Invalid firmware header version 2\n"},
        {"end below start", [](ProjectRecord& r) { r.endOffset = r.startOffset - 1; },
         "Can't allocate memory for project buffer"},
        {"data longer than announced", [](ProjectRecord& r) { r.dataImage.push_back(0); },
         "Internal Error: project 1 does not fit its area!"},
        {"project larger than its area",
         [](ProjectRecord& r) { r.endOffset = r.startOffset + 300; },
         "Internal Error: project 1 does not fit its area!"},
    };
    for (const auto& c : cases) {
        ProjectRecord r = fullRecord();
        r.imageBuffer = {1, 2, 3};  // a stale image must not survive a failed build
        c.spoil(r);
        RecordingSink sink;
        EXPECT_FALSE(buildProjectImage(r, sink)) << c.name;
        EXPECT_FALSE(r.hasImage()) << c.name;
        EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message}) << c.name;
    }
}

TEST(ParseProjectHeader, ReadsBackWhatVersion1Wrote) {
    ProjectRecord r = fullRecord();
    r.description.bytes[30] = 'x';  // a byte behind the NUL survives too
    RecordingSink sink;
    ASSERT_TRUE(buildProjectImage(r, sink));
    // The expected number 99 differs from the stored 1 and is still accepted; only version 0
    // headers are checked against it, as RefusesOrEndsOnBadHeaders shows.
    const ParsedHeader parsed = parseProjectHeader(r.imageBuffer, 99, sink);
    ASSERT_EQ(parsed.status, ParseStatus::Project);
    // The header holds neither the data and target block bytes nor the target block name, so those
    // are cleared before comparing.
    ProjectRecord expected = r;
    expected.dataImage.clear();
    expected.targetBlock.clear();
    expected.imageBuffer.clear();
    expected.targetBlockName = {};
    EXPECT_EQ(*parsed.record, expected);
    EXPECT_TRUE(headersMatch(r, *parsed.record));
    EXPECT_TRUE(sink.messages.empty());
}

TEST(ParseProjectHeader, ReadsTheVersion0LayoutOfTheDevice) {
    // Version 0 as read here: size at 6, reserved word at 10, end at 14, start at 18, last at 22,
    // data offset at 23, data length at 27, data file name from 31 and description from 61.
    std::vector<std::uint8_t> header(256, 0);
    header[0] = 0;
    common::putBe16(&header[1], 3);
    header[3] = 1;
    // Codes 8 and 22 read back as Ti and SpyBiWire.
    header[4] = 8;
    header[5] = 22;
    common::putBe32(&header[6], 400);
    common::putBe32(&header[10], 7);
    common::putBe32(&header[14], 0x30000);
    common::putBe32(&header[18], 0x20000);
    header[22] = 1;
    common::putBe32(&header[23], 111);
    common::putBe32(&header[27], 50);
    std::copy_n("file.a43", 8, &header[31]);
    std::copy_n("old project", 11, &header[61]);
    RecordingSink sink;
    // The expected number 3 matches the stored one, as a version 0 header requires.
    const ParsedHeader parsed = parseProjectHeader(header, 3, sink);
    ASSERT_EQ(parsed.status, ParseStatus::Project);
    const ProjectRecord& r = *parsed.record;
    EXPECT_EQ(r.headerVersion, 0);
    EXPECT_EQ(r.number, 3);
    EXPECT_EQ(r.codes, (targets::TargetCodes{Family::Ti, Device::SpyBiWire}));
    EXPECT_EQ(r.size, 400u);
    EXPECT_EQ(r.reservedWord, 7u);
    EXPECT_EQ(r.endOffset, 0x30000);
    EXPECT_EQ(r.startOffset, 0x20000);
    EXPECT_EQ(r.last, 1);
    EXPECT_EQ(r.dataOffset, 111);
    EXPECT_EQ(r.dataLength, 50u);
    EXPECT_EQ(r.dataFileName.text(), "file.a43");
    EXPECT_EQ(r.description.text(), "old project");
    // Version 0 headers carry no target block.
    EXPECT_EQ(r.targetBlockLength, 0u);
}

TEST(ParseProjectHeader, RefusesOrEndsOnBadHeaders) {
    std::vector<std::uint8_t> erased(256, 0xFF);
    std::vector<std::uint8_t> notInUse(256, 0);
    notInUse[0] = 1;
    std::vector<std::uint8_t> wrongNumber(256, 0);
    wrongNumber[2] = 2;  // version 0, number 2 where 1 is expected
    wrongNumber[3] = 1;
    // 150 bytes is too short for a version 1 header, even though the version and in-use bytes are
    // set.
    std::vector<std::uint8_t> shortHeader(150, 0);
    shortHeader[0] = 1;
    shortHeader[15] = 1;
    // A version 1 header with in-use 0 ends the list quietly with NoProject; every other case
    // fails, and only the erased header gets a message naming its version.
    const struct {
        const char* name;
        std::vector<std::uint8_t> header;
        ParseStatus status;
        std::vector<std::string> messages;
    } cases[] = {
        {"erased flash",
         erased,
         ParseStatus::Failed,
         {"Unsupported project header version (0xFF)!"}},
        {"in use 0", notInUse, ParseStatus::NoProject, {}},
        {"version 0 out of turn",
         wrongNumber,
         ParseStatus::Failed,
         {"Invalid project Header format!"}},
        {"shorter than its layout",
         shortHeader,
         ParseStatus::Failed,
         {"Invalid project Header format!"}},
        {"nothing", {}, ParseStatus::Failed, {"Invalid project Header format!"}},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        const ParsedHeader parsed = parseProjectHeader(c.header, 1, sink);
        EXPECT_EQ(parsed.status, c.status) << c.name;
        // No case yields a record.
        EXPECT_FALSE(parsed.record.has_value()) << c.name;
        EXPECT_EQ(sink.texts(), c.messages) << c.name;
    }
}

TEST(HeadersMatch, ComparesTheFieldsOfTheRecordVersion) {
    // Among these fields, version 1 ignores only the description and the file list text. Version 0
    // compares the number, codes, reserved word, end offset and size, and ignores the rest.
    const struct {
        const char* name;
        std::function<void(ProjectRecord&)> change;
        bool version1Equal;
        bool version0Equal;
    } cases[] = {
        {"description", [](ProjectRecord& r) { r.description.set("other"); }, true, true},
        {"file list text", [](ProjectRecord& r) { r.fileListText.set("other"); }, true, true},
        {"number", [](ProjectRecord& r) { r.number = 2; }, false, false},
        {"device", [](ProjectRecord& r) { r.codes.device = targets::Device::Epcs128; }, false,
         false},
        {"reserved word", [](ProjectRecord& r) { r.reservedWord = 0; }, false, false},
        {"end offset", [](ProjectRecord& r) { r.endOffset += 1; }, false, false},
        {"size", [](ProjectRecord& r) { r.size += 1; }, false, false},
        {"start offset", [](ProjectRecord& r) { r.startOffset += 1; }, false, true},
        {"last", [](ProjectRecord& r) { r.last = 0; }, false, true},
        {"data length", [](ProjectRecord& r) { r.dataLength += 1; }, false, true},
        {"data file name tail", [](ProjectRecord& r) { r.dataFileName.bytes[29] = 'z'; }, false,
         true},
        {"target block end", [](ProjectRecord& r) { r.targetBlockEnd += 1; }, false, true},
        {"svf flag", [](ProjectRecord& r) { r.svf = 0; }, false, true},
    };
    for (const auto& c : cases) {
        ProjectRecord listed = fullRecord();
        ProjectRecord readBack = listed;
        c.change(readBack);
        EXPECT_EQ(headersMatch(listed, readBack), c.version1Equal) << c.name;
        // Both records switch to version 0, so the same change is compared under the shorter
        // header.
        listed.headerVersion = readBack.headerVersion = 0;
        EXPECT_EQ(headersMatch(listed, readBack), c.version0Equal) << c.name;
    }
}

TEST(ExtractImages, TakesDataAndTargetBlockOutOfTheImage) {
    // 70 data bytes and a 98-byte target block that carries the device name.
    ProjectRecord built =
        makeRecord(1, {Family::Ti, Device::SpyBiWire}, 70, 98, "", "ti.a43", "MSP430F2012");
    built.endOffset = 0x10000;
    RecordingSink sink;
    ASSERT_TRUE(buildProjectImage(built, sink));

    // Parsing yields the offsets and lengths; extractImages then needs the image attached to cut
    // the bytes out.
    ProjectRecord r = *parseProjectHeader(built.imageBuffer, 1, sink).record;
    r.imageBuffer = built.imageBuffer;
    ASSERT_TRUE(extractImages(r));
    EXPECT_EQ(r.dataImage, built.dataImage);
    EXPECT_EQ(r.targetBlock, built.targetBlock);
    // The header does not carry the device name; the target block does.
    EXPECT_EQ(r.deviceName.text(), "MSP430F2012");
}

TEST(ExtractImages, RefusesRangesOutsideTheImage) {
    // Each spoil pushes a range outside the image: a data length near 4 GiB, a negative data
    // offset, a target block offset near the top of the 32-bit range, and an image cut to 300
    // bytes although data and block reach to 316.
    const std::function<void(ProjectRecord&)> spoils[] = {
        [](ProjectRecord& r) { r.dataLength = 0xFFFFFFFF; },
        [](ProjectRecord& r) { r.dataOffset = -1; },
        [](ProjectRecord& r) { r.targetBlockOffset = 0xFFFFFFF0; },
        [](ProjectRecord& r) { r.imageBuffer.resize(300); },
    };
    for (const auto& spoil : spoils) {
        ProjectRecord r = makeRecord(1, {Family::FlashEeprom, Device::Spi}, 40, 20);
        r.endOffset = 0x10000;
        RecordingSink sink;
        ASSERT_TRUE(buildProjectImage(r, sink));
        const auto data = r.dataImage;
        spoil(r);
        EXPECT_FALSE(extractImages(r));
        // A failed extraction leaves the data image as it was.
        EXPECT_EQ(r.dataImage, data);
    }
}

}  // namespace
}  // namespace tobrine::projects
