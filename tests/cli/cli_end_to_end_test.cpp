// tobrine-cli against tobrine-emu over a real pseudo-terminal, as a production line runs it.
#include "cli_test_fixture.h"
#include "link/firmware_update.h"

namespace tobrine::cli {
namespace {

TEST_F(CliEndToEnd, PackWriteVerifyReadGivesTheSameProjectFile) {
    startEmu();
    writeMixedManifest();
    CliRun pack = cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--port", port()});
    ASSERT_EQ(pack.status, 0) << pack.err;

    CliRun write = cli({"write", path("line.pprj"), "--port", port()});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_NE(write.err.find("Programming succeeded"), std::string::npos) << write.err;

    CliRun verify = cli({"verify", path("line.pprj"), "--port", port(), "--json"});
    ASSERT_EQ(verify.status, 0) << verify.err;
    EXPECT_NE(verify.out.find(R"({"event":"status","text":"Verification succeeded"})"),
              std::string::npos);
    EXPECT_NE(verify.out.find(R"("event":"result","ok":true)"), std::string::npos);

    CliRun read = cli({"read", "--port", port(), "-o", path("back.pprj")});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(common::readFile(path("back.pprj")), common::readFile(path("line.pprj")));

    CliRun shown = cli({"show", path("back.pprj")});
    ASSERT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, cli({"show", path("line.pprj")}).out);
    for (const char* text :
         {"spi_image.bin,Built-in Config", "eeprom.bin,eeprom.pcfg", "MSP430F2274", "dsPIC30F4013",
          "c8051.hex", "idcode.svf", "EPCS16", "chain check"}) {
        EXPECT_NE(shown.out.find(text), std::string::npos) << text << "\n" << shown.out;
    }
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
    EXPECT_FALSE(fs::exists(path("back.pprj")));
    EXPECT_NE(read.err.find("The device holds no projects"), std::string::npos) << read.err;
}

// A layout for a larger flash is refused before anything is erased: the device keeps the
// project it held.
TEST_F(CliEndToEnd, WriteRefusesALayoutLargerThanTheFlash) {
    startEmu();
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
    EXPECT_EQ(refused.err.find("Erasing"), std::string::npos) << refused.err;
    ASSERT_EQ(cli({"read", "--port", port(), "-o", path("back.pprj")}).status, 0);
    EXPECT_EQ(common::readFile(path("back.pprj")), common::readFile(path("small.pprj")));
}

// An erased device holds no projects, whatever the verbosity.
TEST_F(CliEndToEnd, ReadOfAnErasedDeviceFindsNoProjects) {
    startEmu();
    for (const int verbose : {0, 1, 2}) {
        SCOPED_TRACE(verbose);
        std::ofstream(path("settings.conf")) << "[MarrowpineSuite]\nVerbose=" << verbose << "\n";
        CliRun read = cli({"read", "--port", port(), "-o", path("back.pprj")});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_NE(read.err.find("The device holds no projects"), std::string::npos) << read.err;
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
    const auto programming = write.err.find("Program project 1");
    const auto message = write.err.find("error: Failed to Program (off:0,len:400)");
    const auto failed = write.err.find("Failed to execute Update command (Error=0x10010020)");
    ASSERT_NE(message, std::string::npos) << write.err;
    EXPECT_LT(programming, message) << write.err;
    EXPECT_LT(message, failed) << write.err;
}

TEST_F(CliEndToEnd, FirmwareUpdateNeedsYesAndReportsTheNewVersion) {
    startEmu({"--board-id", "0x0102", "--variant", "1"});
    {
        std::ofstream out(path("fw.ktv"), std::ios::binary);
        const auto head =
            link::buildFirmwareHeader({link::kFirmwareSignature, 0x37, 812, 16, 0x0102, 1});
        out.write(reinterpret_cast<const char*>(head.data()), head.size());
        out << ":0400000001020300F6\r\n:00000001FF\r\n";
    }
    CliRun refused = cli({"firmware", path("fw.ktv"), "--port", port()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;

    CliRun update = cli({"firmware", path("fw.ktv"), "--port", port(), "--yes"});
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_NE(update.err.find("Updated to firmware version 3.7 (Build  812)!"), std::string::npos)
        << update.err;
    CliRun info = cli({"info", "--port", port(), "--json"});
    EXPECT_NE(info.out.find(R"("firmware_version":"3.7")"), std::string::npos) << info.out;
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
        {{"write", "x.pprj"}, "--port"},
        {{"pack", path("line.toml"), "-o", path("o.pprj")}, "--flash SIZE or --port"},
        {{"pack", path("line.toml"), "-o", path("o.pprj"), "--flash", "3M"}, "--flash"},
        {{"pack", path("bad.toml"), "-o", path("o.pprj"), "--flash", "4M"},
         "bad.toml:4: key 'part': no part 'MSP430F9999'"},
        {{"convert", path("blink.a43"), "--family", "toaster", "--interface", "SBW", "-o", "x"},
         "unknown family 'toaster'"},
    };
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
    ASSERT_EQ(run.status, 0) << run.err;
    const auto image = common::readFile(path("blink.img"));
    ASSERT_TRUE(image);
    // Image blocks: 0x41, 24-bit length, 32-bit address; the first record is at 0xF000.
    ASSERT_GE(image->size(), 8u);
    EXPECT_EQ((*image)[0], 0x41);
    EXPECT_EQ(common::getBe32(image->data() + 4), 0xF000u);
}

}  // namespace
}  // namespace tobrine::cli
