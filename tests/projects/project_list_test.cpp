/*
 * Tests ProjectList. It keeps the records in order with their numbers, and reports lines, usage
 * figures and status texts to an observer. It lays the projects out on sector boundaries and
 * builds their images, and it handles removing and clearing. It also rebuilds the list from a
 * read-back project area one header at a time. flashOf and readBack mirror the Update and Get Data
 * steps. readBack hands acceptHeader a header-sized window, copies the announced image and passes
 * it to appendReadBack, then continues at nextReadOffset until the header says no more projects
 * follow.
 */
#include "projects/project_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/message_sink.h"
#include "projects/project_image.h"
#include "record_fixtures.h"
#include "recording_sink.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::projects {
namespace {

using testing::makeRecord;
using tobrine::testing::RecordingSink;

// 0x36 selects version 1 headers, 0x3FFFFF is the flash size minus one, and 0xFFFF is the sector
// mask.
constexpr AreaGeometry k4MByte{0x36, 0x3FFFFF, 0xFFFF};

// Keeps the latest lines and usage figures, and every status text in the order received.
struct RecordingObserver final : ProjectListObserver {
    void linesChanged(const std::vector<ListEntry>& entries) override { lines = entries; }
    void usageChanged(const UsageFigures& figures) override { usage = figures; }
    void statusChanged(std::string_view text) override { statuses.emplace_back(text); }

    std::vector<ListEntry> lines;
    UsageFigures usage;
    std::vector<std::string> statuses;
};

// The three projects of 300, 70 000 and 65 536 bytes.
void appendThree(ProjectList& list) {
    // Sizes are given as totals of header, data and block: 300 - 256 data bytes make a 300-byte
    // project.
    list.append(makeRecord(1, {Family::FlashEeprom, Device::Spi}, 300 - 256, 0, "", "a.hex"));
    // A total of 70000 bytes, with a 41-byte target block that names the device.
    list.append(makeRecord(2, {Family::Microchip, Device{}}, 70000 - 256 - 41, 41, "second",
                           "b.hex", "dsPIC30F2010"));
    // Codes with no known names show as Unknown in the list line.
    list.append(makeRecord(3, {Family{9}, Device{99}}, 65536 - 256, 0, "", "c.bin"));
}

// The whole project area as Update writes it.
std::vector<std::uint8_t> flashOf(const ProjectList& list, std::size_t flashSize = 0x60000) {
    // Starts erased at 0xFF and copies each built image to its startOffset.
    std::vector<std::uint8_t> flash(flashSize, 0xFF);
    for (const auto& r : list.records()) {
        std::copy(r.imageBuffer.begin(), r.imageBuffer.end(), flash.begin() + r.startOffset);
    }
    return flash;
}

// Get Data as the worker runs it: header, then the image, until the last project.
AcceptStatus readBack(ProjectList& list, const std::vector<std::uint8_t>& flash,
                      common::MessageSink& sink) {
    std::uint32_t offset = 0;
    for (;;) {
        // Each header is read from a window of kHeaderAreaSize bytes at the current offset.
        const auto header = std::span(flash).subspan(offset, kHeaderAreaSize);
        const AcceptResult accepted = list.acceptHeader(header, sink);
        if (accepted.status != AcceptStatus::Accepted) return accepted.status;
        std::vector<std::uint8_t> image(accepted.imageLength + 1, 0xFF);
        // acceptHeader reports where the image starts and how long it is; the copy takes that span
        // from the area.
        std::copy_n(flash.begin() + accepted.startOffset, accepted.imageLength, image.begin());
        if (!list.appendReadBack(std::move(image))) return AcceptStatus::Failed;
        // The last project's header says no more follow.
        if (!accepted.moreFollow) return AcceptStatus::Accepted;
        // nextReadOffset points behind the project just accepted.
        offset = list.nextReadOffset();
    }
}

TEST(ProjectList, LaysOutProjectsOnSectorBoundaries) {
    ProjectList list;
    list.setGeometry(k4MByte);
    appendThree(list);
    // usedBytes adds each project's size ORed with the sector mask: 300 | 0xFFFF = 65535, while
    // both 70000 and 65536 give 131071.
    EXPECT_EQ(list.usedBytes(), 65535 + 131071 + 131071);
    EXPECT_EQ(list.nextProjectNumber(), 4);

    RecordingSink sink;
    ASSERT_TRUE(list.layOut(sink));
    const struct {
        std::int32_t start, end;
        std::uint8_t last;
    } expected[] = {{0, 65536, 0}, {65536, 196608, 0}, {196608, 327680, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        const ProjectRecord& r = list.record(i);
        EXPECT_EQ(r.startOffset, expected[i].start) << i;
        EXPECT_EQ(r.endOffset, expected[i].end) << i;
        EXPECT_EQ(r.last, expected[i].last) << i;
        EXPECT_EQ(r.headerVersion, 1) << i;
        // Each image is as long as the project's area.
        EXPECT_EQ(r.imageBuffer.size(), static_cast<std::size_t>(r.imageLength())) << i;
    }
    // 300 bytes leave 0xFF fill; 65 536, an exact multiple, take a sector more and are filled
    // from 65 536 on.
    EXPECT_EQ(list.record(0).imageBuffer[300], 0xFF);
    EXPECT_EQ(list.record(2).imageBuffer[65535], list.record(2).dataImage.back());
    EXPECT_EQ(list.record(2).imageBuffer[65536], 0xFF);

    // releaseImages drops the images but keeps the records.
    list.releaseImages();
    EXPECT_FALSE(list.record(0).hasImage());
}

// (size OR mask) + 1 keeps such a project in one sector; its last byte is the one fill byte.
TEST(ProjectList, OneByteShortOfASectorStaysInOneSector) {
    ProjectList list;
    list.setGeometry(k4MByte);
    list.append(makeRecord(1, {Family::Xilinx, Device::Jtag}, 65535 - 256, 0));
    RecordingSink sink;
    ASSERT_TRUE(list.layOut(sink));
    EXPECT_EQ(list.record(0).endOffset, 65536);
    EXPECT_EQ(list.record(0).imageBuffer.size(), 65536u);
    const auto& image = list.record(0).imageBuffer;
    EXPECT_EQ(image[65534], list.record(0).dataImage.back());
    EXPECT_EQ(image[65535], 0xFF);
}

TEST(ProjectList, EarlyFirmwareGetsVersion0Headers) {
    ProjectList list;
    // Firmware byte 0x15 is below 0x20, so layOut writes version 0 headers, whose byte 0 is 0.
    list.setGeometry({0x15, 0x3FFFFF, 0xFFFF});
    appendThree(list);
    RecordingSink sink;
    ASSERT_TRUE(list.layOut(sink));
    EXPECT_EQ(list.record(0).headerVersion, 0);
    EXPECT_EQ(list.record(0).imageBuffer[0], 0);
}

TEST(ProjectList, FailedLayoutFreesEveryImage) {
    ProjectList list;
    list.setGeometry(k4MByte);
    appendThree(list);
    ProjectRecord spoiled = makeRecord(4, {Family::FlashEeprom, Device::Spi}, 10, 0);
    // One byte more announced than held makes the build of project 4 fail.
    spoiled.dataLength = 11;
    list.append(spoiled);
    RecordingSink sink;
    EXPECT_FALSE(list.layOut(sink));
    EXPECT_EQ(sink.texts(),
              std::vector<std::string>{"Internal Error: project 4 does not fit its area!"});
    // The images of projects 1 to 3, built before the failure, are freed as well, while the
    // offsets layOut assigned stay.
    for (const auto& r : list.records()) EXPECT_FALSE(r.hasImage());
    EXPECT_EQ(list.record(2).startOffset, 196608);
}

TEST(ProjectList, ShowsOneLineAndADescriptionLinePerProject) {
    RecordingObserver view;
    ProjectList list(&view);
    list.setGeometry(k4MByte);
    appendThree(list);
    // Each line holds the number, the family label, the interface or device name, the rounded size
    // divided by 1024 (65535 / 1024 = 63, 131071 / 1024 = 127) and the file list; the description
    // is the second element.
    const std::vector<ListEntry> expected{
        {"  1           FLASH      SPI        63     a.hex", ""},
        {"  2        MCPU/DSP    dsPIC30F2010       127     b.hex", "second"},
        {"  3         Unknown    Unknown       127     c.bin", ""},
    };
    EXPECT_EQ(list.lines(), expected);
    EXPECT_EQ(view.lines, expected);
}

TEST(ProjectList, HeadingNamesDevicesOnlyForMicrochip) {
    EXPECT_EQ(listHeading(Family::Microchip),
              "Project       Target         Device Name       Size     File list");
    for (Family family : {Family::Xilinx, Family::FlashEeprom, Family::Exar, Family::Ti}) {
        EXPECT_EQ(listHeading(family),
                  "Project       Target         Interface       Size     File list");
    }
}

TEST(ProjectList, AreaBeyondTheLargestFlashIsNotLaidOut) {
    ProjectList list;
    list.setGeometry({0x36, 0xFFFFFF, 0xFFFFF});  // 1 MiB sectors: 16 projects fill 16 MiB
    for (std::uint16_t n = 1; n <= 17; ++n)
        list.append(makeRecord(n, {Family::FlashEeprom, Device::Spi}, 10, 0));
    RecordingSink sink;
    EXPECT_FALSE(list.layOut(sink));
    // Layout stops at the first project beyond the flash, and no image is kept.
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Project 17 does not fit into the flash!"});
    EXPECT_FALSE(list.record(0).hasImage());
}

TEST(ProjectList, RemovingRenumbersTheProjectsBehind) {
    RecordingObserver view;
    ProjectList list(&view);
    list.setGeometry(k4MByte);
    appendThree(list);
    // Kept to show that project 1 stays untouched and that project 3's line changes only in its
    // number.
    const ProjectRecord first = list.record(0);
    const std::string thirdLine = list.lines()[2].line;

    // Selects the second project, at index 1.
    list.select(1);
    RecordingSink sink;
    ASSERT_TRUE(list.removeSelected(sink));
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.record(0), first);
    EXPECT_EQ(list.record(1).number, 2);
    EXPECT_EQ(list.record(1).fileListText.text(), "c.bin");
    // The project that is now final takes over the last flag, and the next number drops to 3.
    EXPECT_EQ(list.record(1).last, 1);
    EXPECT_EQ(list.nextProjectNumber(), 3);
    EXPECT_EQ(list.usedBytes(), 65535 + 131071);
    // Removing clears the selection.
    EXPECT_FALSE(list.selection());
    // Same size figure as before the removal; only the number changed.
    EXPECT_EQ(view.lines[1].line, "  2" + thirdLine.substr(3));
    EXPECT_EQ(view.statuses, (std::vector<std::string>{"Removing selected project...", "Ready"}));
    EXPECT_EQ(view.usage.usedBytes, 65535 + 131071);
}

TEST(ProjectList, RemovingWithoutSelectionOrProjectsChangesNothing) {
    RecordingObserver view;
    ProjectList list(&view);
    RecordingSink sink;
    // With no projects there is nothing to remove, and neither a message nor a status is given.
    EXPECT_FALSE(list.removeSelected(sink));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(view.statuses.empty());

    appendThree(list);
    list.select(7);  // beyond the list: no selection
    EXPECT_FALSE(list.removeSelected(sink));
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Please select project to remove!"});
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.nextProjectNumber(), 4);
}

TEST(ProjectList, ClearStartsAfresh) {
    RecordingObserver view;
    ProjectList list(&view);
    list.setGeometry(k4MByte);
    appendThree(list);
    list.select(0);
    // clear resets numbering, usage, read offset and selection but keeps the geometry, as the
    // total label shows.
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.nextProjectNumber(), 1);
    EXPECT_EQ(list.usedBytes(), 0);
    EXPECT_EQ(list.nextReadOffset(), 0u);
    EXPECT_FALSE(list.selection());
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(view.usage.totalLabel, "(total 4 MByte)");
}

TEST(UsageFigures, PercentBarAndTotal) {
    // The figures are used bytes, percent, percent text, the two bar values and the total label.
    // The percent is truncated: 65535 of 4 MByte is about 1.56 % and shows as 1%.
    const struct {
        std::int64_t used;
        std::uint32_t flashSizeMinusOne;
        UsageFigures figures;
    } cases[] = {
        {0x3FFFFF, 0x3FFFFF, {0x3FFFFF, 100, "100%", 4100, 4100, "(total 4 MByte)"}},
        {65535, 0x3FFFFF, {65535, 1, "1%", 4100, 64, "(total 4 MByte)"}},
        {196605, 0xFFFFFF, {196605, 1, "1%", 16400, 192, "(total 16 MByte)"}},
        // Simulation: no flash, no division by zero.
        {131071, 0, {131071, 0, "0%", 0, 0, "(total 0 MByte)"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usageFigures(c.used, c.flashSizeMinusOne), c.figures) << c.used;
    }
}

TEST(ProjectList, NegativeUsedBytesAreReportedAndShownAsZero) {
    RecordingObserver view;
    ProjectList list(&view);
    list.setGeometry(k4MByte);
    RecordingSink sink;
    // A negative figure is reported and clamped to zero.
    list.setUsedBytes(-5, sink);
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Internal Error: flash size is negative"});
    EXPECT_EQ(list.usedBytes(), 0);
    EXPECT_EQ(view.usage.percentText, "0%");
}

TEST(ProjectList, FitsWhileUsedBytesStayWithinTheFlash) {
    ProjectList list;
    list.setGeometry(k4MByte);
    // On an empty list 0x3FFFFF more bytes fit and 0x400000 do not; after one project adds 65535
    // used bytes, 0x3E0000 more still fit but 0x3F0000 do not.
    EXPECT_TRUE(list.fits(0x3FFFFF));
    EXPECT_FALSE(list.fits(0x400000));
    list.append(makeRecord(1, {Family::FlashEeprom, Device::Spi}, 10, 0));
    EXPECT_TRUE(list.fits(0x3E0000));
    EXPECT_FALSE(list.fits(0x3F0000));
}

TEST(ProjectList, GetDataRebuildsTheListFromTheArea) {
    ProjectList written;
    written.setGeometry(k4MByte);
    appendThree(written);
    RecordingSink sink;
    ASSERT_TRUE(written.layOut(sink));
    const auto flash = flashOf(written);

    RecordingObserver view;
    ProjectList read(&view);
    read.setGeometry(k4MByte);
    // A read starts from an empty list at offset 0.
    read.clear();
    EXPECT_EQ(readBack(read, flash, sink), AcceptStatus::Accepted);
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_EQ(read.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ProjectRecord expected = written.record(i);
        expected.imageBuffer.clear();
        // Read records equal the written ones except for the image buffer, which the read list
        // does not keep.
        EXPECT_EQ(read.record(i), expected) << i;
    }
    EXPECT_EQ(read.usedBytes(), written.usedBytes());
    EXPECT_EQ(read.nextProjectNumber(), 4);
    // Reading ends at the end of project 3's area, 327680, which is five sectors.
    EXPECT_EQ(read.nextReadOffset(), 327680u);
    EXPECT_EQ(view.lines, written.lines());

    // Verify against the same area.
    for (int n = 1; n <= 3; ++n) {
        const auto start = static_cast<std::size_t>(written.record(n - 1).startOffset);
        // Each stored header is checked against the listed project with that number.
        EXPECT_TRUE(written.verifyHeader(std::span(flash).subspan(start, 256), n, sink)) << n;
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST(ProjectList, GetDataEndsWithoutMessageWhereNoProjectIsStored) {
    ProjectList written;
    written.setGeometry(k4MByte);
    appendThree(written);
    RecordingSink sink;
    ASSERT_TRUE(written.layOut(sink));
    auto flash = flashOf(written);
    flash[65536 + 15] = 0;  // the second project is not in use

    ProjectList read;
    read.setGeometry(k4MByte);
    EXPECT_EQ(readBack(read, flash, sink), AcceptStatus::NoProject);
    EXPECT_TRUE(sink.messages.empty());
    // Project 1 was accepted before the read stopped.
    EXPECT_EQ(read.size(), 1u);
}

TEST(ProjectList, GetDataOnErasedFlashReportsTheVersionAndStaysEmpty) {
    ProjectList read;
    read.setGeometry(k4MByte);
    RecordingSink sink;
    // A fully erased area fails at the first header, which reads as version 0xFF.
    EXPECT_EQ(readBack(read, std::vector<std::uint8_t>(0x10000, 0xFF), sink), AcceptStatus::Failed);
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Unsupported project header version (0xFF)!"});
    EXPECT_TRUE(read.empty());
}

TEST(ProjectList, RefusesHeadersThatCannotDescribeTheirProject) {
    ProjectList written;
    written.setGeometry(k4MByte);
    appendThree(written);
    RecordingSink ignored;
    ASSERT_TRUE(written.layOut(ignored));
    const std::vector<std::uint8_t> good(written.record(0).imageBuffer.begin(),
                                         written.record(0).imageBuffer.begin() + 256);
    // Each patch makes the header disagree with itself or with the read. Start must equal the
    // offset being read, 0 here. The size must lie between the 256-byte header area and the area
    // from start to end. Data and target block must fit within the size, and the end may not pass
    // the largest flash of 16 MByte.
    const struct {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
    } cases[] = {
        {"end below start", 27, 0},
        {"start elsewhere than read", 23, 0x100},
        {"size of all ones", 31, 0xFFFFFFFF},
        {"size beyond its sectors", 31, 0x10001},
        {"size below the header area", 31, 255},
        {"data beyond the size", 145, 0x1000},
        {"target block beyond the size", 187, 1},
        {"end beyond the largest flash", 27, 0x1000001},
    };
    for (const auto& c : cases) {
        auto header = good;
        common::putBe32(&header[c.offset], c.value);
        ProjectList read;
        // Verbose output adds the second message to the refusal.
        read.setVerbose(1);
        RecordingSink sink;
        EXPECT_EQ(read.acceptHeader(header, sink).status, AcceptStatus::Failed) << c.name;
        EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Invalid project Header format!",
                                                          "Error: Failed to parse project info!"}))
            << c.name;
        // After a refused header, no image is taken into the list.
        EXPECT_FALSE(read.appendReadBack(std::vector<std::uint8_t>(0x10001, 0xFF))) << c.name;
        EXPECT_TRUE(read.empty()) << c.name;
    }
}

TEST(ProjectList, VerifyHeaderChecksTheListedProjectOfThatNumber) {
    ProjectList list;
    list.setGeometry(k4MByte);
    appendThree(list);
    RecordingSink ignored;
    ASSERT_TRUE(list.layOut(ignored));
    // Project 2's header, taken from its built image.
    const auto& image = list.record(1).imageBuffer;
    const std::vector<std::uint8_t> good(image.begin(), image.begin() + 256);
    auto notInUse = good;
    notInUse[15] = 0;
    auto otherSize = good;
    // Byte 34 is the low byte of the size field at 31.
    otherSize[34] ^= 1;
    auto version0 = good;
    // Rewritten as a version 0 header for project 2, in use.
    version0[0] = 0;
    version0[1] = 0;
    version0[2] = 2;
    version0[3] = 1;

    // A mismatch returns false without a message; a header not in use, or a number with no listed
    // project, is reported.
    const struct {
        const char* name;
        std::vector<std::uint8_t> header;
        int number;
        bool equal;
        std::vector<std::string> messages;
    } cases[] = {
        {"same", good, 2, true, {}},
        {"other size", otherSize, 2, false, {}},
        {"other header version", version0, 2, false, {}},
        {"not in use", notInUse, 2, false, {"Error: Failed to read project info!"}},
        {"number not listed", good, 4, false, {"Internal Error: Failed to verify projects!"}},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        EXPECT_EQ(list.verifyHeader(c.header, c.number, sink), c.equal) << c.name;
        EXPECT_EQ(sink.texts(), c.messages) << c.name;
    }
}

}  // namespace
}  // namespace tobrine::projects
