// tobrine-cli and tobrine-emu as separate programs over a real pseudo-terminal: the fixture the
// end-to-end tests share.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "common/byte_order.h"
#include "common/file_io.h"
#include "emu_process.h"
#include "targets/target_block_header.h"

extern char** environ;

namespace tobrine::cli {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct CliRun {
    int status = -1;  // exit status; 128 + signal when killed by one; -2 when it hung
    std::string out;
    std::string err;
    long peakKilobytes = 0;  // the largest resident size it reached
};

inline std::string slurp(const fs::path& path) {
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
        // Discovery sees only the virtual devices this test starts: they announce themselves
        // in <dir>/tobrine.
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        // The records of the test's device commands stay in its folder too.
        ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        ::unsetenv("TOBRINE_RECORDS");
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
        others_.push_back(std::make_unique<tobrine::testing::EmuProcess>());
        std::string error;
        const fs::path state = dir_ / ("flash" + std::to_string(others_.size()) + ".bin");
        EXPECT_TRUE(others_.back()->start(TOBRINE_EMU_PATH, emuArgs(state, args), error)) << error;
        return others_.back()->ptyPath();
    }

    // Starts tobrine-cli with stdin from /dev/null (so questions cannot be answered there);
    // stdout and stderr go to <tag>.out / <tag>.err.
    pid_t spawn(const std::vector<std::string>& args, const std::string& tag = "cli") {
        std::vector<std::string> all{TOBRINE_CLI_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path out = dir_ / (tag + ".out"), err = dir_ / (tag + ".err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Waits for a started run. One that is still going after `limit` is killed and reported
    // as hung (status -2), so a hang fails the test instead of stopping the whole suite.
    CliRun finish(pid_t pid, const std::string& tag = "cli",
                  std::chrono::seconds limit = std::chrono::seconds(120)) {
        CliRun run;
        if (pid <= 0) return run;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        rusage usage{};
        pid_t done = 0;
        while ((done = ::wait4(pid, &status, WNOHANG, &usage)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            run.status = -2;
        } else if (WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            run.status = 128 + WTERMSIG(status);  // as a shell reports it
        }
        run.peakKilobytes = usage.ru_maxrss;
        run.out = slurp(dir_ / (tag + ".out"));
        run.err = slurp(dir_ / (tag + ".err"));
        return run;
    }

    CliRun cli(const std::vector<std::string>& args) { return finish(spawn(args)); }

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
        // Small programs made here, so that the test needs nothing beside the clone.
        std::ofstream(path("dspic.hex")) << ":020000040000fa\n:080000000001040000000000f3\n"
                                            ":0200000401f009\n:04000000e7ff000016\n:00000001FF\n";
        std::ofstream(path("c8051.hex")) << ":03000000020003F8\n:0200030080FE7D\n:00000001FF\n";
        Bytes rpd(3000, 0x5A);
        rpd.resize(4000, 0xFF);
        write("fpga.rpd", rpd);
        write("eeprom.bin", Bytes(1000, 0x33));

        Bytes eeprom(132);
        targets::writeTargetBlockHeader(eeprom, 3, 132,
                                        {targets::Family::FlashEeprom, targets::Device::I2c});
        targets::writeTargetBlockHeader(std::span(eeprom).subspan(36), 3, 96,
                                        {targets::Family::FlashEeprom, targets::Device::I2c});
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
    tobrine::testing::EmuProcess emu_;
    std::vector<std::unique_ptr<tobrine::testing::EmuProcess>> others_;
};

}  // namespace tobrine::cli
