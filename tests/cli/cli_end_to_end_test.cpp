// tobrine-cli against tobrine-emu over a real pseudo-terminal, as a production line runs it.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "cli_test_fixture.h"
#include "common/format.h"
#include "event_schema.h"
#include "link/firmware_update.h"

namespace tobrine::cli {
namespace {

// Runs tobrine-cli against one or more tobrine-emu processes over pseudo-terminals and checks the
// commands a production line uses. Each test prepares its inputs in the fixture's directory,
// mostly through writeMixedManifest. It runs the CLI through cli() and checks the exit status
// together with the text on stderr or the JSON events on stdout. Emulators started with different
// serial numbers act as separate boards. Stopping an emulator leaves its flash in a state file
// that a test can read or edit before starting it again.
TEST_F(CliEndToEnd, PackWriteVerifyReadGivesTheSameProjectFile) {
    startEmu();
    writeMixedManifest();
    // With --port, pack takes the flash layout from the connected device instead of from --flash.
    CliRun pack = cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--port", port()});
    ASSERT_EQ(pack.status, 0) << pack.err;

    CliRun write = cli({"write", path("line.pprj"), "--port", port()});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_NE(write.err.find("Programming succeeded"), std::string::npos) << write.err;

    CliRun verify = cli({"verify", path("line.pprj"), "--port", port()});
    ASSERT_EQ(verify.status, 0) << verify.err;
    EXPECT_NE(verify.err.find("Verification succeeded"), std::string::npos) << verify.err;

    CliRun read = cli({"read", "--port", port(), "-o", path("back.pprj")});
    ASSERT_EQ(read.status, 0) << read.err;
    // Reading the device back must give a project file byte-identical to the packed one.
    EXPECT_EQ(common::readFile(path("back.pprj")), common::readFile(path("line.pprj")));

    CliRun shown = cli({"show", path("back.pprj")});
    ASSERT_EQ(shown.status, 0);
    // show prints the same text for both files, and the listed strings check that the mixed
    // manifest's projects appear in it.
    EXPECT_EQ(shown.out, cli({"show", path("line.pprj")}).out);
    for (const char* text :
         {"spi_image.bin,Built-in Config", "eeprom.bin,eeprom.pcfg", "MSP430F2274", "dsPIC30F4013",
          "c8051.hex", "idcode.svf", "EPCS16", "chain check"}) {
        EXPECT_NE(shown.out.find(text), std::string::npos) << text << "\n" << shown.out;
    }
}

// Without --port the only device found is taken; with two the command lists both and asks for
// a choice; a serial number chooses.
TEST_F(CliEndToEnd, PortIsTheOnlyDeviceOrChosenBySerialNumber) {
    writeMixedManifest();
    ASSERT_EQ(cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--flash", "4M"}).status, 0);
    // No emulator is running yet, so the write finds no device and fails with status 1.
    CliRun none = cli({"write", path("line.pprj")});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no device found"), std::string::npos) << none.err;

    startEmu({"--serial", "LINE-A"});
    // With exactly one device present, the write takes it without --port.
    CliRun only = cli({"write", path("line.pprj")});
    ASSERT_EQ(only.status, 0) << only.err;
    EXPECT_NE(only.err.find("Programming succeeded"), std::string::npos) << only.err;

    const std::string second = startOtherEmu({"--serial", "LINE-B"});
    // With two devices and no --port, verify exits with status 2 and lists both ports and both
    // serial numbers for the user to choose from.
    CliRun two = cli({"verify", path("line.pprj")});
    EXPECT_EQ(two.status, 2);
    for (const std::string& shown : {port(), second, std::string("LINE-A"), std::string("LINE-B")})
        EXPECT_NE(two.err.find(shown), std::string::npos) << shown << "\n" << two.err;

    // LINE-B was never written: choosing it by serial number shows it.
    EXPECT_EQ(cli({"verify", path("line.pprj"), "--port", "LINE-A"}).status, 0);
    // LINE-B was never written, so verifying it fails with status 1.
    EXPECT_EQ(cli({"verify", path("line.pprj"), "--port", "LINE-B"}).status, 1);
    CliRun listed = cli({"ports", "--json"});
    EXPECT_NE(listed.out.find("LINE-B"), std::string::npos) << listed.out;
}

// A production line: one project file into four devices at once leaves the same flash in all
// four; a device that fails is named in the table and the status is 1.
TEST_F(CliEndToEnd, SeveralDevicesAtOnce) {
    writeMixedManifest();
    ASSERT_EQ(cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--flash", "4M"}).status, 0);
    startEmu({"--serial", "LINE-0"});
    // Four emulators run: LINE-0 on the fixture's own, and LINE-1 to LINE-3 as others_.
    for (int i = 1; i < 4; ++i) startOtherEmu({"--serial", "LINE-" + std::to_string(i)});

    // The result table's row of a device: the last line that names it.
    const auto row = [](const std::string& err, const std::string& serial) {
        // The last occurrence of the serial followed by a space marks that device's row, and the
        // line around it is cut out. When no newline comes before it, rfind gives npos and the +1
        // wraps to 0, the start of the text.
        const auto at = err.rfind(serial + " ");
        if (at == std::string::npos) return std::string();
        const auto begin = err.rfind('\n', at) + 1;
        return err.substr(begin, err.find('\n', at) - begin);
    };
    // --all writes to every device found, and the status is 0 only if all four succeed.
    CliRun write = cli({"write", path("line.pprj"), "--all"});
    ASSERT_EQ(write.status, 0) << write.err;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(row(write.err, "LINE-" + std::to_string(i)).find(" ok "), std::string::npos)
            << write.err;
    }

    // One more device, never written: verifying it beside a written one fails for it alone.
    startOtherEmu({"--serial", "FRESH"});
    // Two --port options, given by serial number, pick exactly these two devices.
    CliRun verify = cli({"verify", path("line.pprj"), "--port", "LINE-2", "--port", "FRESH"});
    EXPECT_EQ(verify.status, 1) << verify.err;
    EXPECT_NE(row(verify.err, "FRESH").find(" FAILED "), std::string::npos) << verify.err;
    EXPECT_NE(row(verify.err, "LINE-2").find(" ok "), std::string::npos) << verify.err;
    CliRun readBoth = cli({"read", "--port", "LINE-0", "--port", "LINE-1", "-o", path("b.pprj")});
    // read takes only one device, so two --port options give status 2.
    EXPECT_EQ(readBoth.status, 2) << readBoth.err;

    // The flash of each device is in its state file once it stops.
    emu_.stop();
    for (auto& other : others_) other->stop();
    const auto first = common::readFile(path("flash.bin"));
    ASSERT_TRUE(first);
    // The first device's flash must not be all 0xFF, so the write left data in it. The others'
    // state files, flash1.bin to flash3.bin, must then match it byte for byte.
    EXPECT_NE(std::count(first->begin(), first->end(), 0xFF), std::ptrdiff_t(first->size()));
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(common::readFile(path("flash" + std::to_string(i) + ".bin")), first) << i;
    }
}

// Every line of --json is an event of the documented schema: a write, a verify that fails on
// one flipped byte, and a question nobody could answer.
TEST_F(CliEndToEnd, JsonEventsFollowTheSchema) {
    writeMixedManifest();
    ASSERT_EQ(cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--flash", "4M"}).status, 0);
    startEmu({"--serial", "JSON-1"});
    // eventsOf parses every JSON line. It counts a schema problem or an empty event list as a test
    // failure and still returns the events.
    const auto eventsOf = [&](const CliRun& run) {
        std::string problem;
        auto events = testing::parseEventLines(run.out, problem);
        EXPECT_EQ(problem, "");
        EXPECT_FALSE(events.empty());
        return events;
    };

    CliRun writeRun = cli({"write", path("line.pprj"), "--json"});
    ASSERT_EQ(writeRun.status, 0) << writeRun.err;
    const auto written = eventsOf(writeRun);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back()["type"], "result");
    EXPECT_EQ(written.back()["ok"], true);
    EXPECT_EQ(written.back()["serial_number"], "JSON-1");
    EXPECT_GT(written.back()["bytes"].get<std::uint64_t>(), 0u);
    // The connection's status lines, then the transfer's, name their phase.
    std::set<std::string> phases;
    for (const auto& e : written)
        if (e["phase"].is_string()) phases.insert(e["phase"].get<std::string>());
    EXPECT_TRUE(phases.contains("connect")) << writeRun.out;
    EXPECT_TRUE(phases.contains("program")) << writeRun.out;

    // One byte of the first project's data flipped in the device's flash.
    emu_.stop();
    auto flash = common::readFile(path("flash.bin"));
    ASSERT_TRUE(flash);
    // The original byte is read before the flip, so the expected and found values can be checked
    // against it.
    const unsigned expected = (*flash)[0x108];
    (*flash)[0x108] ^= 0x01;  // behind the 256-byte header and the first block's 8-byte head
    write("flash.bin", *flash);
    startEmu({"--serial", "JSON-1"});
    CliRun verify = cli({"verify", path("line.pprj"), "--json"});
    EXPECT_EQ(verify.status, 1);
    const auto verified = eventsOf(verify);
    ASSERT_FALSE(verified.empty());
    EXPECT_EQ(verified.back()["ok"], false);
    const auto difference = verified.back()["difference"];
    ASSERT_TRUE(difference.is_object()) << verify.out;
    EXPECT_EQ(difference["area_address"], 0x108);
    EXPECT_EQ(difference["file_address"], 0);  // the image's first byte
    EXPECT_EQ(difference["expected"], expected);
    // The device's byte is the original with its lowest bit flipped.
    EXPECT_EQ(difference["found"], expected ^ 1);
    // The same facts in words, at the default Verbose value.
    CliRun said = cli({"verify", path("line.pprj")});
    // Without --json the same difference is printed in words, using the same expected value
    // formatted with %02X.
    EXPECT_NE(said.err.find(common::format(
                  "project 1 (configuration flash) differs first at 0x00000108 of the project "
                  "area (data file address 0x00000000): expected 0x%02X, found 0x%02X",
                  expected, expected ^ 1)),
              std::string::npos)
        << said.err;
    bool errorShown = false;
    // At least one event must carry level "error".
    for (const auto& e : verified) errorShown = errorShown || e.value("level", "") == "error";
    EXPECT_TRUE(errorShown) << verify.out;

    write("exists.pprj", {1, 2, 3});
    // The output file already exists, so the CLI asks whether to overwrite it. Under --json the
    // question is refused, the command fails with status 1 and the file keeps its three bytes.
    CliRun refused = cli({"read", "-o", path("exists.pprj"), "--json"});
    EXPECT_EQ(refused.status, 1);
    const auto asked = eventsOf(refused);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.front()["type"], "question");
    EXPECT_EQ(asked.front()["answered_by"], "refused");
    EXPECT_EQ(asked.back()["ok"], false);
    EXPECT_EQ(common::readFile(path("exists.pprj")), (Bytes{1, 2, 3}));  // untouched
}

TEST_F(CliEndToEnd, EraseLeavesNothingToReadBack) {
    startEmu();
    writeMixedManifest();
    ASSERT_EQ(cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--flash", "4M"}).status, 0);
    ASSERT_EQ(cli({"write", path("line.pprj"), "--port", port()}).status, 0);
    CliRun erase = cli({"erase", "--port", port()});
    ASSERT_EQ(erase.status, 0) << erase.err;
    EXPECT_NE(erase.err.find("Erase succeeded"), std::string::npos) << erase.err;
    CliRun read = cli({"read", "--port", port(), "-o", path("back.pprj")});
    EXPECT_EQ(read.status, 0) << read.err;
    // An erased device gives status 0 but writes no output file.
    EXPECT_FALSE(fs::exists(path("back.pprj")));
    EXPECT_NE(read.err.find("The device holds no projects"), std::string::npos) << read.err;
}

// A layout for a larger flash is refused before anything is erased: the device keeps the
// project it held.
TEST_F(CliEndToEnd, WriteRefusesALayoutLargerThanTheFlash) {
    startEmu();
    // The small project is written first; the big file is 2000000 bytes.
    write("small.bin", Bytes(1000, 0x42));
    write("big.bin", Bytes(2000000, 0x24));
    std::ofstream(path("small.toml")) << R"(
[[project]]
description = "small"
family = "FLASH"
interface = "SPI"
part = "M25P16"
data = "small.bin"
)";
    std::string big;
    // Three 2000000-byte projects are packed for an 8M flash. Writing them fails at project 3, the
    // one that does not fit.
    for (int i = 0; i < 3; ++i)
        big +=
            "[[project]]\ndescription = \"big\"\nfamily = \"FLASH\"\ninterface = \"SPI\"\npart = "
            "\"M25P64\"\n"
            "data = \"big.bin\"\n";
    std::ofstream(path("big.toml")) << big;
    ASSERT_EQ(cli({"pack", path("small.toml"), "-o", path("small.pprj"), "--flash", "4M"}).status,
              0);
    ASSERT_EQ(cli({"pack", path("big.toml"), "-o", path("big.pprj"), "--flash", "8M"}).status, 0);
    ASSERT_EQ(cli({"write", path("small.pprj"), "--port", port()}).status, 0);

    CliRun refused = cli({"write", path("big.pprj"), "--port", port()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Project 3 does not fit into the flash!"), std::string::npos)
        << refused.err;
    // No "Erasing" line appears, because the layout is refused before anything is erased.
    EXPECT_EQ(refused.err.find("Erasing"), std::string::npos) << refused.err;
    ASSERT_EQ(cli({"read", "--port", port(), "-o", path("back.pprj")}).status, 0);
    // Reading back gives the small file, so the earlier project survived the refusal.
    EXPECT_EQ(common::readFile(path("back.pprj")), common::readFile(path("small.pprj")));
}

// An erased device holds no projects, whatever the verbosity.
TEST_F(CliEndToEnd, ReadOfAnErasedDeviceFindsNoProjects) {
    startEmu();
    for (const int verbose : {0, 1, 2}) {
        SCOPED_TRACE(verbose);
        // Each pass rewrites the settings file, since ofstream truncates, so the verbosity under
        // test is the only one set.
        std::ofstream(path("settings.conf")) << "[MarrowpineSuite]\nVerbose=" << verbose << "\n";
        CliRun read = cli({"read", "--port", port(), "-o", path("back.pprj")});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_NE(read.err.find("The device holds no projects"), std::string::npos) << read.err;
        // No verbosity level prints the word "error" for an empty device.
        EXPECT_EQ(read.err.find("error"), std::string::npos) << read.err;
        EXPECT_FALSE(fs::exists(path("back.pprj")));
    }
}

TEST_F(CliEndToEnd, LinkFaultEndsWithStatusOneAndTheCode) {
    // The device answers the first sector erase after the poll limit.
    startEmu({"--fault", "late:cmd=4,value=6000"});
    writeMixedManifest();
    ASSERT_EQ(cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--flash", "4M"}).status, 0);
    CliRun write = cli({"write", path("line.pprj"), "--port", port()});
    EXPECT_EQ(write.status, 1);
    // The write fails with status 1, and the message names the Update command and the device's
    // error code.
    EXPECT_NE(write.err.find("Failed to execute Update command (Error=0x10010016)"),
              std::string::npos)
        << write.err;
}

// With Verbose = 1 the worker's own message about the failed step stands between the status
// lines before it and the failure status after it.
TEST_F(CliEndToEnd, WorkerMessagesKeepTheirPlaceAmongStatusLines) {
    startEmu({"--fault", "status:cmd=3"});
    writeMixedManifest();
    ASSERT_EQ(cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--flash", "4M"}).status, 0);
    std::ofstream(path("settings.conf")) << "[MarrowpineSuite]\nVerbose=1\n";
    CliRun write = cli({"write", path("line.pprj"), "--port", port()});
    EXPECT_EQ(write.status, 1);
    // Only message is asserted to be found. If the programming line is missing, programming is
    // npos, larger than any position, so the first EXPECT_LT fails; a missing failure line fails
    // the second in the same way.
    const auto programming = write.err.find("Program project 1");
    const auto message = write.err.find("error: Failed to Program (off:0,len:400)");
    const auto failed = write.err.find("Failed to execute Update command (Error=0x10010020)");
    ASSERT_NE(message, std::string::npos) << write.err;
    EXPECT_LT(programming, message) << write.err;
    EXPECT_LT(message, failed) << write.err;
}

TEST_F(CliEndToEnd, FirmwareUpdateNeedsYesAndReportsTheNewVersion) {
    // The board id and variant given here are repeated in the firmware header below.
    startEmu({"--board-id", "0x0102", "--variant", "1"});
    {
        std::ofstream out(path("fw.ktv"), std::ios::binary);
        // The header is followed by Intel HEX text whose last record is the end-of-file record.
        const auto head =
            link::buildFirmwareHeader({link::kFirmwareSignature, 0x37, 812, 16, 0x0102, 1});
        out.write(reinterpret_cast<const char*>(head.data()), head.size());
        out << ":0400000001020300F6\r\n:00000001FF\r\n";
    }
    // Without --yes the update is refused with status 1, and the message mentions --yes.
    CliRun refused = cli({"firmware", path("fw.ktv"), "--port", port()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;

    CliRun update = cli({"firmware", path("fw.ktv"), "--port", port(), "--yes"});
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_NE(update.err.find("Updated to firmware version 3.7 (Build  812)!"), std::string::npos)
        << update.err;
    EXPECT_NE(update.err.find("New firmware <fw.ktv> is loaded"), std::string::npos) << update.err;
    // info --json then reports the new version, 3.7.
    CliRun info = cli({"info", "--port", port(), "--json"});
    EXPECT_EQ(nlohmann::json::parse(info.out)["firmware_version"], "3.7") << info.out;
}

TEST_F(CliEndToEnd, UsageErrorsAndBadManifestsExitWithTwo) {
    writeMixedManifest();
    std::ofstream(path("bad.toml")) << "[[project]]\ndescription = \"x\"\nfamily = \"TI MCU\"\n"
                                       "part = \"MSP430F9999\"\ndata = \"blink.a43\"\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"pack", path("line.toml"), "-o", path("o.pprj")}, "--flash SIZE or --port"},
        {{"pack", path("line.toml"), "-o", path("o.pprj"), "--flash", "3M"}, "--flash"},
        {{"pack", path("bad.toml"), "-o", path("o.pprj"), "--flash", "4M"},
         "bad.toml:4: key 'part': no part 'MSP430F9999'"},
        {{"convert", path("blink.a43"), "--family", "toaster", "--interface", "SBW", "-o", "x"},
         "unknown family 'toaster'"},
    };
    // Every case must exit with status 2 and print its message; SCOPED_TRACE names the command
    // when a case fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        CliRun run = cli(c.args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(CliEndToEnd, ConvertWritesTheProjectData) {
    writeMixedManifest();
    CliRun run = cli({"convert", path("blink.a43"), "--family", "TI MCU", "--interface", "SBW",
                      "-o", path("blink.img")});
    // convert needs no device and writes the project data for the TI family over SBW.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto image = common::readFile(path("blink.img"));
    ASSERT_TRUE(image);
    // Image blocks: 0x41, 24-bit length, 32-bit address; the first record is at 0xF000.
    ASSERT_GE(image->size(), 8u);
    EXPECT_EQ((*image)[0], 0x41);
    // Bytes 1 to 3 hold the length, and bytes 4 to 7 the block's address, big-endian.
    EXPECT_EQ(common::getBe32(image->data() + 4), 0xF000u);
}

}  // namespace
}  // namespace tobrine::cli
