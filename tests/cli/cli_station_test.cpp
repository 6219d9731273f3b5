// Station mode, records, checksums and doctor: tobrine-cli against tobrine-emu over real
// pseudo-terminals, checksums against Python's zlib and hashlib.
#include <grp.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "cli_test_fixture.h"
#include "common/format.h"
#include "event_schema.h"
#include "python_digest.h"

namespace tobrine::cli {
namespace {

using nlohmann::json;

class StationEndToEnd : public CliEndToEnd {
  protected:
    // The demo's three projects (SPI flash, MSP430, SVF), packed for a 4 MB device.
    void packDemo(const std::string& name = "demo.pprj") {
        const fs::path demo = fs::path(TOBRINE_TEST_DATA_DIR) / ".." / ".." / "demo";
        for (const char* f : {"manifest.toml", "spi_image.bin", "blink.a43", "idcode.svf"})
            copy(demo / f, f);
        CliRun pack = cli({"pack", path("manifest.toml"), "-o", path(name), "--flash", "4M"});
        ASSERT_EQ(pack.status, 0) << pack.err;
    }

    // A virtual device of this test, with its own flash file; stopped in TearDown.
    tobrine::testing::EmuProcess& startDevice(const std::string& serial,
                                              std::vector<std::string> args = {}) {
        devices_.push_back(std::make_unique<tobrine::testing::EmuProcess>());
        args.insert(args.end(), {"--serial", serial});
        std::string error;
        EXPECT_TRUE(devices_.back()->start(TOBRINE_EMU_PATH,
                                           emuArgs(path("flash-" + serial + ".bin"), args), error))
            << error;
        return *devices_.back();
    }
    void TearDown() override {
        for (auto& d : devices_) d->stop();
        CliEndToEnd::TearDown();
    }

    // The events of a --json run so far, checked against the schema.
    std::vector<json> events(const std::string& tag) {
        std::string problem;
        auto parsed = testing::parseEventLines(slurp(path(tag + ".out")), problem);
        EXPECT_EQ(problem, "");
        return parsed;
    }
    static std::vector<json> verdicts(const std::vector<json>& all) {
        std::vector<json> out;
        for (const auto& e : all)
            if (e["type"] == "station" && !e["final"].get<bool>()) out.push_back(e);
        return out;
    }
    // Waits until the station has given `count` verdicts; false after the limit.
    bool waitForVerdicts(const std::string& tag, std::size_t count,
                         std::chrono::seconds limit = std::chrono::seconds(90)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::size_t seen = 0;
            std::string out = slurp(path(tag + ".out"));
            for (std::size_t at = 0; (at = out.find("\"verdict\":\"", at)) != std::string::npos;
                 ++at)
                ++seen;
            if (seen >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    json recordsJson() {
        CliRun listed = cli({"records", "--json"});
        EXPECT_EQ(listed.status, 0) << listed.err;
        return json::parse(listed.out, nullptr, false)["records"];
    }
    void sql(const std::string& statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path("tobrine/records.sqlite").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    std::vector<std::unique_ptr<tobrine::testing::EmuProcess>> devices_;
};

std::string digestText(const json& d) {
    return d["crc32"].get<std::string>() + " " + d["sha256"].get<std::string>();
}

// show and show --json give each project's data image and stored bytes, and the whole file,
// exactly as Python's zlib and hashlib compute them from the file's bytes; write's summary
// and the file Get Data saved carry the same.
TEST_F(StationEndToEnd, ChecksumsEqualPythonsForFixturesAndACorpusFile) {
    if (!tobrine::testing::pythonPresent()) GTEST_SKIP() << "needs python3, which is absent";
    packDemo();
    writeMixedManifest();
    ASSERT_EQ(cli({"pack", path("line.toml"), "-o", path("line.pprj"), "--flash", "4M"}).status, 0);
    std::vector<std::string> files{"demo.pprj", "line.pprj"};
    const fs::path corpus = fs::path(TOBRINE_CORPUS_DIR) / "a43" / "mspgcc_objcopy_leds.a43";
    if (fs::is_regular_file(corpus)) {
        copy(corpus, "leds.a43");
        std::ofstream(path("corpus.toml")) << "[[project]]\ndescription = \"corpus\"\nfamily = "
                                              "\"TI MCU\"\npart = \"MSP430F2274\"\ndata = "
                                              "\"leds.a43\"\n";
        CliRun pack =
            cli({"pack", path("corpus.toml"), "-o", path("corpus.pprj"), "--flash", "4M"});
        ASSERT_EQ(pack.status, 0) << pack.err;
        files.push_back("corpus.pprj");
    } else {
        std::fprintf(stderr, "corpus part skipped: needs %s, which is absent\n", corpus.c_str());
    }
    for (const auto& name : files) {
        CliRun shown = cli({"show", path(name), "--json"});
        ASSERT_EQ(shown.status, 0) << shown.err;
        const json doc = json::parse(shown.out);
        CliRun text = cli({"show", path(name)});
        ASSERT_EQ(text.status, 0);
        const auto whole = tobrine::testing::pythonDigest(path(name));
        ASSERT_TRUE(whole);
        EXPECT_EQ(digestText(doc["file_checksums"]), *whole) << name;
        EXPECT_NE(
            text.out.find("file    crc32 " + whole->substr(0, 8) + "  sha256 " + whole->substr(9)),
            std::string::npos)
            << name << ": " << text.out;
        std::size_t at = 20;  // behind the file header
        for (const auto& p : doc["projects"]) {
            const std::size_t size = p["size"];
            const auto stored = tobrine::testing::pythonDigest(path(name), at, size);
            const auto data = tobrine::testing::pythonDigest(
                path(name), at + p["data_offset"].get<std::size_t>(), p["data_length"]);
            ASSERT_TRUE(stored && data);
            EXPECT_EQ(digestText(p["checksums"]["stored"]), *stored) << name << " " << p["number"];
            EXPECT_EQ(digestText(p["checksums"]["data"]), *data) << name << " " << p["number"];
            for (const auto& d : {*stored, *data}) {
                const std::string crc = d.substr(0, 8), sha = d.substr(9);
                EXPECT_NE(text.out.find("crc32 " + crc + "  sha256 " + sha), std::string::npos)
                    << name << ": " << text.out;
            }
            at += size;
        }
    }

    // write and read name the same checksums: of the file written, of what the device held.
    startEmu();
    CliRun write = cli({"write", path("demo.pprj"), "--port", port(), "--json"});
    ASSERT_EQ(write.status, 0) << write.err;
    const json shownDemo = json::parse(cli({"show", path("demo.pprj"), "--json"}).out);
    CliRun read = cli({"read", "--port", port(), "-o", path("back.pprj"), "--json"});
    ASSERT_EQ(read.status, 0) << read.err;
    for (const auto* run : {&write, &read}) {
        std::string problem;
        const auto parsed = testing::parseEventLines(run->out, problem);
        ASSERT_EQ(problem, "");
        const json& sums = parsed.back()["checksums"];
        EXPECT_EQ(sums["file"], shownDemo["file_checksums"]);
        ASSERT_EQ(sums["projects"].size(), shownDemo["projects"].size());
        for (std::size_t i = 0; i < sums["projects"].size(); ++i)
            EXPECT_EQ(sums["projects"][i]["data"], shownDemo["projects"][i]["checksums"]["data"]);
    }
    CliRun verifyText = cli({"verify", path("demo.pprj"), "--port", port()});
    EXPECT_NE(verifyText.err.find(shownDemo["file_checksums"]["sha256"].get<std::string>()),
              std::string::npos)
        << verifyText.err;
}

// Each device command leaves one record: who, which device, the file and its checksums, the
// phases, and for a failed compare the first difference.
TEST_F(StationEndToEnd, DeviceCommandsLeaveRecords) {
    packDemo();
    // The same file with one byte of the first project's data changed.
    Bytes changed = *common::readFile(path("demo.pprj"));
    changed[20 + 256 + 100] ^= 0xFF;
    write("changed.pprj", changed);
    startEmu({"--serial", "REC-1"});
    ASSERT_EQ(cli({"write", path("demo.pprj"), "--port", port(), "--station", "bench 3",
                   "--operator", "ana"})
                  .status,
              0);
    EXPECT_EQ(cli({"verify", path("changed.pprj"), "--port", port()}).status, 1);
    ASSERT_EQ(cli({"read", "--port", port(), "-o", path("back.pprj")}).status, 0);
    ASSERT_EQ(cli({"erase", "--port", port()}).status, 0);

    const json all = recordsJson();
    ASSERT_EQ(all.size(), 4u);
    const json shown = json::parse(cli({"show", path("demo.pprj"), "--json"}).out);
    const json& write = all[0];
    EXPECT_EQ(write["operation"], "write");
    EXPECT_EQ(write["station"], "bench 3");
    EXPECT_EQ(write["operator"], "ana");
    EXPECT_EQ(write["serial_number"], "REC-1");
    EXPECT_EQ(write["port"], port());
    EXPECT_EQ(write["firmware_version"], "3.6");
    EXPECT_EQ(write["flash_size"], 4 << 20);
    EXPECT_EQ(write["file"], path("demo.pprj").string());
    EXPECT_EQ(write["file_sha256"], shown["file_checksums"]["sha256"]);
    ASSERT_EQ(write["project_crc32"].size(), 3u);
    EXPECT_EQ(write["project_crc32"][1], shown["projects"][1]["checksums"]["data"]["crc32"]);
    for (const char* phase : {"connect", "erase", "program", "verify"})
        EXPECT_TRUE(write["phases"].contains(phase)) << phase << " " << write["phases"];
    EXPECT_TRUE(write["ok"].get<bool>());

    const json& verify = all[1];
    EXPECT_FALSE(verify["ok"].get<bool>());
    EXPECT_TRUE(verify["code"].is_number());
    EXPECT_NE(verify["difference"].get<std::string>().find("differs first at 0x"),
              std::string::npos)
        << verify;
    // Get Data's record names what the device held: the file written before.
    EXPECT_EQ(all[2]["operation"], "read");
    EXPECT_EQ(all[2]["file_sha256"], shown["file_checksums"]["sha256"]);
    EXPECT_EQ(all[3]["operation"], "erase");
    EXPECT_TRUE(all[3]["file"].is_null());

    CliRun csv = cli({"records", "--csv", "--serial", "REC-1"});
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 5) << csv.out;
    EXPECT_EQ(csv.out.rfind("id,started_utc,operation,", 0), 0u);
    EXPECT_EQ(json::parse(cli({"records", "--json", "--since", "2999"}).out)["records"].size(), 0u);
    CliRun check = cli({"records", "check"});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("4 records, the chain is intact"), std::string::npos) << check.out;
    CliRun named = cli({"records", "check", "--records", path("tobrine/records.sqlite")});
    EXPECT_EQ(named.out, check.out) << named.err;
}

// 20 devices, 12 plugged in one after another and 8 at once while the station runs; one never
// answers and one is unplugged in the middle of its write. Each is written once, the tally and
// the records agree, and an edited record is named.
TEST_F(StationEndToEnd, TwentyDevicesOneAfterAnotherAndEightAtOnce) {
    packDemo();
    const pid_t station =
        spawn({"station", path("demo.pprj"), "--json", "--station", "line 1"}, "station");
    ASSERT_GT(station, 0);
    std::size_t started = 0;
    const auto device = [&](std::vector<std::string> args = {}) {
        return startDevice(common::format("DEV-%02zu", ++started), std::move(args)).pid();
    };
    for (int i = 0; i < 12; ++i) {
        if (i == 4)
            device({"--fault", "no-reply"});  // silent
        else if (i == 9)
            device({"--fault", "disconnect:value=60", "--baud", "500000"});  // unplugged
        else
            device();
        ASSERT_TRUE(waitForVerdicts("station", started)) << "device " << started;
    }
    for (int i = 0; i < 8; ++i) device();
    ASSERT_TRUE(waitForVerdicts("station", 20));
    // Devices that stay attached are not written again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(station, SIGINT);
    const CliRun run = finish(station, "station");
    EXPECT_EQ(run.status, 130) << run.err;

    const auto all = events("station");
    const auto given = verdicts(all);
    ASSERT_EQ(given.size(), 20u);
    std::map<std::string, std::string> verdictOf;
    for (const auto& v : given) {
        const std::string serial = v["serial_number"];
        EXPECT_EQ(verdictOf.count(serial), 0u) << serial << " written twice";
        verdictOf[serial] = v["verdict"];
    }
    for (const auto& [serial, verdict] : verdictOf)
        EXPECT_EQ(verdict, serial == "DEV-05" || serial == "DEV-10" ? "FAIL" : "PASS") << serial;
    std::size_t results = 0;
    for (const auto& e : all)
        if (e["type"] == "result") ++results;
    EXPECT_EQ(results, 20u);  // one write per device
    const json& tally = all.back();
    EXPECT_TRUE(tally["final"].get<bool>());
    EXPECT_EQ(tally["passed"], 18);
    EXPECT_EQ(tally["failed"], 2);
    EXPECT_DOUBLE_EQ(tally["yield_percent"].get<double>(), 90.0);

    // Every passed device holds the file.
    for (const auto& d : devices_) {
        // The unplugged one is gone, and its pty's name may already serve another program.
        if (d.get() == devices_[9].get()) continue;
        const int expected = d.get() == devices_[4].get() ? 1 : 0;
        EXPECT_EQ(cli({"verify", path("demo.pprj"), "--port", d->ptyPath(), "--records",
                       path("other.sqlite")})
                      .status,
                  expected)
            << d->ptyPath();
    }

    const json records = recordsJson();
    ASSERT_EQ(records.size(), 20u);
    std::set<std::string> serials;
    std::int64_t failedId = 0;
    for (const auto& r : records) {
        serials.insert(r["serial_number"].get<std::string>());
        EXPECT_TRUE(r["station_cycle"].get<bool>());
        EXPECT_EQ(r["station"], "line 1");
        if (r["serial_number"] == "DEV-10") {
            EXPECT_FALSE(r["ok"].get<bool>());
            failedId = r["id"];
        }
    }
    EXPECT_EQ(serials.size(), 20u);
    CliRun check = cli({"records", "check"});
    EXPECT_EQ(check.status, 0) << check.out;

    // The tally outlives the station: a new one starts from it.
    const pid_t again = spawn({"station", path("demo.pprj"), "--station", "line 1"}, "again");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(again, SIGINT);
    const CliRun second = finish(again, "again");
    EXPECT_NE(second.err.find("tally: 18 passed, 2 failed, yield 90.0 %"), std::string::npos)
        << second.err;

    // The unplugged device's failure turned into a pass is found, by its number.
    sql("UPDATE records SET ok = 1 WHERE id = " + std::to_string(failedId));
    CliRun broken = cli({"records", "check"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("record " + std::to_string(failedId) + " is broken"),
              std::string::npos)
        << broken.out;
}

// A project file other than the expected one is refused before any device is touched.
TEST_F(StationEndToEnd, WrongExpectedHashWritesNothing) {
    packDemo();
    // This device drops off at its very first frame: any byte sent would end it.
    tobrine::testing::EmuProcess& device =
        startDevice("UNTOUCHED", {"--fault", "disconnect:value=0"});
    const std::string wrong(64, 'f');
    CliRun run = cli({"station", path("demo.pprj"), "--expect-sha256", wrong});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is not the expected project file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(wrong), std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(::kill(device.pid(), 0), 0) << "the device was sent something";
    EXPECT_TRUE(fs::exists(device.ptyPath()));
    EXPECT_FALSE(fs::exists(path("tobrine/records.sqlite")));
}

// kill -9 in the middle of a write: the database opens, its chain checks, and the device that
// was being written has no record or a failed one.
TEST_F(StationEndToEnd, KillNineMidWriteLeavesTheRecordsIntact) {
    packDemo();
    startDevice("FIRST");
    const pid_t station = spawn({"station", path("demo.pprj"), "--json"}, "station");
    ASSERT_TRUE(waitForVerdicts("station", 1));
    startDevice("SLOW", {"--baud", "115200"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (slurp(path("station.out"))
                   .find("\"phase\":\"program\",\"port\":\"" + devices_.back()->ptyPath()) ==
               std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << slurp(path("station.out"));
    ::kill(station, SIGKILL);
    EXPECT_EQ(finish(station, "station").status, 128 + SIGKILL);

    CliRun check = cli({"records", "check"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    for (const auto& r : recordsJson()) {
        if (r["serial_number"] == "SLOW") {
            EXPECT_FALSE(r["ok"].get<bool>()) << r;
        } else {
            EXPECT_TRUE(r["ok"].get<bool>()) << r;
        }
    }
}

// Ctrl+C lets the device in progress finish (and exits 130); a second Ctrl+C ends at once.
TEST_F(StationEndToEnd, CtrlCFinishesTheDeviceInProgressASecondOneEndsAtOnce) {
    write("small.bin", Bytes(4 * 1024, 0x5A));
    std::ofstream(path("small.toml"))
        << "[[project]]\ndescription = \"small\"\nfamily = \"FLASH\"\n"
           "interface = \"SPI\"\npart = \"M25P16\"\ndata = "
           "\"small.bin\"\n";
    ASSERT_EQ(cli({"pack", path("small.toml"), "-o", path("small.pprj"), "--flash", "4M"}).status,
              0);
    for (const int signals : {1, 2}) {
        const std::string tag = "station" + std::to_string(signals);
        const pid_t station = spawn({"station", path("small.pprj"), "--json"}, tag);
        tobrine::testing::EmuProcess& device =
            startDevice("SLOW-" + std::to_string(signals), {"--baud", "57600"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (slurp(path(tag + ".out")).find("\"phase\":\"program\"") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int i = 0; i < signals; ++i) {
            ::kill(station, SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const auto signalled = std::chrono::steady_clock::now();
        const CliRun run = finish(station, tag);
        const auto took = std::chrono::steady_clock::now() - signalled;
        EXPECT_EQ(run.status, 130) << run.err;
        const auto given = verdicts(events(tag));
        if (signals == 1) {
            ASSERT_EQ(given.size(), 1u) << run.out;
            EXPECT_EQ(given[0]["verdict"], "PASS");
            EXPECT_EQ(events(tag).back()["final"], true);
        } else {
            EXPECT_TRUE(given.empty()) << run.out;
            EXPECT_LT(took, std::chrono::seconds(1));
        }
        device.stop();
    }
}

// doctor for a user who may not open the port: it says so and how to fix it, and fails.
TEST_F(StationEndToEnd, DoctorNamesAPortThisUserCannotOpenAndTheFix) {
    startEmu();
    std::string target = port();
    if (::geteuid() != 0) {  // a port this user can't open: a node without permissions
        write("locked", {});
        fs::permissions(path("locked"), fs::perms::none);
        target = path("locked").string();
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = ::open(path("doctor.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // As root: the unprivileged user nobody, for whom the pty (root, 0620) is closed.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        ::execl(TOBRINE_CLI_PATH, TOBRINE_CLI_PATH, "doctor", "--port", target.c_str(), nullptr);
        ::_exit(98);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string out = slurp(path("doctor.out"));
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("FAIL  port " + target + ": permission denied"), std::string::npos) << out;
    EXPECT_NE(out.find("fix: sudo usermod -aG "), std::string::npos) << out;
}

// With access, doctor reads the device; a port another program holds is named with its PID;
// the printed udev rule is the packaged one.
TEST_F(StationEndToEnd, DoctorReadsTheDeviceNamesWhoHoldsAPortAndPrintsTheRule) {
    startEmu();
    CliRun fine = cli({"doctor", "--port", port()});
    EXPECT_NE(fine.out.find("ok    device on " + port() + ": firmware 3.6"), std::string::npos)
        << fine.out;
    EXPECT_EQ(fine.status, 0) << fine.out;

    const int held = ::open(port().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    CliRun busy = cli({"doctor", "--port", port()});
    ::close(held);
    EXPECT_EQ(busy.status, 1);
    EXPECT_NE(busy.out.find("in use by PID " + std::to_string(::getpid())), std::string::npos)
        << busy.out;

    CliRun rule = cli({"doctor", "--print-udev-rule"});
    EXPECT_EQ(rule.status, 0);
    EXPECT_EQ(rule.out, slurp(fs::path(TOBRINE_TEST_DATA_DIR) / ".." / ".." / "packaging" / "udev" /
                              "70-tobrine.rules"));
}

}  // namespace
}  // namespace tobrine::cli
