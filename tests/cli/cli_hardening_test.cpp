// tobrine-cli against hostile inputs, a second program on the same port, a device that vanishes
// and signals, each over a real pseudo-terminal with tobrine-emu.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstring>

#include <nlohmann/json.hpp>

#include "cli_test_fixture.h"
#include "event_schema.h"
#include "link/firmware_update.h"

namespace tobrine::cli {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far above what any of these runs needs, far below what reading a huge file whole would take.
constexpr long kMemoryBoundKilobytes = 256 * 1024;

// Adds to the end-to-end fixture the helpers for packed projects, port locks, waits on a running
// program's stderr and firmware files; all files live under path().
class CliHardening : public CliEndToEnd {
  protected:
    // One small SPI flash project, packed and ready to write.
    void writeSmallProject(const std::string& description = "small project") {
        // The byte pattern i*7 varies from byte to byte, so a cut-off or shifted write would fail
        // the later verify.
        Bytes data(3000);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
        write("small.bin", data);
        // The description goes between quotes as given, so callers must pass text without a quote
        // or newline in it.
        std::ofstream(path("small.toml")) << "[[project]]\ndescription = \"" << description
                                          << "\"\nfamily = \"FLASH\"\ninterface = \"SPI\"\n"
                                             "part = \"M25P16\"\ndata = \"small.bin\"\n";
        const CliRun pack =
            cli({"pack", path("small.toml"), "-o", path("small.pprj"), "--flash", "4M"});
        ASSERT_EQ(pack.status, 0) << pack.err;
    }

    // True once another program holds the port's lock.
    bool portBusy() const {
        // O_NONBLOCK keeps the open from waiting on the line, and O_NOCTTY keeps the port from
        // becoming this process's controlling terminal.
        const int fd = ::open(port().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return true;  // refused by the exclusive mode
        // LOCK_NB makes flock fail at once when another process holds the lock; closing the
        // descriptor releases the lock if this call took it.
        const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return busy;
    }

    // Waits (bounded) until the text shows up in a running program's stderr.
    bool waitForText(const std::string& tag, const std::string& text) {
        // spawn sends a program's stderr to <tag>.err, which is read again every 5 ms for up to 60
        // s.
        const auto deadline = Clock::now() + 60s;
        while (Clock::now() < deadline) {
            if (slurp(path(tag + ".err")).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // Waits until the erase command is with the device: its status line is out, and a moment
    // later the command has left (the device then takes a minute for it).
    bool waitForErase(const std::string& tag) {
        // The 300 ms pause comes after the status line, so the erase command has reached the
        // device before any kill.
        if (!waitForText(tag, "Erasing...")) return false;
        std::this_thread::sleep_for(300ms);
        return true;
    }

    // Polling every millisecond lets the second program start while the first one's slowed
    // operation is still in progress.
    bool waitUntilPortBusy() {
        const auto deadline = Clock::now() + 60s;
        while (Clock::now() < deadline) {
            if (portBusy()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // The firmware header is followed by the rows text exactly as given; empty rows leave a file
    // with only the header.
    void writeKtv(const std::string& name, const std::string& rows) {
        std::ofstream out(path(name), std::ios::binary);
        const auto head =
            link::buildFirmwareHeader({link::kFirmwareSignature, 0x37, 812, 16, 0x0102, 1});
        out.write(reinterpret_cast<const char*>(head.data()), head.size());
        out << rows;
    }
};

TEST_F(CliHardening, ASecondProgramOnABusyPortFailsAtOnceAndTheFirstCompletes) {
    // Every reply a little late, so the first program's operation lasts a while.
    startEmu({"--fault", "late:value=20,count=0"});
    writeSmallProject();
    // The device then holds small.pprj, so a read returns that project and a later verify can
    // compare against it.
    ASSERT_EQ(cli({"write", path("small.pprj"), "--port", port()}).status, 0);

    struct Case {
        const char* name;
        std::vector<std::string> first, second;
    } cases[] = {
        {"read + read",
         {"read", "--port", port(), "-o", path("first.pprj")},
         {"read", "--port", port(), "-o", path("second.pprj")}},
        {"write + info",
         {"write", path("small.pprj"), "--port", port()},
         {"info", "--port", port()}},
        {"write + erase",
         {"write", path("small.pprj"), "--port", port()},
         {"erase", "--port", port()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A first.pprj left by an earlier case would otherwise let the read comparison pass
        // without a new read.
        fs::remove(path("first.pprj"));
        const pid_t first = spawn(c.first, "first");
        // The second program starts only once the first holds the port lock.
        ASSERT_TRUE(waitUntilPortBusy());
        const CliRun second = cli(c.second);
        const CliRun firstRun = finish(first, "first");

        EXPECT_EQ(second.status, 1);
        EXPECT_NE(
            second.err.find("cannot open " + port() + ": the port is in use by another program"),
            std::string::npos)
            << second.err;
        // The refused read must not create its output file.
        EXPECT_FALSE(fs::exists(path("second.pprj")));

        ASSERT_EQ(firstRun.status, 0) << firstRun.err;
        // Only the read cases produce a file to compare with the packed project.
        if (c.first.front() == "read") {
            EXPECT_EQ(common::readFile(path("first.pprj")), common::readFile(path("small.pprj")));
        }
        // The device holds what the first program wrote: nothing erased or cut off.
        const CliRun verify = cli({"verify", path("small.pprj"), "--port", port()});
        EXPECT_EQ(verify.status, 0) << verify.err;
    }
}

TEST_F(CliHardening, AVanishedDeviceEndsEraseAllAtOnceWithTheWaitsCode) {
    // Erase all would take a minute; the device is killed while the program waits for it.
    startEmu({"--erase-all-ms", "60000"});
    // Erase all is set to last a minute, so the program is still waiting for the device when it
    // dies.
    const pid_t erase = spawn({"erase", "--port", port()}, "erase");
    ASSERT_TRUE(waitForErase("erase"));
    ASSERT_EQ(::kill(emu_.pid(), SIGKILL), 0);
    // Time is measured from the kill: the waiting program must notice the loss within 2 s rather
    // than wait out the erase.
    const auto killed = Clock::now();
    const CliRun run = finish(erase, "erase");
    const auto elapsed = Clock::now() - killed;
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Failed to execute Erase command (Error=0x1001000F)"), std::string::npos)
        << run.err;
    EXPECT_LT(elapsed, 2s);
}

TEST_F(CliHardening, SignalsStopTheOperationFreeThePortAndGiveTheirStatus) {
    // Each status is 128 plus the signal number: 2 for SIGINT gives 130, and 15 for SIGTERM gives
    // 143.
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(signal);
        // The emulator is restarted for each signal, so each erase starts on a device that is not
        // busy.
        emu_.stop();
        startEmu({"--erase-all-ms", "60000"});
        const pid_t erase = spawn({"erase", "--port", port()}, "erase");
        ASSERT_TRUE(waitForErase("erase"));
        ASSERT_EQ(::kill(erase, signal), 0);
        const CliRun run = finish(erase, "erase");
        EXPECT_EQ(run.status, status) << run.err;
        EXPECT_NE(run.err.find("interrupted: the operation was stopped"), std::string::npos);
        // The final newline shows that stderr ends with a complete line.
        EXPECT_TRUE(run.err.ends_with("\n"));
        // The port is free again for the next program (the device itself is still erasing).
        EXPECT_FALSE(portBusy());
    }
}

TEST_F(CliHardening, HostileInputsEndWithAClearErrorAndTheirStatus) {
    startEmu({"--board-id", "0x0102", "--variant", "1"});
    // A FIFO with no writer and the endless /dev/zero are both inputs that can never be read to
    // their end.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    write("small.bin", Bytes(100, 1));
    // The default interface text closes the interface value and adds the part line, so a manifest
    // gets both from one argument.
    const auto manifestFor = [&](const std::string& name, const std::string& extra,
                                 const std::string& interface = "SPI\"\npart = \"M25P16") {
        std::ofstream(path(name)) << "[[project]]\ndescription = \"x\"\nfamily = \"FLASH\"\n"
                                  << "interface = \"" << interface << "\"\n"
                                  << extra << "\n";
        return path(name).string();
    };
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    std::vector<Case> cases;
    // For each source, links with the extension each command expects point at that source, so the
    // file name looks right while the target is not a regular file.
    for (const std::string source : {"fifo", "/dev/zero"}) {
        const fs::path target = source == "fifo" ? path("fifo") : fs::path(source);
        const auto link = [&](const std::string& name) {
            fs::create_symlink(target, path(name));
            return path(name).string();
        };
        const std::string tag = source == "fifo" ? "fifo" : "zero";
        cases.push_back({tag + " project file",
                         {"show", link(tag + ".pprj")},
                         1,
                         "Failed to open Marrowpine project file"});
        cases.push_back({tag + " manifest",
                         {"pack", link(tag + ".toml"), "-o", path("o.pprj"), "--flash", "4M"},
                         2,
                         "not a regular file"});
        for (const char* extension :
             {"bin", "hex", "a43", "shex", "rbf", "rpd", "svf", "xsvf", "jbc", "tbin"}) {
            cases.push_back({tag + " ." + extension,
                             {"convert", link(tag + "." + extension), "--family", "FLASH",
                              "--interface", "SPI", "-o", path("o.img")},
                             1,
                             "conversion failed"});
        }
        // This reuses the .hex link made by the extension loop above.
        cases.push_back({tag + " Microchip .hex",
                         {"convert", path(tag + ".hex"), "--family", "Microchip MCU/DSP",
                          "--interface", "0", "-o", path("o.img")},
                         1,
                         "0x10080004"});
        // The manifest names the .pcfg link by its relative name; the empty expected message is
        // found in any stderr, so this case checks only the status, memory and outputs.
        link(tag + ".pcfg");
        cases.push_back({tag + " .pcfg",
                         {"pack",
                          manifestFor(tag + "-pcfg.toml",
                                      "config = \"" + tag + ".pcfg\"\ndata = \"small.bin\"", "I2C"),
                          "-o", path("o.pprj"), "--flash", "4M"},
                         1,
                         ""});
        cases.push_back({tag + " .ktv",
                         {"firmware", link(tag + ".ktv"), "--port", port(), "--yes"},
                         1,
                         "Failed to open firmware file"});
    }
    // A header with no rows at all must be refused, with the missing end record named.
    writeKtv("header-only.ktv", "");
    cases.push_back({"header-only .ktv",
                     {"firmware", path("header-only.ktv"), "--port", port(), "--yes"},
                     1,
                     "Invalid firmware file: line 1: no end record"});
    // An Intel HEX file holding nothing but its end record.
    std::ofstream(path("empty.hex")) << ":00000001FF\n";
    cases.push_back({"Microchip .hex without data",
                     {"convert", path("empty.hex"), "--family", "Microchip MCU/DSP", "--interface",
                      "0", "-o", path("o.img")},
                     1,
                     "Error=0x10100004"});
    // Chip enable is a control of the EXAR pane only.
    std::ofstream(path("big.toml")) << "[[project]]\ndescription = \"x\"\nfamily = \"EXAR\"\n"
                                       "part = \"XRP7708\"\ndata = \"small.bin\"\n"
                                       "chip_enable = 4294967297\n";
    cases.push_back({"overflowing manifest integer",
                     {"pack", path("big.toml").string(), "-o", path("o.pprj"), "--flash", "4M"},
                     2,
                     "key 'chip_enable': does not fit its field"});
    // Sparse: larger than any flash on paper, nothing on disk.
    write("sparse.bin", {});
    // resize_file grows the file to 5 GiB as a hole, so it is large on paper with nothing stored
    // on disk.
    fs::resize_file(path("sparse.bin"), 5ull << 30);
    cases.push_back({"sparse file larger than the flash (pack)",
                     {"pack", manifestFor("sparse.toml", "data = \"sparse.bin\""), "-o",
                      path("o.pprj"), "--flash", "4M"},
                     1,
                     "Data file is too big!"});
    cases.push_back({"sparse file larger than the flash (convert)",
                     {"convert", path("sparse.bin"), "--family", "FLASH", "--interface", "SPI",
                      "-o", path("o.img")},
                     1,
                     "Data file is too big!"});

    write("huge.hex", {});
    fs::resize_file(path("huge.hex"), 3ull << 30);
    cases.push_back({"Microchip .hex of 3 GB (sparse)",
                     {"convert", path("huge.hex"), "--family", "Microchip MCU/DSP", "--interface",
                      "0", "-o", path("o.img")},
                     1,
                     "Data file is too big!"});
    // SVF text without a statement: nothing for the player, so no project either.
    write("empty.svf", {});
    // Empty text, 4096 NUL bytes and punctuation alone each hold no SVF statement.
    write("nul.svf", Bytes(4096, 0));
    std::ofstream(path("garbage.svf")) << "@@@@###";
    for (const std::string svf : {"empty.svf", "nul.svf", "garbage.svf"}) {
        cases.push_back(
            {svf,
             {"convert", path(svf), "--family", "FLASH", "--interface", "SPI", "-o", path("o.img")},
             1,
             "holds no SVF statement"});
        std::ofstream(path(svf + ".toml")) << "[[project]]\ndescription = \"x\"\n"
                                              "family = \"XILINX FPGA/CPLD/PROM\"\ndata = \""
                                           << svf << "\"\n";
        cases.push_back({svf + " packed",
                         {"pack", path(svf + ".toml"), "-o", path("o.pprj"), "--flash", "4M"},
                         1,
                         "holds no SVF statement"});
    }

    // Each case must end with its status and message, stay under the memory bound, and leave no
    // output file; nothing is removed between cases, so a single leftover would fail every later
    // case as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_LT(run.peakKilobytes, kMemoryBoundKilobytes);
        EXPECT_FALSE(fs::exists(path("o.pprj")));
        EXPECT_FALSE(fs::exists(path("o.img")));
    }
    // A settings file of 3 GB (sparse) is refused by its size, not read: the command goes on
    // with the defaults at once.
    write("huge.conf", {});
    // The settings file is 3 GiB as a hole; the run must warn, use the defaults, stay under the
    // memory bound and finish within 10 s.
    fs::resize_file(path("huge.conf"), 3ull << 30);
    ::setenv("TOBRINE_SETTINGS", path("huge.conf").c_str(), 1);
    const auto started = Clock::now();
    const CliRun settings = cli({"convert", path("small.bin"), "--family", "FLASH", "--interface",
                                 "SPI", "-o", path("o.img")});
    ::setenv("TOBRINE_SETTINGS", path("settings.conf").c_str(), 1);
    EXPECT_EQ(settings.status, 0) << settings.err;
    EXPECT_NE(settings.err.find("WARNING: Failed to access registry"), std::string::npos)
        << settings.err;
    EXPECT_LT(settings.peakKilobytes, kMemoryBoundKilobytes);
    EXPECT_LT(Clock::now() - started, 10s);

    // Nothing reached the device.
    const CliRun info = cli({"info", "--port", port(), "--json"});
    // The version is still 3.6, so none of the firmware cases changed the device.
    EXPECT_EQ(nlohmann::json::parse(info.out)["firmware_version"], "3.6") << info.out;
}

TEST_F(CliHardening, TextsThatAreNotUtf8AreRepairedInJsonAndEscapedInText) {
    startEmu({"--board-id", "0x0102", "--variant", "1"});
    // A description in the stored Windows-1252 bytes, with a terminal escape in it: both
    // outputs read it the same way.
    writeSmallProject("Xdescription");
    auto file = common::readFile(path("small.pprj"));
    ASSERT_TRUE(file);
    const std::string marker = "Xdescription";
    // std::search finds the first copy of the marker in the packed bytes, which is overwritten
    // with bytes of the same length so the file's layout is unchanged.
    const auto at = std::search(file->begin(), file->end(), marker.begin(), marker.end());
    ASSERT_NE(at, file->end());
    const std::string latin1 = "caf\xE9 \x1B[2J!!!";  // as long as the marker
    std::copy(latin1.begin(), latin1.end(), at);
    write("latin1.pprj", *file);

    CliRun shown = cli({"show", path("latin1.pprj"), "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const auto json = nlohmann::json::parse(shown.out);
    // In JSON the byte E9 is read as Windows-1252 é and written as UTF-8 C3 A9; the escape stays a
    // string character.
    EXPECT_EQ(json["projects"][0]["description"], "caf\xC3\xA9 \x1B[2J!!!");
    shown = cli({"show", path("latin1.pprj")});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // As text, é is shown in UTF-8 and the escape as \x1B, so no raw ESC reaches the terminal.
    EXPECT_NE(shown.out.find("caf\xC3\xA9 \\x1B[2J!!!"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find('\x1B'), std::string::npos);

    // A port path with such a byte.
    const fs::path oddPort = path("port\xFF");
    fs::create_symlink(port(), oddPort);
    CliRun info = cli({"info", "--port", oddPort.string(), "--json"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(nlohmann::json::parse(info.out)["port"], path("port\xC3\xBF").string());

    // An announcement with one, listed as a port.
    const fs::path runtime = path("runtime");
    fs::create_directories(runtime / "tobrine");
    std::ofstream(runtime / "tobrine" / "emu-1.txt")
        << "pty=" << port() << "\npid=" << ::getpid() << "\ndescription=Virtuel \xE9\x07\n";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // XDG_RUNTIME_DIR points at the new directory only for these two runs, then goes back to dir_.
    const CliRun ports = cli({"ports", "--json"});
    const CliRun portsText = cli({"ports"});
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    ASSERT_EQ(ports.status, 0) << ports.err;
    bool found = false;
    const auto listed = nlohmann::json::parse(ports.out);
    for (const auto& p : listed["ports"])
        found = found || p["description"] == "Virtuel \xC3\xA9\x07";
    EXPECT_TRUE(found) << ports.out;
    // The text listing keeps the E9 byte as it is but escapes the bell.
    EXPECT_NE(portsText.out.find("Virtuel \xE9\\x07"), std::string::npos) << portsText.out;

    // A firmware file name with one: every event line is JSON and the update completes.
    writeKtv("fw\xE9.ktv", ":0400000001020300F6\r\n:00000001FF\r\n");
    const CliRun update =
        cli({"firmware", path("fw\xE9.ktv"), "--port", port(), "--yes", "--json"});
    ASSERT_EQ(update.status, 0) << update.err;
    std::string problem;
    const auto events = testing::parseEventLines(update.out, problem);
    EXPECT_EQ(problem, "");
    EXPECT_GT(events.size(), 2u);
    EXPECT_NE(update.out.find("fw\xC3\xA9.ktv"), std::string::npos);
}

TEST_F(CliHardening, AProjectFileWithNoProjectInUseIsReportedAsSuch) {
    // 4096 zero bytes form a readable file in which no project is marked in use.
    write("none.pprj", Bytes(4096, 0));
    const CliRun shown = cli({"show", path("none.pprj")});
    EXPECT_EQ(shown.status, 1);
    EXPECT_NE(shown.err.find("the project file holds no project in use"), std::string::npos)
        << shown.err;
    EXPECT_EQ(shown.out.find("Used:"), std::string::npos);
}

// -o and --log at names that hold something else than a regular file of ours: never replaced,
// never followed, never waited on; what is written carries no special bits.
TEST_F(CliHardening, OutputsAndLogsAtHostileNames) {
    write("small.bin", Bytes(100, 1));
    write("setuid", {9});
    ::chmod(path("setuid").c_str(), 04777);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    // mknod of a character device needs root, so without it the node case is left out.
    const bool haveNode = ::mknod(path("node").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
    if (!haveNode)
        std::printf("character device row skipped: mknod needs root (%s)\n", std::strerror(errno));
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);

    enum class Expect { Refused, Written };
    struct Case {
        std::string name;
        Expect output;
        Expect log;
        mode_t mode;  // of the file written
    };
    // A link to the set-uid file is replaced as an output by a new regular file with the default
    // mode, but refused as a log; a regular 0640 file is written in both roles and keeps 0640.
    std::vector<Case> cases = {
        {"fifo", Expect::Refused, Expect::Refused, 0},
        {"folder", Expect::Refused, Expect::Refused, 0},
        {"link to set-uid file", Expect::Written, Expect::Refused, 0666 & ~mask},
        {"regular 0640", Expect::Written, Expect::Written, 0640},
    };
    if (haveNode) cases.insert(cases.begin(), {"node", Expect::Refused, Expect::Refused, 0});
    // The FIFO, folder and node are shared by both roles; a link or regular file is made fresh for
    // each role under an out- or log- name.
    const auto target = [&](const Case& c, const std::string& use) {
        const fs::path p = path(use + "-" + c.name);
        if (c.name == "fifo") return path("fifo");
        if (c.name == "folder") return path("folder");
        if (c.name == "node") return path("node");
        if (c.name.starts_with("link")) {
            fs::create_symlink(path("setuid"), p);
        } else {
            write(p.filename().string(), {1, 2});
            ::chmod(p.c_str(), 0640);
        }
        return p;
    };
    // symlink_status does not follow links, so a link that was replaced shows up as a regular
    // file.
    const auto typeOf = [](const fs::path& p) { return fs::symlink_status(p).type(); };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = target(c, "out");
        const auto outputType = typeOf(output);
        // Each run is bounded at 20 s, so a program that waits on the FIFO does not stall the
        // test.
        const CliRun convert = finish(spawn({"convert", path("small.bin"), "--family", "FLASH",
                                             "--interface", "SPI", "-o", output.string()}),
                                      "cli", 20s);
        const fs::path log = target(c, "log");
        const auto logType = typeOf(log);
        // The erase names a port that does not exist, so the log is opened and then the run fails
        // at the port.
        const CliRun logged =
            finish(spawn({"erase", "--port", path("no-such-port").string(), "--log", log.string()}),
                   "cli", 20s);

        if (c.output == Expect::Refused) {
            EXPECT_EQ(convert.status, 1) << convert.err;
            EXPECT_EQ(typeOf(output), outputType);
        } else {
            ASSERT_EQ(convert.status, 0) << convert.err;
            struct stat info {};
            ASSERT_EQ(::lstat(output.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_mode & 07777, c.mode);
        }
        if (c.log == Expect::Refused) {
            EXPECT_EQ(logged.status, 2) << logged.err;
            EXPECT_NE(logged.err.find("--log"), std::string::npos) << logged.err;
            EXPECT_EQ(typeOf(log), logType);
        } else {
            // Status 2 marks a refused --log name; status 1 is the missing port, with the log
            // kept.
            EXPECT_EQ(logged.status, 1) << logged.err;  // no such port, but the log is kept
            struct stat info {};
            ASSERT_EQ(::lstat(log.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.mode);
            // More than 2 bytes means the log replaced the two bytes the file held before.
            EXPECT_GT(info.st_size, 2);
        }
    }
    // The file the link pointed at is neither written nor changed in mode.
    struct stat info {};
    ASSERT_EQ(::stat(path("setuid").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 04777u);
    EXPECT_EQ(common::readFile(path("setuid")), (Bytes{9}));
}

// Temporaries are named as ours: a run ended by SIGKILL leaves one, the next run removes it and
// leaves a stranger's file of a like name alone.
TEST_F(CliHardening, StaleTemporariesOfOursAreRemoved) {
    write("small.bin", Bytes(100, 1));
    // A process id that no process has now: a reaped child's.
    const pid_t gone = spawn({"--version"});
    finish(gone);
    // The name follows the pattern <output>.tobrine-<pid>-<suffix>, which the next run recognizes
    // as its own.
    const std::string stale = "out.img.tobrine-" + std::to_string(gone) + "-AbC123";
    write(stale, Bytes(1000, 7));
    // The stranger's name starts the same way but lacks the process id part, so it must be left
    // alone.
    write("out.img.tobrine-notours", {1});
    const CliRun convert = cli({"convert", path("small.bin"), "--family", "FLASH", "--interface",
                                "SPI", "-o", path("out.img")});
    ASSERT_EQ(convert.status, 0) << convert.err;
    EXPECT_FALSE(fs::exists(path(stale)));
    EXPECT_TRUE(fs::exists(path("out.img.tobrine-notours")));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        files += entry.path().filename().string().starts_with("out.img") ? 1 : 0;
    // Only the output and the stranger's file may remain.
    EXPECT_EQ(files, 2u);  // the output and the stranger
}

TEST_F(CliHardening, NewFilesFollowTheUmask) {
    writeSmallProject();
    // With umask 077 the new file's mode is 0666 & ~077 = 0600; the old mask is put back right
    // after the run.
    const mode_t old = ::umask(077);
    const CliRun convert = cli({"convert", path("small.bin"), "--family", "FLASH", "--interface",
                                "SPI", "-o", path("private.img")});
    ::umask(old);
    ASSERT_EQ(convert.status, 0) << convert.err;
    struct stat info {};
    ASSERT_EQ(::stat(path("private.img").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace tobrine::cli
