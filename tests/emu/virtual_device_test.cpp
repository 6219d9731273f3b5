/*
 * Exercises the emulator on its own and through a link::DeviceLink over a LoopbackTransport, the
 * way a host would drive it. The first tests cover fault specs, the command line and the
 * state-file check. The rest drive the VirtualDevice with real request frames and then inspect
 * what it recorded: boot blocks, boot-loader state, flash contents and replies.
 */
#include "emu/virtual_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "convert/microchip_hex_format.h"
#include "emu/command_line.h"
#include "emu/loopback_transport.h"
#include "link/device_link.h"

namespace tobrine::emu {
namespace {

using Bytes = std::vector<std::uint8_t>;
using BootMap = convert::CHexMicrochipFormat;

TEST(Fault, ParsesSpecsAndRejectsBadOnes) {
    // A spec is a fault kind, a colon, then comma-separated key=value pairs; values may be decimal
    // or 0x-prefixed hex (0x10 gives 16 below).
    auto f = parseFault("late:cmd=4,value=5050,skip=2,count=0");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, Fault::Kind::LateReply);
    EXPECT_EQ(f->command, 4);
    EXPECT_EQ(f->value, 5050u);
    EXPECT_EQ(f->skip, 2u);
    EXPECT_EQ(f->count, 0u);
    EXPECT_EQ(parseFault("disconnect:value=0x10")->value, 16u);
    // Refused here: an unknown kind, a key without a value, a non-numeric value, an unknown key
    // and an empty spec; each refusal must also fill the error text.
    for (const char* bad : {"slow", "late:cmd", "late:cmd=x", "late:when=3", ""}) {
        std::string error;
        EXPECT_FALSE(parseFault(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Fault, SkipAndCountSelectTheEventsHit) {
    // Each hits() call is one event: skip=1 lets the first event pass, count=2 hits the next two,
    // and the fourth passes again because the count is spent.
    Fault f = *parseFault("no-reply:skip=1,count=2");
    EXPECT_EQ((std::vector<bool>{f.hits(), f.hits(), f.hits(), f.hits()}),
              (std::vector<bool>{false, true, true, false}));
}

TEST(DeviceOptions, CommandLine) {
    const auto line = parseCommandLine({"--flash", "16M", "--firmware", "0x41", "--build", "77",
                                        "--board-id", "0x1234", "--variant", "1", "--baud",
                                        "500000", "--fault", "nak", "--flash-id", "0xC22017"});
    ASSERT_TRUE(line.options) << line.message;
    const auto& o = line.options;
    // A size suffix of M means mebibytes, so 16M is 16 << 20 bytes; that size gives 256 KiB
    // sectors.
    EXPECT_EQ(o->flashSize, 16u << 20);
    EXPECT_EQ(o->sectorSize(), 0x40000u);
    EXPECT_EQ(o->firmwareVersion, 0x41);
    EXPECT_EQ(o->boardTargetId, 0x1234);
    EXPECT_EQ(o->boardVariant, 1);
    EXPECT_EQ(o->baud, 500000u);
    EXPECT_EQ(o->faults.size(), 1u);
    // A --flash-id value is split into three bytes, most significant first.
    EXPECT_EQ(o->reportedFlashId(), (std::array<std::uint8_t, 3>{0xC2, 0x20, 0x17}));
    // Without --flash-id, the reported capacity byte follows the flash size: 8M reports 0x17.
    EXPECT_EQ(parseCommandLine({"--flash", "8M"}).options->reportedFlashId()[2], 0x17);

    // Every refusal exits 2 and names what it refused.
    struct Bad {
        std::vector<std::string> args;
        const char* named;
    };
    using Args = std::vector<std::string>;
    // A flash size that is not accepted, a variant beyond one byte, an option missing its value,
    // an unknown option and an unknown fault kind.
    const Bad bad[] = {{Args{"--flash", "2M"}, "2M"},
                       {Args{"--variant", "256"}, "256"},
                       {Args{"--firmware"}, "--firmware"},
                       {Args{"--bogus", "1"}, "--bogus"},
                       {Args{"--fault", "melt"}, "melt"}};
    for (const Bad& b : bad) {
        const auto refused = parseCommandLine(b.args);
        EXPECT_FALSE(refused.options) << b.named;
        EXPECT_EQ(refused.exitStatus, 2) << b.named;
        EXPECT_NE(refused.message.find(b.named), std::string::npos) << refused.message;
    }
    // Help is not a refusal: it yields no options, exit status 0, and usage text that lists
    // --fault.
    const auto help = parseCommandLine({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.message.find("--fault"), std::string::npos);
}

TEST(DeviceOptions, StateFileMustBeSavable) {
    // The process id in the folder name keeps concurrent runs from sharing a folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tobrine-emu-state-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // An empty result means the path is acceptable; an empty path is accepted as well.
    EXPECT_EQ(stateFileProblem(""), "");
    EXPECT_EQ(stateFileProblem((dir / "flash.bin").string()), "");
    EXPECT_NE(stateFileProblem(dir.string()), "");  // a folder
    EXPECT_NE(stateFileProblem((dir / "missing" / "flash.bin").string()), "");
    // The check must not create the file it was asked about.
    EXPECT_TRUE(std::filesystem::is_empty(dir));  // the check leaves nothing behind
    std::filesystem::remove_all(dir);
}

// The boot loader takes rows of 32 or 512 instructions and 7 or 8 configuration words by
// variant, acknowledges each, and hands back to the firmware on 0x08.
TEST(VirtualDevice, BootLoaderRecordsWhatItReceivedByVariant) {
    for (std::uint8_t variant : {0, 1}) {
        SCOPED_TRACE(int(variant));
        DeviceOptions o;
        o.boardVariant = variant;
        VirtualDevice device(o);
        LoopbackTransport t(device);
        link::DeviceLink dl(t);
        // Starting the update puts the device in its boot loader before any block is sent.
        ASSERT_EQ(dl.startFirmwareUpdate(), result::kSuccess);
        EXPECT_TRUE(device.inBootLoader());

        // Each instruction takes 4 bytes of row data. The row's address is 2 units per instruction
        // times one row's instructions, so it is the second row.
        const unsigned rowBytes = 4 * BootMap::rowInstructionsForBoardVariant(variant);
        std::vector<convert::BootBlock> sent = {
            {convert::BootBlockKind::ProgramRow,
             2 * BootMap::rowInstructionsForBoardVariant(variant), Bytes(rowBytes, 7), false},
            {convert::BootBlockKind::EepromRow, BootMap::kEepromStart + 32, Bytes(32, 9), false}};
        // The second configuration word alone carries 0xFFFF and the set flag; every other word
        // carries its index and 0x80.
        for (unsigned i = 0; i < BootMap::bootConfigWordsForBoardVariant(variant); ++i)
            sent.push_back({convert::BootBlockKind::ConfigWord, BootMap::kConfigStart + 2 * i,
                            i == 1 ? Bytes{0xFF, 0xFF} : Bytes{std::uint8_t(i), 0x80}, i == 1});
        for (const auto& block : sent) ASSERT_EQ(dl.sendBootBlock(block), result::kSuccess);
        ASSERT_EQ(dl.endBootTransfer(), result::kSuccess);

        // The device keeps every acknowledged block, in the order received.
        EXPECT_EQ(device.bootBlocks(), sent);
        EXPECT_TRUE(device.bootEnded());
        EXPECT_FALSE(device.inBootLoader());
        // Once the boot loader has handed back, the firmware side answers ordinary commands again.
        ASSERT_EQ(dl.setFirmwareVersion(0x42, 99), result::kSuccess);
        EXPECT_EQ(device.firmwareVersion(), 0x42);
        EXPECT_EQ(device.build(), 99u);
    }
}

// A transfer that failed, even among the configuration words, leaves the device in its boot
// loader, and the update can be started again from there.
TEST(VirtualDevice, BootLoaderTakesANewStartAfterAFailedTransfer) {
    DeviceOptions o;
    // skip=2 lets the row and the first word through, so the NAK lands on the third block.
    o.faults.push_back(*parseFault("nak:skip=2"));
    VirtualDevice device(o);
    LoopbackTransport t(device);
    link::DeviceLink dl(t);
    const convert::BootBlock row{convert::BootBlockKind::ProgramRow, 0, Bytes(128, 3), false};
    const convert::BootBlock word0{
        convert::BootBlockKind::ConfigWord, BootMap::kConfigStart, {1, 2}, false};
    const convert::BootBlock word1{
        convert::BootBlockKind::ConfigWord, BootMap::kConfigStart + 2, {0xFF, 0xFF}, true};
    ASSERT_EQ(dl.startFirmwareUpdate(), result::kSuccess);
    ASSERT_EQ(dl.sendBootBlock(row), result::kSuccess);
    ASSERT_EQ(dl.sendBootBlock(word0), result::kSuccess);
    ASSERT_EQ(dl.sendBootBlock(word1), result::kBootBlockNotAcknowledged);
    EXPECT_TRUE(device.inBootLoader());

    ASSERT_EQ(dl.startFirmwareUpdate(), result::kSuccess);
    ASSERT_EQ(dl.sendBootBlock(row), result::kSuccess);
    // A new start discards the blocks recorded before the failure, leaving only the resent row.
    EXPECT_EQ(device.bootBlocks(), std::vector<convert::BootBlock>{row});
}

TEST(VirtualDevice, StateFileKeepsTheFlashBetweenRuns) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tobrine-emu-state-" + std::to_string(::getpid())))
                                 .string();
    DeviceOptions o;
    o.stateFile = file;
    {
        // The inner scope destroys the first device before the second one loads the same file.
        VirtualDevice device(o);
        const std::uint8_t data[] = {1, 2, 3};
        // Programs three bytes at 0x100 to 0x102.
        ASSERT_TRUE(device.flash().program(0x100, data));
        ASSERT_TRUE(device.saveState());
    }
    VirtualDevice again(o);
    EXPECT_EQ(again.flash().bytes()[0x101], 2);
    // 0x103 lies past the programmed bytes, so it still holds the erased value 0xFF.
    EXPECT_EQ(again.flash().bytes()[0x103], 0xFF);
    std::filesystem::remove(file);
}

TEST(VirtualDevice, DisconnectsAfterTheGivenNumberOfFrames) {
    DeviceOptions o;
    // value=2 lets two frames through and then stops answering.
    o.faults.push_back(*parseFault("disconnect:value=2"));
    VirtualDevice device(o);
    LoopbackTransport t(device);
    link::DeviceLink dl(t);
    EXPECT_EQ(dl.eraseAll(), result::kSuccess);
    EXPECT_EQ(dl.eraseAll(), result::kSuccess);
    // The third erase gets no reply and times out; after that even writing fails, a distinct code.
    EXPECT_EQ(dl.eraseAll(), result::kEraseAllTimeout);
    EXPECT_EQ(dl.eraseAll(), result::kEraseAllWriteFailed);
}

TEST(VirtualDevice, GarbageBeforeAFrameIsSkipped) {
    VirtualDevice device{DeviceOptions{}};
    // Stray bytes ahead of a real frame must not stop the device from finding the frame.
    Bytes input = {0x55, 0x01, 0x89};
    Bytes frame;
    // Command 6 asks for device information. The reply of 63 bytes is a 16-byte header plus the 47
    // information bytes.
    link::buildFrame(frame, 6, 0, 0, 1);
    input.insert(input.end(), frame.begin(), frame.end());
    auto out = device.receive(input);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes.size(), 63u);
}

}  // namespace
}  // namespace tobrine::emu
