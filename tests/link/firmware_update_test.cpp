/*
 * Tests firmware update files and the firmware update itself. The tests cover the header's byte
 * layout, checks of a file against the device's board target and variant, and parsing of the Intel
 * HEX text that follows the header. They also run the worker's update against an in-process
 * virtual device. HexText writes HEX text independently of the reader, and writeKtv puts the built
 * header in front of it. FirmwareImage builds matching HEX text and the list of boot blocks the
 * device should record. FirmwareBench runs checkFirmwareFile and then the worker, logging restart
 * waits instead of sleeping.
 */
#include "link/firmware_update.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../common/line_end_styles.h"
#include "common/format.h"
#include "convert/microchip_hex_format.h"
#include "emu/loopback_transport.h"
#include "emu/virtual_device.h"
#include "link/worker.h"
#include "recording_sink.h"
#include "worker_fixtures.h"

namespace tobrine::link {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using convert::BootBlock;
using convert::bootBlockBytes;
using convert::BootBlockKind;
using BootMap = convert::CHexMicrochipFormat;
constexpr std::uint32_t kEepromBase = BootMap::kEepromStart;
constexpr std::uint32_t kConfigBase = BootMap::kConfigStart;
namespace fs = std::filesystem;

// Intel HEX text written here, independently of the reader under test.
class HexText {
  public:
    // Splits the bytes into records of at most 16 data bytes. Each record carries the low 16
    // address bits. A type 4 record carrying the upper 16 bits is written first whenever a
    // record's start address moves into another 64 KiB block. For example, data at 0x10000 first
    // writes ":020000040001F9".
    void data(std::uint32_t byteAddress, const Bytes& bytes) {
        for (std::size_t at = 0; at < bytes.size(); at += 16) {
            const std::uint32_t address = byteAddress + static_cast<std::uint32_t>(at);
            if ((address >> 16) != upper_) {
                upper_ = address >> 16;
                record(4, 0,
                       {static_cast<std::uint8_t>(upper_ >> 8), static_cast<std::uint8_t>(upper_)});
            }
            const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
            record(0, address & 0xFFFF, Bytes(bytes.begin() + at, bytes.begin() + at + n));
        }
    }
    // The checksum is the two's complement of the byte sum of count, both address bytes, type and
    // data. For ":0400000001020300F6" that sum is 04+01+02+03 = 0x0A, and −0x0A as a byte is 0xF6.
    void record(std::uint8_t type, std::uint32_t address, const Bytes& bytes) {
        std::uint8_t sum =
            static_cast<std::uint8_t>(bytes.size() + (address >> 8) + address + type);
        text += common::format(":%02X%04X%02X", static_cast<unsigned>(bytes.size()), address, type);
        for (std::uint8_t b : bytes) {
            text += common::format("%02X", b);
            sum = static_cast<std::uint8_t>(sum + b);
        }
        text += common::format("%02X\r\n", static_cast<std::uint8_t>(-sum));
    }
    // Appends the end record. The text member itself is left without it.
    std::string finish() { return text + ":00000001FF\r\n"; }

    std::string text;

  private:
    // Upper 16 bits of the last address written. Starting at 0 means data below 0x10000 needs no
    // type 4 record.
    std::uint32_t upper_ = 0;
};

// The file name includes the process id, and checkFirmwareFile later reports the file name as the
// job's title.
fs::path writeKtv(const std::string& name, const FirmwareHeader& header, const std::string& hex) {
    const fs::path path =
        fs::temp_directory_path() / ("tobrine-fw-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream out(path, std::ios::binary);
    const auto head = buildFirmwareHeader(header);
    out.write(reinterpret_cast<const char*>(head.data()), head.size());
    out << hex;
    return path;
}

// Every header built here carries build 321, so the tests can check that value after an update.
FirmwareHeader headerFor(std::uint8_t version, std::uint16_t target, std::uint8_t variant,
                         std::uint8_t infoLength = 16) {
    return {kFirmwareSignature, version, 321, infoLength, target, variant};
}

// One instruction at word address 0, then the end record.
constexpr char kOneProgramRow[] = ":0400000001020300F6\r\n:00000001FF\r\n";

// Building and parsing share one field table, so only fixed bytes can show a field that moved.
TEST(FirmwareFile, HeaderBytesOfEachField) {
    const std::array<std::uint8_t, kFirmwareHeaderSize> expected = {
        0x70, 0x91, 0x37, 0x01, 0x02, 0x03, 0x04, 0x10, 0x02, 0x01, 0x01, 0, 0, 0, 0, 0};
    // The build 0x04030201 appears as 01 02 03 04, lowest byte first, and the target 0x0102 as 02
    // 01.
    EXPECT_EQ(buildFirmwareHeader({kFirmwareSignature, 0x37, 0x04030201, 16, 0x0102, 1}), expected);

    auto bytes = expected;
    std::fill(bytes.begin() + 11, bytes.end(), 0xEE);  // not interpreted
    const FirmwareHeader h = parseFirmwareHeader(bytes);
    EXPECT_EQ(h.signature, kFirmwareSignature);
    EXPECT_EQ(h.version, 0x37);
    EXPECT_EQ(h.build, 0x04030201u);
    EXPECT_EQ(h.infoLength, 16);
    EXPECT_EQ(h.boardTargetId, 0x0102);
    EXPECT_EQ(h.boardVariant, 1);
}

TEST(FirmwareFile, HeaderChecksAgainstTheDevice) {
    DeviceInfo device;
    device.boardTargetId = 0x0102;
    device.boardVariant = 1;
    struct Case {
        const char* name;
        FirmwareHeader header;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"v3 matching", headerFor(0x37, 0x0102, 1), nullptr},
        {"v2 any target", headerFor(0x25, 0x9999, 7, 200), nullptr},
        {"bad signature",
         {0x9171, 0x37, 1, 16, 0x0102, 1},
         "Invalid Firmware File Format!\nPlease verify firmware filename"},
        {"info length 17", headerFor(0x30, 0x0102, 1, 17),
         "Invalid Firmware Info Length!\nPlease verify firmware filename"},
        {"other target", headerFor(0x37, 0x0103, 1),
         "Invalid Firmware File Target!\nPlease verify firmware filename"},
        {"other variant", headerFor(0x37, 0x0102, 0),
         "Invalid Firmware File Target!\nPlease verify firmware filename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeKtv("check.ktv", c.header, kOneProgramRow);
        tobrine::testing::RecordingSink sink;
        const auto job = checkFirmwareFile(path, device, sink);
        if (c.message == nullptr) {
            ASSERT_TRUE(job);
            EXPECT_EQ(job->version, c.header.version);
            EXPECT_EQ(job->build, 321u);
            // The job's title is the file name without its folder.
            EXPECT_EQ(job->title, "tobrine-fw-" + std::to_string(::getpid()) + "-check.ktv");
            EXPECT_TRUE(sink.messages.empty());
        } else {
            EXPECT_FALSE(job);
            EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message});
        }
        fs::remove(path);
    }
    tobrine::testing::RecordingSink sink;
    EXPECT_FALSE(checkFirmwareFile("/nonexistent/fw.ktv", device, sink));
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Failed to open firmware file"});
}

TEST(FirmwareFile, AFileWithoutProgramRowsIsRefused) {
    DeviceInfo device;
    device.boardTargetId = 0x0102;
    device.boardVariant = 1;
    HexText eepromOnly;
    // The data sits in the EEPROM range only, so the file has records but no program row.
    eepromOnly.data(kEepromBase * 2, Bytes(4, 0x11));
    for (const std::string& rows : {std::string(":00000001FF\r\n"), eepromOnly.finish()}) {
        SCOPED_TRACE(rows);
        const fs::path path = writeKtv("empty.ktv", headerFor(0x37, 0x0102, 1), rows);
        tobrine::testing::RecordingSink sink;
        EXPECT_FALSE(checkFirmwareFile(path, device, sink));
        EXPECT_EQ(sink.texts(),
                  std::vector<std::string>{
                      "Invalid Firmware File Format!\nThe file holds no program data"});
        fs::remove(path);
    }
}

// A corrupt record is refused by the header check and again by the worker, before command 1:
// the device sees no frame and no block.
TEST(FirmwareFile, CorruptTextIsRefusedNamingItsLine) {
    const std::string ext = ":020000040000FA\r\n";
    const std::string end = ":00000001FF\r\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"bad checksum", ext + ":0400000001020700F6\r\n" + end,
         "line 2: the checksum is F6, the record's bytes need F2"},
        {"non-hex digit", ext + ":04000000010G0300F6\r\n" + end,
         "line 2: 'G' at column 13 is not a hex digit"},
        {"short record", ext + ":0400000001020300\r\n" + end,
         "line 2: the byte count 04 does not match the record's 3 data bytes"},
        {"cut before its fields", ":0400\r\n" + end, "line 1: the record is cut short"},
        {"unknown type", ":0400000201020300F4\r\n" + end,
         "line 1: record type 02 is not one the loader takes"},
        {"no colon", "0400000001020300F6\r\n" + end, "line 1: the line does not start with ':'"},
        {"missing end record", ext + std::string(kOneProgramRow).substr(0, 21),
         "line 2: no end record (:00000001FF) follows the last record"},
        {"empty text", "", "line 1: no end record (:00000001FF) follows the last record"},
        {"trailing garbage", std::string(kOneProgramRow) + "\r\nGARBAGE\x1b[2J\r\n",
         "line 4: text after the end record of line 2"},
        {"control byte in a record", ":04000000\x1b" + std::string("1020300F6\r\n") + end,
         "line 1: '\\x1B' at column 10 is not a hex digit"},
        {"line too long", ":" + std::string(98, '0') + "\r\n" + end,
         "line 1: the line is longer than 98 characters"},
    };
    DeviceInfo device;
    device.boardTargetId = 0x0102;
    device.boardVariant = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeKtv("corrupt.ktv", headerFor(0x37, 0x0102, 1), c.text);
        tobrine::testing::RecordingSink sink;
        EXPECT_FALSE(checkFirmwareFile(path, device, sink));
        EXPECT_EQ(sink.texts(),
                  std::vector<std::string>{std::string("Invalid firmware file: ") + c.message});

        // The same file is then handed straight to the worker. It must fail with
        // kFirmwareBadRecordType before sending any new frame or boot block.
        emu::DeviceOptions o;
        o.boardTargetId = 0x0102;
        o.boardVariant = 1;
        testing::UsbDeviceBench b(o);
        const std::size_t framesBefore = b.device.frames().size();  // Get device information
        // The job's fields are the path, title, version 0x37, build 321 and variant 1.
        ASSERT_TRUE(b.worker->startFirmwareUpdate({path, "corrupt.ktv", 0x37, 321, 1}));
        ASSERT_TRUE(b.worker->waitUntilIdle(60s));
        const auto outcome = testing::drain(b.events);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.outcome.code, result::kFirmwareBadRecordType);
        EXPECT_EQ(b.device.frames().size(), framesBefore);
        EXPECT_EQ(b.device.bootBlockSends(), 0u);
        fs::remove(path);
    }
}

TEST(FirmwareFile, UpdateQuestion) {
    DeviceInfo device;
    device.firmwareVersion = 0x36;
    device.build = 42;
    // The version byte prints as its high and low nibble, so 0x36 reads 3.6. The build is
    // right-aligned in four places.
    EXPECT_EQ(
        firmwareUpdateQuestion(device),
        "Current firmware version is 3.6 (Build   42)!\n\nDo you want to update firmware now?");
    // 0xFF reads 15.15 and adds a warning about the DIP switch setting before the question.
    device.firmwareVersion = 0xFF;
    EXPECT_EQ(firmwareUpdateQuestion(device),
              "Current firmware version is 15.15 (Build   42)!\nWARNING: Invalid firmware "
              "version!\n\t   Please verify DIP Switch setting.\n\nDo you want to update firmware "
              "now?");
}

struct SleepLog {
    std::vector<std::chrono::milliseconds> sleeps;
};

// The USB worker whose restart waits are logged instead of slept.
class FirmwareBench : public SleepLog, public testing::UsbDeviceBench {
  public:
    explicit FirmwareBench(emu::DeviceOptions options)
        : UsbDeviceBench(std::move(options), loggingSleeps(sleeps)) {}

    testing::Outcome run(const fs::path& file) {
        // info and sink are the bench's device information and message sink. A failed check is
        // reported, but the job is still dereferenced.
        const auto job = checkFirmwareFile(file, info, sink);
        EXPECT_TRUE(job);
        return run(*job);
    }
    testing::Outcome run(const FirmwareJob& job) {
        EXPECT_TRUE(worker->startFirmwareUpdate(job));
        EXPECT_TRUE(worker->waitUntilIdle(60s));
        return testing::drain(events);
    }

  private:
    static WorkerSettings loggingSleeps(std::vector<std::chrono::milliseconds>& log) {
        WorkerSettings settings;
        settings.sleep = [&log](std::chrono::milliseconds ms) { log.push_back(ms); };
        return settings;
    }
};

// A firmware image: program rows 0 and 2, EEPROM row 1, configuration words 0, 2 and 7.
struct FirmwareImage {
    HexText hex;
    std::vector<BootBlock> expected;

    // The HEX byte address is twice the word address, and each instruction takes 4 bytes in the
    // file. So row n of r instructions starts at word 2·n·r and at byte 4·n·r.
    explicit FirmwareImage(std::uint8_t variant) {
        const unsigned r = BootMap::rowInstructionsForBoardVariant(variant);
        for (unsigned row : {0u, 2u}) {
            const Bytes bytes = testing::pattern(4 * r, static_cast<std::uint8_t>(row + 1));
            hex.data(row * 2 * r * 2, bytes);
            expected.push_back({BootBlockKind::ProgramRow, row * 2 * r, bytes, false});
        }
        const Bytes eeprom = testing::pattern(64, 0x40);
        hex.data((kEepromBase + 32) * 2, eeprom);
        Bytes eepromSent;
        // Only the first two of every four EEPROM bytes in the file are expected on the wire. So
        // 64 file bytes become 32 sent bytes.
        for (std::size_t i = 0; i < eeprom.size(); i += 4)
            eepromSent.insert(eepromSent.end(), {eeprom[i], eeprom[i + 1]});
        expected.push_back({BootBlockKind::EepromRow, kEepromBase + 32, eepromSent, false});
        for (unsigned word = 0; word < BootMap::bootConfigWordsForBoardVariant(variant); ++word) {
            // Only words 0 and 2 are in the file. Each other word is expected as 0xFF 0xFF with
            // its last flag set.
            const bool filled = word == 0 || word == 2;
            const Bytes group = {static_cast<std::uint8_t>(0xC0 + word), 0x12, 0x00, 0x00};
            if (filled) hex.data((kConfigBase + 2 * word) * 2, group);
            expected.push_back({BootBlockKind::ConfigWord, kConfigBase + 2 * word,
                                filled ? Bytes{group[0], group[1]} : Bytes{0xFF, 0xFF}, !filled});
        }
        // The 8th word is in the file either way; variant 0 must not send it.
        hex.data((kConfigBase + 14) * 2, {0xC7, 0x34, 0, 0});
        // For a nonzero variant, the last expected config word becomes the one at offset 14 with
        // the bytes from the file.
        if (variant != 0)
            expected.back() = {BootBlockKind::ConfigWord, kConfigBase + 14, {0xC7, 0x34}, false};
    }
};

// The test's HEX text (CR LF throughout) with another style's line ends.
std::string restyled(std::string crlfText, const tobrine::lineends::LineEndStyle& style) {
    // All CRs are dropped first, so withLineEnds receives bare LF lines whatever the style.
    std::erase(crlfText, '\r');
    return tobrine::lineends::withLineEnds(crlfText, style);
}

TEST(FirmwareUpdate, TheBootLoaderReceivesTheHexContentsByVariantWhateverEndsTheLines) {
    for (std::uint8_t variant : {0, 1})
        for (const auto& style : tobrine::lineends::kLineEndStyles) {
            SCOPED_TRACE(std::to_string(variant) + ", " + style.name);
            emu::DeviceOptions o;
            o.boardVariant = variant;
            o.boardTargetId = 0x0102;
            // The first boot block is answered, and the next two sends get no reply. Their retries
            // are what the five logged 1000 ms waits below count.
            o.faults.push_back(*emu::parseFault("boot-silence:skip=1,count=2"));  // resent, then ok
            FirmwareBench b(o);
            FirmwareImage image(variant);
            const fs::path file = writeKtv("fw.ktv", headerFor(0x41, 0x0102, variant),
                                           restyled(image.hex.finish(), style));
            const testing::Outcome out = b.run(file);
            EXPECT_TRUE(out.done) << out.lastStatus();
            // statuses[1] is the first status after the one that starts the update.
            EXPECT_EQ(out.statuses[1],
                      "Updating firmware " + file.filename().string() + "... Please wait");
            EXPECT_EQ(b.device.bootBlocks(), image.expected);
            EXPECT_TRUE(b.device.bootEnded());
            EXPECT_EQ(b.device.firmwareVersion(), 0x41);
            EXPECT_EQ(b.device.build(), 321u);
            EXPECT_EQ(b.sleeps, std::vector<std::chrono::milliseconds>(5, 1000ms));
            EXPECT_EQ(out.progress.back(), 100);
            // The byte count of the transfer runs up to the records' total.
            std::uint64_t recordBytes = 0;
            // The expected transfer total is the byte count of every boot block's encoded form,
            // summed over the image.
            for (const auto& block : image.expected) recordBytes += bootBlockBytes(block).size();
            ASSERT_FALSE(out.transfers.empty());
            EXPECT_EQ(out.transfers.back().phase, TransferPhase::Firmware);
            EXPECT_EQ(out.transfers.back().total, recordBytes);
            EXPECT_EQ(out.transfers.back().done, recordBytes);
            fs::remove(file);
        }
}

TEST(FirmwareFile, HexLinesHoldUpTo98CharactersWithoutTheLineEnd) {
    // 0x2A = 42 data bytes make 84 digits, so the line has 9 + 84 + 2 = 95 characters. 0x2C = 44
    // bytes make 88 digits and 99 characters, one past the limit.
    const std::string longest = ":2A010000" + std::string(84, '1') + "0B\n";  // 95
    const std::string tooLong = ":2C010000" + std::string(88, '1') + "E7\n";  // 99
    for (const auto& style : tobrine::lineends::kLineEndStyles) {
        SCOPED_TRACE(style.name);
        std::vector<std::vector<std::uint8_t>> records;
        const std::string accepted = tobrine::lineends::withLineEnds(longest, style);
        EXPECT_EQ(microchipBootRecords(Bytes(accepted.begin(), accepted.end()), 0, records),
                  result::kSuccess);
        const std::string refused = tobrine::lineends::withLineEnds(tooLong, style);
        EXPECT_EQ(microchipBootRecords(Bytes(refused.begin(), refused.end()), 0, records),
                  result::kFirmwareBadRecordType);
    }
}

// A line that starts with ';' ends the firmware text: a trailer after it is not parsed, while a
// stray line of anything else is still refused.
TEST(FirmwareFile, ASemicolonLineEndsTheFirmwareText) {
    const std::string rows = ":0400000001020300F6\n:00000001FF\n";
    const std::string trailer = "; built 2026-12-13\n; not a record: 'x'\n";
    for (const auto& style : tobrine::lineends::kLineEndStyles) {
        SCOPED_TRACE(style.name);
        std::vector<std::vector<std::uint8_t>> plain, trailed;
        const std::string a = tobrine::lineends::withLineEnds(rows, style);
        const std::string b = tobrine::lineends::withLineEnds(rows + trailer, style);
        ASSERT_EQ(microchipBootRecords(Bytes(a.begin(), a.end()), 0, plain), result::kSuccess);
        ASSERT_EQ(microchipBootRecords(Bytes(b.begin(), b.end()), 0, trailed), result::kSuccess);
        EXPECT_EQ(trailed, plain);
        // Records behind the ';' line are not part of the firmware.
        const std::string c =
            tobrine::lineends::withLineEnds(";\n:0400000001020300F6\n:00000001FF\n", style);
        // With the ';' line first, firmwareText returns nothing, so the records after it are
        // ignored.
        EXPECT_TRUE(firmwareText(Bytes(c.begin(), c.end())).empty());
    }
    std::vector<std::vector<std::uint8_t>> records;
    // A line of anything other than a record or a ';' line after the end record is still refused.
    const std::string stray = rows + "x\n";
    EXPECT_EQ(microchipBootRecords(Bytes(stray.begin(), stray.end()), 0, records),
              result::kFirmwareBadRecordType);
}

TEST(FirmwareUpdate, TransferFailures) {
    struct Case {
        const char* name;
        const char* fault;
        std::string hexTail;
        std::string status;
        unsigned sends;
        bool enteredBootLoader;
    } cases[] = {
        {"nak fails at once", "nak", "", "Failed to update firmware (Error=0x10080007)", 1, true},
        {"silence sends five times", "boot-silence:count=0", "",
         "Failed to update firmware (Error=0x10080007)", 5, true},
        {"start answered with a bad status", "status:cmd=1", "",
         "Failed to update firmware (Error=0x1001000D)", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emu::DeviceOptions o;
        o.faults.push_back(*emu::parseFault(c.fault));
        FirmwareBench b(o);
        FirmwareImage image(0);
        const fs::path file = writeKtv("bad.ktv", headerFor(0x37, o.boardTargetId, 0),
                                       c.hexTail + image.hex.finish());
        const testing::Outcome out = b.run(file);
        EXPECT_FALSE(out.done);
        EXPECT_EQ(out.lastStatus(), c.status);
        EXPECT_EQ(b.device.bootBlockSends(), c.sends);
        EXPECT_EQ(b.device.inBootLoader(), c.enteredBootLoader);
        // No restart wait happens on any failure path.
        EXPECT_TRUE(b.sleeps.empty());
        fs::remove(file);
    }
}

// The worker starts each firmware update from its first step, whatever step the last one failed
// in.
TEST(FirmwareUpdate, AFailedUpdateCanBeRepeated) {
    emu::DeviceOptions o;
    // The fault applies to the first block only, so the second run meets a device that answers
    // normally.
    o.faults.push_back(*emu::parseFault("nak"));  // the first block only
    FirmwareBench b(o);
    FirmwareImage image(0);
    const fs::path file =
        writeKtv("again.ktv", headerFor(0x41, o.boardTargetId, 0), image.hex.finish());
    ASSERT_FALSE(b.run(file).done);
    const testing::Outcome again = b.run(file);
    EXPECT_TRUE(again.done) << again.lastStatus();
    ASSERT_GE(again.statuses.size(), 2u);
    // A repeated run reports the same start status as a first one and delivers the full block
    // list.
    EXPECT_EQ(again.statuses[1],
              "Updating firmware " + file.filename().string() + "... Please wait");
    EXPECT_EQ(b.device.bootBlocks(), image.expected);
    EXPECT_EQ(b.device.firmwareVersion(), 0x41);
    fs::remove(file);
}

TEST(FirmwareUpdate, AFileWithoutProgramRowsStopsBeforeTheBootLoader) {
    emu::DeviceOptions o;
    FirmwareBench b(o);
    const fs::path file =
        writeKtv("header-only.ktv", headerFor(0x41, o.boardTargetId, 0), ":00000001FF\r\n");
    // Past the file check (as a caller that skips it would be): the worker refuses it itself.
    const testing::Outcome out = b.run(FirmwareJob{file, "header-only.ktv", 0x41, 321});
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.lastStatus(), "Failed to update firmware (Error=0x10080013)");
    // The device never enters the boot loader and keeps its old version.
    EXPECT_FALSE(b.device.inBootLoader());
    EXPECT_NE(b.device.firmwareVersion(), 0x41);
    fs::remove(file);
}

}  // namespace
}  // namespace tobrine::link
