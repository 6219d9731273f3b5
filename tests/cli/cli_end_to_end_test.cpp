// tobrine-cli against tobrine-emu over a real pseudo-terminal, as a production line runs it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/byte_order.h"
#include "common/file_io.h"
#include "common/format.h"
#include "emu/emu_process.h"
#include "event_schema.h"
#include "link/firmware_update.h"
#include "targets/target_block_header.h"

extern char** environ;

namespace tobrine::cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CliEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tobrine_cli_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("TOBRINE_SETTINGS", (dir_ / "settings.conf").c_str(), 1);
        // Discovery sees only the virtual devices this test starts.
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        emu_.stop();
        for (auto& other : others_) other->stop();
        fs::remove_all(dir_);
    }

    static std::vector<std::string> emuArgs(const fs::path& state, std::vector<std::string> args) {
        args.insert(args.begin(), {"--flash", "4M", "--erase-ms", "1", "--state", state.string()});
        return args;
    }
    void startEmu(std::vector<std::string> args = {}) {
        std::string error;
        ASSERT_TRUE(emu_.start(TOBRINE_EMU_PATH, emuArgs(dir_ / "flash.bin", args), error))
            << error;
    }
    // Another virtual device beside the first, with its own flash file; returns its pty.
    std::string startOtherEmu(std::vector<std::string> args = {}) {
        others_.push_back(std::make_unique<emu::EmuProcess>());
        std::string error;
        const fs::path state = dir_ / ("flash" + std::to_string(others_.size()) + ".bin");
        EXPECT_TRUE(others_.back()->start(TOBRINE_EMU_PATH, emuArgs(state, args), error)) << error;
        return others_.back()->ptyPath();
    }

    // Runs tobrine-cli with stdin from /dev/null, so questions cannot be answered there.
    CliRun cli(const std::vector<std::string>& args) {
        std::vector<std::string> all{TOBRINE_CLI_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = -1;
        CliRun run;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = slurp(out);
        run.err = slurp(err);
        return run;
    }

    fs::path path(const std::string& name) const { return dir_ / name; }
    void write(const std::string& name, const Bytes& bytes) {
        ASSERT_TRUE(common::writeFileAtomically(dir_ / name, bytes));
    }
    void copy(const fs::path& from, const std::string& name) {
        fs::copy_file(from, dir_ / name, fs::copy_options::overwrite_existing);
    }
    const std::string& port() const { return emu_.ptyPath(); }

    // A project of every kind a production line mixes: built-in SPI flash, an I2C EEPROM
    // described by a configuration file, MSP430, dsPIC and C8051 programs, SVF, RPD.
    void writeMixedManifest() {
        const fs::path demo = fs::path(TOBRINE_TEST_DATA_DIR) / ".." / ".." / "demo";
        copy(demo / "spi_image.bin", "spi_image.bin");
        copy(demo / "blink.a43", "blink.a43");
        copy(demo / "idcode.svf", "idcode.svf");
        copy(fs::path(TOBRINE_CORPUS_DIR) / "dspic_hex" / "xc16v141_dspic30f4013_uartsim.hex",
             "dspic.hex");
        copy(fs::path(TOBRINE_CORPUS_DIR) / "c8051_hex" / "mikroc8051_c8051f330_uart.hex",
             "c8051.hex");
        Bytes rpd(3000, 0x5A);
        rpd.resize(4000, 0xFF);
        write("fpga.rpd", rpd);
        write("eeprom.bin", Bytes(1000, 0x33));

        Bytes eeprom(132);
        targets::writeTargetBlockHeader(eeprom, 3, 132, {2, 3});
        targets::writeTargetBlockHeader(std::span(eeprom).subspan(36), 3, 96, {2, 3});
        common::putLe32(&eeprom[52], 0x2000);  // memory size
        write("eeprom.pcfg", eeprom);

        std::ofstream(path("line.toml")) << R"(
[[project]]
description = "configuration flash"
family = "FLASH"
interface = "SPI"
part = "M25P16"
data = "spi_image.bin"

[[project]]
description = "board EEPROM"
family = "FLASH"
interface = "I2C"
config = "eeprom.pcfg"
data = "eeprom.bin"
protect = false

[[project]]
description = "controller"
family = "TI MCU"
part = "MSP430F2274"
data = "blink.a43"
erase_info = true

[[project]]
description = "motor DSP"
family = "Microchip MCU/DSP"
part = "dsPIC30F4013"
data = "dspic.hex"

[[project]]
description = "sensor MCU"
family = "Silicon Labs MCU"
interface = "C2"
part = "C8051F330"
data = "c8051.hex"

[[project]]
description = "chain check"
family = "XILINX FPGA/CPLD/PROM"
data = "idcode.svf"

[[project]]
description = "FPGA image"
family = 4
interface = "EPCS16"
data = "fpga.rpd"
)";
    }

    fs::path dir_;
    emu::EmuProcess emu_;
    std::vector<std::unique_ptr<emu::EmuProcess>> others_;
};

TEST_F(CliEndToEnd, PackWriteVerifyReadGivesTheSameProjectFile) {
    startEmu();
    writeMixedManifest();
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

// Without --port the only device found is taken; with two the command lists both and asks for
// a choice; a serial number chooses.
TEST_F(CliEndToEnd, PortIsTheOnlyDeviceOrChosenBySerialNumber) {
    writeMixedManifest();
    ASSERT_EQ(cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--flash", "4M"}).status, 0);
    CliRun none = cli({"write", path("line.pprj")});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no device found"), std::string::npos) << none.err;

    startEmu({"--serial", "LINE-A"});
    CliRun only = cli({"write", path("line.pprj")});
    ASSERT_EQ(only.status, 0) << only.err;
    EXPECT_NE(only.err.find("Programming succeeded"), std::string::npos) << only.err;

    const std::string second = startOtherEmu({"--serial", "LINE-B"});
    CliRun two = cli({"verify", path("line.pprj")});
    EXPECT_EQ(two.status, 2);
    for (const std::string& shown : {port(), second, std::string("LINE-A"), std::string("LINE-B")})
        EXPECT_NE(two.err.find(shown), std::string::npos) << shown << "\n" << two.err;

    // LINE-B was never written: choosing it by serial number shows it.
    EXPECT_EQ(cli({"verify", path("line.pprj"), "--port", "LINE-A"}).status, 0);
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
    for (int i = 1; i < 4; ++i) startOtherEmu({"--serial", "LINE-" + std::to_string(i)});

    // The result table's row of a device: the last line that names it.
    const auto row = [](const std::string& err, const std::string& serial) {
        const auto at = err.rfind(serial + " ");
        if (at == std::string::npos) return std::string();
        const auto begin = err.rfind('\n', at) + 1;
        return err.substr(begin, err.find('\n', at) - begin);
    };
    CliRun write = cli({"write", path("line.pprj"), "--all"});
    ASSERT_EQ(write.status, 0) << write.err;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(row(write.err, "LINE-" + std::to_string(i)).find(" ok "), std::string::npos)
            << write.err;
    }

    // One more device, never written: verifying it beside a written one fails for it alone.
    startOtherEmu({"--serial", "FRESH"});
    CliRun verify = cli({"verify", path("line.pprj"), "--port", "LINE-2", "--port", "FRESH"});
    EXPECT_EQ(verify.status, 1) << verify.err;
    EXPECT_NE(row(verify.err, "FRESH").find(" FAILED "), std::string::npos) << verify.err;
    EXPECT_NE(row(verify.err, "LINE-2").find(" ok "), std::string::npos) << verify.err;
    CliRun readBoth = cli({"read", "--port", "LINE-0", "--port", "LINE-1", "-o", path("b.pprj")});
    EXPECT_EQ(readBoth.status, 2) << readBoth.err;

    // The flash of each device is in its state file once it stops.
    emu_.stop();
    for (auto& other : others_) other->stop();
    const auto first = common::readFile(path("flash.bin"));
    ASSERT_TRUE(first);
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

    // One byte of the first project's data flipped in the device's flash.
    emu_.stop();
    auto flash = common::readFile(path("flash.bin"));
    ASSERT_TRUE(flash);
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
    EXPECT_EQ(difference["found"], expected ^ 1);
    // The same facts in words, at the default Verbose value.
    CliRun said = cli({"verify", path("line.pprj")});
    EXPECT_NE(said.err.find(common::format(
                  "project 1 (configuration flash) differs first at 0x00000108 of the project "
                  "area (data file address 0x00000000): expected 0x%02X, found 0x%02X",
                  expected, expected ^ 1)),
              std::string::npos)
        << said.err;
    bool errorShown = false;
    for (const auto& e : verified) errorShown = errorShown || e.value("level", "") == "error";
    EXPECT_TRUE(errorShown) << verify.out;

    write("exists.pprj", {1, 2, 3});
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
    EXPECT_FALSE(fs::exists(path("back.pprj")));
    EXPECT_NE(read.err.find("The device holds no projects"), std::string::npos) << read.err;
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
    EXPECT_NE(update.err.find("New firmware <fw.ktv> is loaded"), std::string::npos) << update.err;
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
