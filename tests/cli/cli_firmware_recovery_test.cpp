// A firmware update cut short (a fault, a signal, SIGKILL) leaves the device in its boot loader;
// a new tobrine-cli process must find it there and complete the update.
#include <nlohmann/json.hpp>

#include "cli_test_fixture.h"
#include "common/format.h"
#include "event_schema.h"
#include "link/firmware_update.h"

namespace tobrine::cli {
namespace {

using namespace std::chrono_literals;

class FirmwareRecovery : public CliEndToEnd {
  protected:
    // The board the firmware is built for; 512-instruction rows (2052 bytes on the wire each).
    static std::vector<std::string> board(std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--board-id", "0x0102", "--variant", "1"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Version 3.7, build 812, one instruction in each of `rows` program rows: at 500000 baud
    // a row takes about 40 ms to cross, so 100 rows give a transfer of about four seconds.
    void writeFirmware(int rows) {
        std::string hex;
        const auto record = [&hex](unsigned type, unsigned address, std::vector<unsigned> data) {
            unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + address + type;
            hex += common::format(":%02X%04X%02X", static_cast<unsigned>(data.size()),
                                  address & 0xFFFF, type);
            for (unsigned b : data) {
                hex += common::format("%02X", b);
                sum += b;
            }
            hex += common::format("%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
        };
        unsigned upper = 0;
        for (int row = 0; row < rows; ++row) {
            const unsigned byteAddress = static_cast<unsigned>(row) * 2 * 2 * 512;
            if ((byteAddress >> 16) != upper) {
                upper = byteAddress >> 16;
                record(4, 0, {upper >> 8, upper & 0xFF});
            }
            record(0, byteAddress, {0x01, 0x02, static_cast<unsigned>(row) & 0xFF, 0x00});
        }
        record(1, 0, {});
        std::ofstream out(path("fw.ktv"), std::ios::binary);
        const auto head =
            link::buildFirmwareHeader({link::kFirmwareSignature, 0x37, 812, 16, 0x0102, 1});
        out.write(reinterpret_cast<const char*>(head.data()), head.size());
        out << hex;
    }
    CliRun update() { return cli({"firmware", path("fw.ktv"), "--port", port(), "--yes"}); }
    // Waits until a running command's standard error holds text.
    bool waitForError(const std::string& text, const std::string& tag = "cli") {
        for (auto waited = 0ms; waited < 30s; waited += 20ms) {
            if (slurp(path(tag + ".err")).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    void expectLoaderReported() {
        CliRun info = cli({"info", "--port", port()});
        EXPECT_EQ(info.status, 1);
        EXPECT_NE(info.out.find(link::kDeviceInLoader), std::string::npos) << info.out << info.err;
        CliRun json = cli({"info", "--port", port(), "--json"});
        EXPECT_EQ(nlohmann::json::parse(json.out)["state"], "firmware loader") << json.out;
    }
    void expectUpdatedByANewRun() {
        CliRun again = update();
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_NE(again.err.find(link::kDeviceInLoader), std::string::npos) << again.err;
        EXPECT_EQ(again.err.find("Failed to establish connection"), std::string::npos)
            << again.err;  // the new firmware answers at once
        EXPECT_NE(again.err.find("Updated to firmware version 3.7 (Build  812)!"),
                  std::string::npos)
            << again.err;
        CliRun info = cli({"info", "--port", port(), "--json"});
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_EQ(nlohmann::json::parse(info.out)["firmware_version"], "3.7") << info.out;
    }
};

// The loader state is kept in the emulator's state file, so the device is still in its loader
// after the emulator restarts; other commands are refused with the code of the silence.
TEST_F(FirmwareRecovery, AFailedUpdateIsCompletedByASecondRunEvenAfterARestart) {
    writeFirmware(4);
    startEmu(board({"--fault", "nak:skip=2"}));
    CliRun failed = update();
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("Failed to update firmware (Error=0x10080007)"), std::string::npos)
        << failed.err;

    ASSERT_EQ(emu_.stop(), 0);
    startEmu(board());
    expectLoaderReported();
    CliRun erase = cli({"erase", "--port", port(), "--json"});
    EXPECT_EQ(erase.status, 1);
    std::string problem;
    const auto events = testing::parseEventLines(erase.out, problem);
    ASSERT_FALSE(events.empty()) << problem;
    EXPECT_EQ(events.back()["code"], 0x10010013) << erase.out;
    expectUpdatedByANewRun();
}

TEST_F(FirmwareRecovery, AnUpdateKilledDuringTheTransferIsCompletedByANewRun) {
    writeFirmware(100);
    startEmu(board({"--baud", "500000"}));
    const pid_t running = spawn({"firmware", path("fw.ktv"), "--port", port(), "--yes"});
    ASSERT_TRUE(waitForError("Updating firmware fw.ktv"));
    std::this_thread::sleep_for(1s);
    ::kill(running, SIGKILL);
    EXPECT_EQ(finish(running).status, 128 + SIGKILL);
    expectLoaderReported();
    expectUpdatedByANewRun();
}

TEST_F(FirmwareRecovery, CtrlCDuringTheTransferWarnsAndOnlyASecondOneStops) {
    writeFirmware(100);
    startEmu(board({"--baud", "500000"}));
    const pid_t running = spawn({"firmware", path("fw.ktv"), "--port", port(), "--yes"});
    ASSERT_TRUE(waitForError("Updating firmware fw.ktv"));
    ::kill(running, SIGINT);
    ASSERT_TRUE(waitForError("leaves the device in its firmware loader"));
    ::kill(running, SIGINT);
    const CliRun stopped = finish(running);
    EXPECT_EQ(stopped.status, 128 + SIGINT) << stopped.err;
    expectUpdatedByANewRun();
}

}  // namespace
}  // namespace tobrine::cli
