/*
 * Checks the round trip between a ProjectList and its project file. saveProjectFile lays the list
 * out, writes the file and then releases every built image. openProjectFile and readProjectFile
 * rebuild the records into a list and notify its observer once for the whole file. expectedFile
 * works out the wanted bytes independently from the field positions, so a change to the file
 * format must be made there as well. Each test runs in a temporary directory of its own, made in
 * SetUp and deleted in TearDown.
 */
#include "projects/project_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "common/file_io.h"
#include "common/message_sink.h"
#include "record_fixtures.h"
#include "recording_sink.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::projects {
namespace {

using testing::makeRecord;
using tobrine::testing::RecordingSink;
namespace fs = std::filesystem;

// The firmware byte 0x36 is at least 0x20, so layOut writes version 1 headers. 0x3FFFFF is the
// flash size minus one (4 MByte), and 0xFFFF is the sector mask that rounds each project's area up
// to whole 64 KiB sectors.
constexpr AreaGeometry kDevice{0x36, 0x3FFFFF, 0xFFFF};

class ProjectFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and different tests from sharing a
        // directory.
        dir_ = fs::temp_directory_path() /
               ("projects_file_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything left by an earlier run, which would otherwise upset the
        // check that the directory holds only the saved file.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Projects of several families, with and without target blocks and descriptions.
ProjectList mixedList() {
    ProjectList list;
    list.setGeometry(kDevice);
    list.append(
        makeRecord(1, {Family::FlashEeprom, Device::Spi}, 300, 98, "spi flash", "flash.bin"));
    // Carries a device name and a 98-byte target block, and sets verify and protect so that header
    // bytes 192 and 193 are checked with non-zero values.
    ProjectRecord ti =
        makeRecord(2, {Family::Ti, Device::SpyBiWire}, 1000, 98, "", "ti.a43", "MSP430F2013");
    ti.verify = 1;
    ti.protect = 1;
    list.append(ti);
    // 256 + 70000 bytes is more than one 64 KiB sector, so this project takes two sectors and the
    // fourth project starts at 0x40000.
    ProjectRecord xilinx =
        makeRecord(3, {Family::Xilinx, Device::Jtag}, 70000, 0, "jtag chain", "chain.svf");
    xilinx.svf = 1;
    list.append(xilinx);
    ProjectRecord silabs =
        makeRecord(4, {Family::SiliconLabs, Device::Jtag}, 10, 76, "", "c8051.hex");
    silabs.option1 = 7;
    list.append(silabs);
    return list;
}

// A missing or unreadable file yields an empty vector, so the comparison fails instead of the test
// stopping.
std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    return common::readFile(path).value_or(std::vector<std::uint8_t>{});
}

// The file for a list as it should come out, written here from the header table by hand.
std::vector<std::uint8_t> expectedFile(const ProjectList& list) {
    // Eight fixed leading bytes, zero-padded to 20; the first project header follows at byte 20,
    // which is where OpenRefusesHostileFiles expects it.
    std::vector<std::uint8_t> file{0x01, 0x89, 0, 0, 20, 0, 0, 0};
    file.resize(20, 0);
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ProjectRecord& r = list.record(i);
        const std::uint32_t data = static_cast<std::uint32_t>(r.dataImage.size());
        const std::uint32_t block = static_cast<std::uint32_t>(r.targetBlock.size());
        // The file stores each project with exactly its size bytes, while the start and end fields
        // below describe its area in flash.
        const std::uint32_t size = 256 + data + block;
        // Rounds up to whole sectors of kDevice: project 1 has 256 + 300 + 98 = 654 bytes, so end
        // = 0 + 0xFFFF + 1 = 0x10000; project 3 has 70256 bytes (0x11270) and takes 0x1FFFF + 1 =
        // 0x20000 more.
        const std::uint32_t end = start + (size | 0xFFFF) + 1;
        std::vector<std::uint8_t> h(256, 0);
        h[0] = 1;
        common::putBe16(&h[13], r.number);
        h[15] = 1;
        h[16] = targets::code(r.codes.family);
        h[17] = targets::code(r.codes.device);
        // Only the final project is marked last.
        h[22] = i + 1 == list.size() ? 1 : 0;
        common::putBe32(&h[23], start);
        common::putBe32(&h[27], end);
        common::putBe32(&h[31], size);
        h[35] = 1;
        std::copy(r.description.bytes.begin(), r.description.bytes.end(), &h[37]);
        std::copy(r.fileListText.bytes.begin(), r.fileListText.bytes.end(), &h[87]);
        // Data and target block offsets are relative to the project start: for project 1 the data
        // runs from 256 to 556 and the target block from 556 to 654.
        common::putBe32(&h[137], 256);
        common::putBe32(&h[141], 256 + data);
        common::putBe32(&h[145], data);
        std::copy(r.dataFileName.bytes.begin(), r.dataFileName.bytes.end(), &h[149]);
        common::putBe32(&h[179], 256 + data);
        common::putBe32(&h[183], 256 + data + block);
        common::putBe32(&h[187], block);
        h[191] = r.option1;
        h[192] = r.verify;
        h[193] = r.protect;
        h[194] = r.svf;
        file.insert(file.end(), h.begin(), h.end());
        file.insert(file.end(), r.dataImage.begin(), r.dataImage.end());
        file.insert(file.end(), r.targetBlock.begin(), r.targetBlock.end());
        // Areas follow each other without gaps.
        start = end;
    }
    return file;
}

TEST_F(ProjectFile, SavesTheExpectedBytesAndOpensTheSameRecords) {
    ProjectList list = mixedList();
    const auto path = dir_ / "mixed.pprj";
    RecordingSink sink;
    ASSERT_EQ(saveProjectFile(path, list, sink), SaveResult::Saved);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(bytesOf(path), expectedFile(list));
    // Saving must not keep the built images in memory.
    for (const auto& r : list.records()) EXPECT_FALSE(r.hasImage());

    // Keeps the last lines announced and counts how often linesChanged was called.
    struct LinesView final : ProjectListObserver {
        void linesChanged(const std::vector<ListEntry>& entries) override {
            lines = entries;
            ++calls;
        }
        void usageChanged(const UsageFigures&) override {}
        void statusChanged(std::string_view) override {}
        std::vector<ListEntry> lines;
        int calls = 0;
    } view;
    // Opening needs the same geometry so that the used bytes, which depend on the sector mask,
    // come out equal.
    ProjectList opened(&view);
    opened.setGeometry(kDevice);
    ASSERT_TRUE(openProjectFile(path, opened, sink));
    EXPECT_EQ(view.calls, 1);  // once for the whole file, not once per project
    EXPECT_EQ(view.lines, list.lines());
    EXPECT_EQ(opened.observer(), &view);
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_EQ(opened.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(opened.record(i), list.record(i)) << i;
    EXPECT_EQ(opened.lines(), list.lines());
    EXPECT_EQ(opened.usedBytes(), list.usedBytes());
    // Four projects were read, so the next number is 5.
    EXPECT_EQ(opened.nextProjectNumber(), 5);
}

TEST_F(ProjectFile, EmptyListIsNotSaved) {
    ProjectList list;
    RecordingSink sink;
    EXPECT_EQ(saveProjectFile(dir_ / "none.pprj", list, sink), SaveResult::Failed);
    EXPECT_EQ(sink.texts(),
              std::vector<std::string>{"Marrowpine project list is empty!\nPlease create at least "
                                       "one project before using Save command!"});
    // An empty list is refused before any file is created.
    EXPECT_FALSE(fs::exists(dir_ / "none.pprj"));
}

TEST_F(ProjectFile, OverwritesAnExistingFileOnlyWhenTheUserAgrees) {
    const auto path = dir_ / "old.pprj";
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    ASSERT_TRUE(common::writeFileAtomically(path, old));
    const std::string question =
        "Marrowpine Project file is already exists.\nDo you want to overwrite the file?";

    ProjectList list = mixedList();
    RecordingSink no;
    // The sink answers the overwrite question with no.
    no.answers = {false};
    EXPECT_EQ(saveProjectFile(path, list, no), SaveResult::Declined);
    EXPECT_EQ(no.texts(), std::vector<std::string>{question});
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(list.record(0).endOffset, 0);  // not even laid out

    RecordingSink yes;
    yes.answers = {true};
    EXPECT_EQ(saveProjectFile(path, list, yes), SaveResult::Saved);
    EXPECT_EQ(bytesOf(path), expectedFile(list));
}

TEST_F(ProjectFile, FailedSaveLeavesTheOldFile) {
    const auto path = dir_ / "old.pprj";
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    ASSERT_TRUE(common::writeFileAtomically(path, old));
    ProjectList list = mixedList();
    ProjectRecord spoiled = makeRecord(5, {Family::FlashEeprom, Device::Spi}, 10, 0);
    // Announces one byte more than the data holds, so building this project's image fails after
    // the user has agreed to overwrite.
    spoiled.dataLength = 11;
    list.append(spoiled);
    RecordingSink sink;
    sink.answers = {true};
    EXPECT_EQ(saveProjectFile(path, list, sink), SaveResult::Failed);
    EXPECT_EQ(sink.texts().back(), "Failed to update flash!");
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(fs::directory_iterator(dir_)->path(), path);  // no temporary left behind

    RecordingSink unwritable;
    ProjectList good = mixedList();
    // The parent directory does not exist, so the file cannot be opened; the images are still
    // released afterwards.
    EXPECT_EQ(saveProjectFile(dir_ / "missing" / "x.pprj", good, unwritable), SaveResult::Failed);
    EXPECT_EQ(unwritable.texts(),
              std::vector<std::string>{"Failed to open Marrowpine project file"});
    for (const auto& r : good.records()) EXPECT_FALSE(r.hasImage());
}

TEST_F(ProjectFile, OpenRefusesHostileFiles) {
    ProjectList source = mixedList();
    RecordingSink ignored;
    // Lays the list out so the records carry their offsets, sizes and images before
    // projectFileBytes turns them into file bytes.
    ASSERT_TRUE(source.layOut(ignored));
    const std::vector<std::uint8_t> good = projectFileBytes(source);
    // Project 1 takes exactly its size in the file after the 20-byte file header, so this is where
    // project 2's header begins; the patches below add header field positions to it.
    const std::size_t second = 20 + source.record(0).size;  // where project 2 starts
    const auto withBe32 = [&](std::size_t at, std::uint32_t value) {
        auto bytes = good;
        common::putBe32(&bytes[at], value);
        return bytes;
    };
    std::vector<std::uint8_t> random(4096);
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed gives the same noise on every run.
    for (auto& b : random) b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    random[20] = 1;  // a version 1 header in use, full of noise
    random[20 + 15] = 1;

    const std::string format = "Invalid Marrowpine project file format!";
    const std::string header = "Failed to read Marrowpine project header!";
    const std::string invalid = "Invalid project Header format!";
    // listSize shows what became of the two-record list. 2 means the file was refused before the
    // list was touched: an empty file, or 275 bytes, one short of file header plus one project
    // header. 1 means project 1 was read and the failure came at project 2. 0 means the list was
    // emptied and the first header already failed.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t listSize;  // 2: the list from before opening, untouched
        std::vector<std::string> messages;
    } cases[] = {
        {"zero length", {}, 2, {format}},
        {"275 bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 275), 2, {format}},
        {"cut inside project 2",
         std::vector<std::uint8_t>(good.begin(), good.begin() + second + 500),
         1,
         {header}},
        {"size of all ones", withBe32(second + 31, 0xFFFFFFFF), 1, {invalid, header}},
        {"size beyond the file",
         std::vector<std::uint8_t>(good.begin(), good.begin() + second + 256),
         1,
         {header}},
        {"end below start", withBe32(second + 27, 0), 1, {invalid, header}},
        {"overlapping the first project", withBe32(second + 23, 0x100), 1, {invalid, header}},
        {"data outside the project", withBe32(second + 145, 0x7FFFFFFF), 1, {invalid, header}},
        {"target block outside", withBe32(second + 179, 0xFFFFFFF0), 1, {invalid, header}},
        {"erased second header",
         [&] {
             auto bytes = good;
             // An erased header reads as version 0xFF.
             std::fill(bytes.begin() + second, bytes.begin() + second + 256, 0xFF);
             return bytes;
         }(),
         1,
         {"Unsupported project header version (0xFF)!", header}},
        {"random bytes", random, 0, {invalid, header}},
    };
    for (const auto& c : cases) {
        ProjectList list;
        // Two records that differ from the file show whether the list was replaced or left alone.
        list.append(makeRecord(1, {Family::FlashEeprom, Device::Spi}, 10, 0));
        list.append(makeRecord(2, {Family::FlashEeprom, Device::Spi}, 10, 0));
        std::istringstream in(std::string(c.bytes.begin(), c.bytes.end()));
        RecordingSink sink;
        EXPECT_FALSE(readProjectFile(in, list, sink)) << c.name;
        EXPECT_EQ(sink.texts(), c.messages) << c.name;
        ASSERT_EQ(list.size(), c.listSize) << c.name;
        if (c.listSize == 1) {
            // The first project must come back as written, without the image buffer that layOut
            // built.
            ProjectRecord first = source.record(0);
            first.imageBuffer.clear();
            EXPECT_EQ(list.record(0), first) << c.name;
        }
    }
}

TEST_F(ProjectFile, OpenEndsAtAProjectNotInUse) {
    ProjectList source = mixedList();
    RecordingSink sink;
    ASSERT_TRUE(source.layOut(sink));
    auto bytes = projectFileBytes(source);
    // Byte 15 of the second project header is its in-use flag; clearing it ends the read after
    // project 1 with success and no message.
    bytes[20 + source.record(0).size + 15] = 0;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    ProjectList list;
    EXPECT_TRUE(readProjectFile(in, list, sink));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(list.size(), 1u);
}

// A missing file gives the same message as a file that cannot be created for saving.
TEST_F(ProjectFile, OpenOfAMissingFileSaysSo) {
    ProjectList list;
    RecordingSink sink;
    EXPECT_FALSE(openProjectFile(dir_ / "absent.pprj", list, sink));
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Failed to open Marrowpine project file"});
}

}  // namespace
}  // namespace tobrine::projects
