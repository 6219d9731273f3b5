/*
 * Checks DeviceLink against two transports. ScriptedTransport records each request and replays
 * canned reply bytes; its waits never block and only add their time-out to a counter. Bench
 * connects the link to a VirtualDevice in process through a LoopbackTransport, whose virtual clock
 * lets the tests check time-outs to the millisecond. The tests cover request bytes, the result
 * codes of each command, device-information encoding and flash geometry, reply time-outs, NOR
 * program and erase behaviour, and boot-block encoding with its resends.
 */
#include "link/device_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>

#include "convert/microchip_hex_format.h"
#include "emu/loopback_transport.h"
#include "emu/virtual_device.h"

namespace tobrine::link {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using convert::BootBlock;
using convert::bootBlockBytes;
using convert::BootBlockKind;
constexpr std::uint32_t kConfigBase = convert::CHexMicrochipFormat::kConfigStart;

// Records every write and serves scripted answer bytes; a wait that can't be met counts its
// full time-out.
class ScriptedTransport final : public Transport {
  public:
    // Each write releases the next scripted answer into the input, so a reply is only readable
    // after the request it answers.
    bool write(std::span<const std::uint8_t> bytes) override {
        writes.emplace_back(bytes.begin(), bytes.end());
        if (!answers.empty()) {
            in.insert(in.end(), answers.front().begin(), answers.front().end());
            answers.pop_front();
        }
        return writeOk;
    }
    std::size_t queued() override { return in.size(); }
    std::size_t readAvailable(std::span<std::uint8_t> buffer) override {
        const std::size_t n = std::min(buffer.size(), in.size());
        std::copy_n(in.begin(), n, buffer.begin());
        in.erase(in.begin(), in.begin() + static_cast<long>(n));
        return n;
    }
    // Nothing arrives while waiting, so an unmet wait fails at once but still counts its whole
    // time-out in waited.
    bool waitForInput(std::size_t count, std::chrono::milliseconds timeout) override {
        if (in.size() >= count) return true;
        waited += timeout;
        return false;
    }
    // Drops pending input, such as the rest of a reply the link gave up on.
    void purge() override { in.clear(); }

    std::vector<Bytes> writes;
    std::deque<Bytes> answers;
    std::deque<std::uint8_t> in;
    std::chrono::milliseconds waited{0};
    bool writeOk = true;
};

Bytes header(std::uint8_t cmd, std::uint32_t addr, std::uint32_t len, std::uint8_t status) {
    Bytes b;
    buildFrame(b, cmd, addr, len, status);
    return b;
}

TEST(DeviceLink, RequestFramesAreByteExact) {
    ScriptedTransport t;
    DeviceLink link(t);
    const Bytes ok1 = header(1, 0, 0, 1);
    // Eight answers are queued but only six requests follow; the spare ones are never read.
    for (int i = 0; i < 8; ++i) t.answers.push_back(ok1);  // status is all the host checks

    std::uint8_t two[2];
    const std::uint8_t data[3] = {0xAA, 0xBB, 0xCC};
    link.startFirmwareUpdate();
    // startFirmwareUpdate has already taken the first answer, so the front one is the read's
    // reply. The resize makes it 18 bytes: a 16-byte header and the 2 bytes read.
    t.answers.front().resize(16 + 2, 0);  // the read reply carries its data
    link.read(0x123456, two);
    link.program(0x10000, data);
    link.eraseSector(0x30000);
    link.eraseAll();
    link.setFirmwareVersion(0x37, 0x01020304);

    // The layout follows buildFrame: byte 0 is the command, bytes 3 to 6 the address and bytes 7
    // to 10 the length, both little-endian, and byte 11 the status; payload bytes follow the 16.
    // The read at 0x123456 gives 56 34 12 00. The version call sends 16 payload bytes: 0x37, then
    // build 0x01020304 as 04 03 02 01.
    const std::vector<Bytes> expected = {
        {1, 1, 0x89, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, 1, 0x89, 0x56, 0x34, 0x12, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0},
        {3, 1, 0x89, 0, 0, 1, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0xAA, 0xBB, 0xCC},
        {4, 1, 0x89, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {5, 1, 0x89, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {7,    1, 0x89, 0, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0,
         0x37, 4, 3,    2, 1, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0},
    };
    EXPECT_EQ(t.writes, expected);
}

TEST(DeviceLink, EachCommandHasItsOwnWriteFailedNoReplyAndBadStatusCodes) {
    struct Case {
        Command command;
        result::Code writeFailed, noReply, badStatus;
    } cases[] = {
        {Command::StartFirmwareUpdate, 0x1001000A, 0x1001000C, 0x1001000D},
        {Command::Read, 0x10010019, 0x1001001B, 0x1001001C},
        {Command::Program, 0x1001001D, 0x1001001F, 0x10010020},
        {Command::EraseSector, 0x10010015, 0x10010017, 0x10010018},
        {Command::EraseAll, 0x1001000E, 0x10010010, 0x10010011},
        {Command::GetDeviceInfo, 0x10010012, 0x10010013, 0x10010014},
        {Command::SetFirmwareVersion, 0x10010029, 0x1001002A, 0x1001002B},
    };
    const auto run = [](DeviceLink& link, Command c) {
        std::uint8_t buf[4] = {};
        DeviceInfo info;
        switch (c) {
            case Command::StartFirmwareUpdate:
                return link.startFirmwareUpdate();
            case Command::Read:
                return link.read(0, buf);
            case Command::Program:
                return link.program(0, buf);
            case Command::EraseSector:
                return link.eraseSector(0);
            case Command::EraseAll:
                return link.eraseAll();
            case Command::GetDeviceInfo:
                return link.getDeviceInfo(info);
            case Command::SetFirmwareVersion:
                return link.setFirmwareVersion(1, 2);
        }
        return result::kSuccess;
    };
    for (const Case& c : cases) {
        const auto code = static_cast<std::uint8_t>(c.command);
        SCOPED_TRACE(int(code));
        // The size of a full reply: a 16-byte header, plus the 4 bytes read for Read, or 47
        // information bytes for GetDeviceInfo (63 in all).
        const std::size_t replySize = c.command == Command::Read            ? 16 + 4
                                      : c.command == Command::GetDeviceInfo ? 63
                                                                            : 16;
        {
            ScriptedTransport t;
            // A refused write must give that command's write-failed code.
            t.writeOk = false;
            DeviceLink link(t);
            EXPECT_EQ(run(link, c.command), c.writeFailed);
        }
        {
            // A reply one byte short never completes: the read gives up (the erase commands
            // already stop at their poll for a whole header).
            ScriptedTransport t;
            Bytes shortReply = header(code, 0, 0, 1);
            shortReply.resize(replySize - 1);
            t.answers.push_back(shortReply);
            DeviceLink link(t);
            const bool erase = c.command == Command::EraseSector || c.command == Command::EraseAll;
            EXPECT_EQ(run(link, c.command), erase ? commandRow(c.command).timedOut : c.noReply);
        }
        {
            ScriptedTransport t;
            // Status 2 instead of 1 gives a complete but failed reply, so the command's bad-status
            // code is expected.
            Bytes bad = header(code, 0, 0, 2);
            bad.resize(replySize, 0);
            t.answers.push_back(bad);
            DeviceLink link(t);
            EXPECT_EQ(run(link, c.command), c.badStatus);
        }
    }
}

// The virtual device in process, on a virtual clock.
struct Bench {
    // The members are built in declaration order, and that order is needed: the transport refers
    // to the device, and the link refers to the transport.
    explicit Bench(emu::DeviceOptions options = {}) : device(options), transport(device) {}
    emu::VirtualDevice device;
    emu::LoopbackTransport transport;
    DeviceLink link{transport};
};

emu::DeviceOptions withFault(const char* spec) {
    emu::DeviceOptions o;
    o.faults.push_back(*emu::parseFault(spec));
    return o;
}

TEST(DeviceLink, DeviceInformationGivesGeometryAndRefusesForeignFlashes) {
    struct Case {
        std::array<std::uint8_t, 3> id;
        result::Code code;
        std::uint32_t sizeMinusOne, mask;
        std::size_t sectors;
    } cases[] = {
        {{0x20, 0x20, 0x16}, result::kSuccess, 0x3FFFFF, 0xFFFF, 64},
        {{0x20, 0x20, 0x17}, result::kSuccess, 0x7FFFFF, 0xFFFF, 128},
        {{0x20, 0x20, 0x18}, result::kSuccess, 0xFFFFFF, 0x3FFFF, 64},
        {{0xC2, 0x20, 0x17}, 0x10010008, 0, 0, 0},
        {{0x20, 0x20, 0x19}, 0x10010009, 0, 0, 0},
    };
    for (const Case& c : cases) {
        emu::DeviceOptions o;
        o.flashId = c.id;
        o.firmwareVersion = 0x36;
        o.build = 4711;
        o.boardTargetId = 0xBEEF;
        o.boardVariant = 1;
        Bench b(o);
        DeviceInfo info;
        EXPECT_EQ(b.link.getDeviceInfo(info), c.code);
        EXPECT_TRUE(info.valid);  // filled even when the flash is refused
        EXPECT_EQ(info.firmwareVersion, 0x36);
        EXPECT_EQ(info.build, 4711u);
        EXPECT_EQ(info.boardTargetId, 0xBEEF);
        EXPECT_EQ(info.boardVariant, 1);
        EXPECT_EQ(info.flashSizeMinusOne, c.sizeMinusOne);
        EXPECT_EQ(info.sectorMask, c.mask);
        ASSERT_EQ(b.link.sectors().size(), c.sectors);
        if (c.sectors > 0) {
            EXPECT_EQ(b.link.sectors().back().last, c.sizeMinusOne);
            // Sectors are aligned, so the second one starts at mask + 1: 0x10000 for 64 KiB
            // sectors.
            EXPECT_EQ(b.link.sectors()[1].first, c.mask + 1);
        }
    }
}

// The encoder and the decoder share one field table, so only fixed bytes can show a field that
// moved.
TEST(DeviceInformation, BytesOfEachField) {
    DeviceInfo info;
    info.firmwareVersion = 0x36;
    info.build = 0x04030201;
    info.secondVersion = 0x55;
    info.flashSizeMinusOne = 0x7FFFFF;
    info.flashId = {0x20, 0x20, 0x17};
    info.words = {0x0B0A0908, 0x0F0E0D0C, 0x13121110, 0x17161514, 0x1B1A1918};
    info.boardTargetId = 0xBEEF;
    info.boardVariant = 1;
    // Byte 0 is the firmware version and bytes 1 to 4 the build, little-endian. Byte 16 is the
    // second version and bytes 17 to 20 the size minus one. Bytes 21 to 23 hold the flash id and
    // 24 to 43 the five words. Bytes 44 and 45 hold the board id and byte 46 the variant; bytes 5
    // to 15 stay zero.
    const std::array<std::uint8_t, kDeviceInfoBytes> expected = {
        0x36, 0x01, 0x02, 0x03, 0x04, 0,    0,    0,    0,    0,    0,    0,
        0,    0,    0,    0,    0x55, 0xFF, 0xFF, 0x7F, 0x00, 0x20, 0x20, 0x17,
        0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13,
        0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0xEF, 0xBE, 0x01};
    EXPECT_EQ(encodeDeviceInfo(info), expected);

    // The flash size comes from the capacity code, whatever bytes 17 to 20 say; the unnamed
    // bytes are not read.
    auto bytes = expected;
    std::fill(bytes.begin() + 5, bytes.begin() + 16, 0xEE);
    std::fill(bytes.begin() + 17, bytes.begin() + 21, 0x00);
    // Switching the capacity byte to 0x18 must yield 16 MiB and a 256 KiB sector mask, although
    // the size bytes were zeroed.
    bytes[23] = 0x18;
    DeviceInfo decoded;
    ASSERT_EQ(decodeDeviceInfo(bytes, decoded), result::kSuccess);
    EXPECT_EQ(decoded.firmwareVersion, 0x36);
    EXPECT_EQ(decoded.build, 0x04030201u);
    EXPECT_EQ(decoded.secondVersion, 0x55);
    EXPECT_EQ(decoded.flashSizeMinusOne, 0xFFFFFFu);
    EXPECT_EQ(decoded.sectorMask, 0x3FFFFu);
    EXPECT_EQ(decoded.flashId, (std::array<std::uint8_t, 3>{0x20, 0x20, 0x18}));
    EXPECT_EQ(decoded.words, info.words);
    EXPECT_EQ(decoded.boardTargetId, 0xBEEF);
    EXPECT_EQ(decoded.boardVariant, 1);
}

TEST(DeviceLink, SectorEraseWaitsFiveSecondsForItsReply) {
    {
        // The reply would come at 5 + 5045 = 5050 ms, past the 5000 ms limit.
        Bench b(withFault("late:cmd=4,value=5045"));  // 5 ms erase + 5045 ms = 101 polls
        EXPECT_EQ(b.link.eraseSector(0x10000), result::kEraseSectorTimeout);
        EXPECT_EQ(b.transport.now(), 5000ms);
        EXPECT_EQ(b.transport.queued(), 0u);  // the late reply was not read
    }
    {
        Bench b(withFault("late:cmd=4,value=4990"));
        // 5 ms erase plus 4990 ms gives a reply at 4995 ms, inside the limit.
        EXPECT_EQ(b.link.eraseSector(0x10000), result::kSuccess);
        EXPECT_EQ(b.transport.now(), 4995ms);  // taken as soon as it came
    }
    {
        Bench b(withFault("late:cmd=5,value=149000"));
        // Erasing everything has a 150000 ms limit: a delay of 149000 ms is met, and a delay of
        // exactly 150000 ms is not.
        EXPECT_EQ(b.link.eraseAll(), result::kSuccess);
        Bench c(withFault("late:cmd=5,value=150000"));
        EXPECT_EQ(c.link.eraseAll(), result::kEraseAllTimeout);
        EXPECT_EQ(c.transport.now(), 150000ms);
    }
}

TEST(DeviceLink, ShortReadReplyFailsAfterOneSecondOfSilence) {
    // The read reply for command 2 comes back short, so it never completes.
    Bench b(withFault("short:cmd=2,value=1"));
    std::vector<std::uint8_t> data(1024);
    EXPECT_EQ(b.link.read(0, data), result::kReadNoReply);
    // The link waits 1000 ms of silence for the missing bytes before it gives up.
    EXPECT_EQ(b.transport.now(), 1000ms);
    EXPECT_EQ(b.link.read(0, data), result::kSuccess);  // the next exchange starts clean
}

TEST(DeviceLink, ProgramThenReadFollowsNorRules) {
    Bench b;
    const std::uint8_t first[4] = {0xF0, 0x0F, 0xFF, 0x00};
    const std::uint8_t second[4] = {0x3C, 0xFF, 0x0F, 0xFF};
    // The four bytes from 0x1FFFE run up to 0x20001, so they cross the boundary between the first
    // two 64 KiB sectors.
    ASSERT_EQ(b.link.program(0x1FFFE, first), result::kSuccess);
    ASSERT_EQ(b.link.program(0x1FFFE, second), result::kSuccess);  // no erase in between
    std::uint8_t back[4];
    ASSERT_EQ(b.link.read(0x1FFFE, back), result::kSuccess);
    // Programming can only clear bits, so each byte becomes the AND of both writes: F0 & 3C = 30,
    // 0F & FF = 0F, FF & 0F = 0F and 00 & FF = 00.
    EXPECT_EQ(Bytes(back, back + 4), (Bytes{0x30, 0x0F, 0x0F, 0x00}));
    ASSERT_EQ(b.link.eraseSector(0x10000), result::kSuccess);  // clears 0x1FFFE..0x1FFFF only
    ASSERT_EQ(b.link.read(0x1FFFE, back), result::kSuccess);
    // Only the two bytes in the sector at 0x10000 return to 0xFF; the two past 0x20000 keep their
    // values.
    EXPECT_EQ(Bytes(back, back + 4), (Bytes{0xFF, 0xFF, 0x0F, 0x00}));
}

TEST(DeviceLink, BootBlockWireBytes) {
    BootBlock row{BootBlockKind::ProgramRow, 0x000440, Bytes(128, 0x11), false};
    // A program row is sent as 0x03, its address in three little-endian bytes, then the data.
    Bytes expectedRow = {0x03, 0x40, 0x04, 0x00};
    expectedRow.insert(expectedRow.end(), 128, 0x11);
    EXPECT_EQ(bootBlockBytes(row), expectedRow);
    BootBlock eeprom{BootBlockKind::EepromRow, 0x7FF020, Bytes(32, 0x22), false};
    const Bytes eepromBytes = bootBlockBytes(eeprom);
    ASSERT_EQ(eepromBytes.size(), 4u + 32u);
    // An EEPROM row uses 0x05 and the same three-byte address; 0x7FF020 becomes 20 F0 7F.
    EXPECT_EQ(Bytes(eepromBytes.begin(), eepromBytes.begin() + 4), (Bytes{0x05, 0x20, 0xF0, 0x7F}));
    // An unflagged configuration word is 0x07, a single address byte (0x00 for kConfigBase), then
    // its two bytes.
    EXPECT_EQ(bootBlockBytes({BootBlockKind::ConfigWord, kConfigBase, {0xCF, 0x00}, false}),
              (Bytes{0x07, 0x00, 0xCF, 0x00}));
    // A flagged word is sent as 0x01 and its two bytes, with no address.
    EXPECT_EQ(bootBlockBytes({BootBlockKind::ConfigWord, kConfigBase + 2, {0xFF, 0xFF}, true}),
              (Bytes{0x01, 0xFF, 0xFF}));
}

TEST(DeviceLink, BootBlockAcknowledgeNakAndResend) {
    const BootBlock row{BootBlockKind::ProgramRow, 0, Bytes(128, 0x5A), false};
    struct Case {
        const char* fault;
        result::Code code;
        unsigned sends;
    } cases[] = {
        {"boot-silence:count=0", result::kBootBlockNotAcknowledged, 5},
        {"boot-silence:count=4", result::kSuccess, 5},
        {"nak", result::kBootBlockNotAcknowledged, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Bench b(withFault(c.fault));
        ASSERT_EQ(b.link.startFirmwareUpdate(), result::kSuccess);
        EXPECT_EQ(b.link.sendBootBlock(row), c.code);
        EXPECT_EQ(b.device.bootBlockSends(), c.sends);
    }
}

}  // namespace
}  // namespace tobrine::link
