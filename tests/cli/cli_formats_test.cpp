// The command line's own texts and documents: suggestions, the choice of port, the progress
// line and summary, the JSON events, the target catalogue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "cli/catalogue.h"
#include "cli/device_runs.h"
#include "cli/operation_event.h"
#include "cli/operation_reporter.h"
#include "cli/port_choice.h"
#include "cli/progress_bar.h"
#include "cli/project_table.h"
#include "cli/suggestions.h"
#include "event_schema.h"
#include "projects/add/pane_model.h"
#include "projects/record_fixtures.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::cli {
namespace {

// A FILE that collects what is written to it.
class Capture {
  public:
    // open_memstream writes to data_ and size_, so both must be initialized first; they are
    // declared before file_, and members are initialized in declaration order.
    Capture() : file_(open_memstream(&data_, &size_)) {}
    // The stream is closed before its buffer is freed, because fclose finalizes the buffer and
    // size; open_memstream allocates it with malloc, hence free.
    ~Capture() {
        std::fclose(file_);
        std::free(data_);
    }
    std::FILE* file() { return file_; }
    // fflush brings data_ and size_ up to date, so each call returns everything written so far
    // rather than a stale view.
    std::string text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// closestChoices returns the keys near the typed word in the keys' own order, so "erase" yields
// erase_main before erase_info. suggestionText adds a "did you mean" part when a close key exists
// and always lists the choices; when none is close and a third argument is given, that text stands
// alone in place of the list.
TEST(Suggestions, CloseNamesFirstAndTheChoicesListed) {
    const std::vector<std::string> keys{"erase_main", "erase_info", "verify", "voltage"};
    struct Case {
        const char* typed;
        std::vector<std::string> close;
    } cases[] = {
        {"erase_mian", {"erase_main"}},           // two letters swapped
        {"VERIFY", {"verify"}},                   // case does not count
        {"erase", {"erase_main", "erase_info"}},  // a part of the name
        {"colour", {}},
        {"", {}},
    };
    // The whole vector is compared, so both the order and the count of suggestions matter; empty
    // or unrelated input must give none.
    for (const Case& c : cases) EXPECT_EQ(closestChoices(c.typed, keys), c.close) << c.typed;

    EXPECT_EQ(suggestionText("veriffy", keys),
              " (did you mean 'verify'?); choices: erase_main, erase_info, verify, voltage");
    EXPECT_EQ(suggestionText("zzz", keys, "see the list", 2), "; see the list");
}

// choosePorts takes the names given, the all-devices flag and the listed ports, and returns the
// chosen devices, an exit status and a message.
TEST(PortChoice, TheOnlyDeviceSeveralToChooseFromOrTheOnesNamed) {
    const std::vector<link::SSerInfo> two{
        {"/dev/ttyUSB0", "ttyUSB0", "Bridge (ttyUSB0)", 1, "Bridge", "TB0001",
         "/dev/serial/by-id/usb-TB0001"},
        {"/dev/pts/7", "pts/7", "Tobrine virtual device (pts/7)", 1, "Tobrine virtual device",
         "TBEMU42", ""},
    };
    // One holds only the bridge, for the cases where exactly one device is listed.
    const std::vector<link::SSerInfo> one(two.begin(), two.begin() + 1);
    using Paths = std::vector<std::string>;

    // With no name and one device, that device is chosen without asking.
    EXPECT_EQ(choosePorts({}, false, one).paths(), Paths{"/dev/ttyUSB0"});
    // No device at all ends with status 1; several unnamed devices end with status 2 and a message
    // listing each path and serial number with a hint to use --port.
    const auto none = choosePorts({}, false, {});
    EXPECT_TRUE(none.devices.empty());
    EXPECT_EQ(none.exitStatus, 1);
    const auto several = choosePorts({}, false, two);
    EXPECT_TRUE(several.devices.empty());
    EXPECT_EQ(several.exitStatus, 2);
    for (const char* shown : {"/dev/ttyUSB0", "TB0001", "/dev/pts/7", "TBEMU42", "--port"})
        EXPECT_NE(several.message.find(shown), std::string::npos) << shown;
    // With the all flag set, every listed device is chosen in listing order.
    EXPECT_EQ(choosePorts({}, true, two).paths(), (Paths{"/dev/ttyUSB0", "/dev/pts/7"}));

    // A device can be named by serial number, full path or short name; a path that is not listed
    // is still taken as given.
    EXPECT_EQ(choosePorts({"TBEMU42"}, false, two).paths(), Paths{"/dev/pts/7"});
    EXPECT_EQ(choosePorts({"/dev/ttyUSB0"}, false, two).devices[0].serialNumber, "TB0001");
    EXPECT_EQ(choosePorts({"ttyUSB0"}, false, two).paths(), Paths{"/dev/ttyUSB0"});
    EXPECT_EQ(choosePorts({"/dev/pts/99"}, false, {}).paths(), Paths{"/dev/pts/99"});
    EXPECT_EQ(choosePorts({"TB0001", "TBEMU42"}, false, two).paths(),
              (Paths{"/dev/ttyUSB0", "/dev/pts/7"}));
    const auto unknown = choosePorts({"TB9999"}, false, two);
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_NE(unknown.message.find("TB9999"), std::string::npos);
    // One device named twice: by serial number and name, by two spellings of its path, by a
    // link and its target.
    EXPECT_EQ(choosePorts({"TB0001", "ttyUSB0"}, false, two).exitStatus, 2);
    // /dev/pts/99 and pts/99 spell the same path, so this counts as naming one device twice.
    EXPECT_EQ(choosePorts({"/dev/pts/99", "pts/99"}, false, {}).exitStatus, 2);
    // The process id keeps the link name apart from other test processes; any leftover of that
    // name is removed before the link is made.
    const auto link = std::filesystem::temp_directory_path() /
                      ("tobrine-port-link-" + std::to_string(::getpid()));
    std::filesystem::remove(link);
    std::filesystem::create_symlink("/dev/null", link);
    // The link resolves to /dev/null, so both names denote one device and the choice is refused.
    const auto linked = choosePorts({"/dev/null", link.string()}, false, {});
    // The link is removed before the checks, so a failed expectation does not leave it behind.
    std::filesystem::remove(link);
    EXPECT_EQ(linked.exitStatus, 2);
    EXPECT_NE(linked.message.find("named twice"), std::string::npos) << linked.message;
}

// Worked figures: 1 MiB of 4 MiB is 25%, which fills 2 of the 8 bar cells; 1 MiB in 10 s gives
// 102.4 KiB/s; 30.4 seconds left shows as 0:30.
TEST(ProgressText, BarFiguresAndSummary) {
    ProgressFigures f;
    f.project = 2;
    f.projects = 7;
    f.phase = "program";
    f.bytesDone = 1024 * 1024;
    f.bytesTotal = 4 * 1024 * 1024;
    f.seconds = 10;
    f.secondsLeft = 30.4;
    EXPECT_EQ(progressLine(f, 8),
              "[##......]  25%  project 2/7  program  1.00 MiB/4.00 MiB  102.4 KiB/s  0:30 left");
    // With a device the line starts with its serial number; at 0 seconds no rate is shown, and
    // without an estimate the time left is "-".
    f.device = "TBEMU42";
    f.bytesDone = 0;
    f.seconds = 0;
    f.secondsLeft.reset();
    EXPECT_EQ(progressLine(f, 8),
              "TBEMU42  [........]   0%  project 2/7  program  0 B/4.00 MiB  -");
    // Default figures reduce the line to the bar and the percentage.
    EXPECT_EQ(progressLine(ProgressFigures{}, 4), "[....]   0%");

    // 1023 stays in bytes; 3 MiB in 12 s gives 256.0 KiB/s in the summary.
    EXPECT_EQ(byteCountText(1023), "1023 B");
    EXPECT_EQ(summaryText(3 * 1024 * 1024, 12), "3.00 MiB in 12.0 s (256.0 KiB/s)");
}

// One event of each type passes through eventLine and is checked against the event schema.
TEST(OperationEvents, EveryTypeFollowsTheSchema) {
    OperationPlace place{"write", "/dev/pts/7", "TBEMU42", 2, 7, "program"};
    std::vector<OperationEvent> events(5);
    events[0].type = EventType::Status;
    events[0].text = "Programming...";
    events[1].type = EventType::Progress;
    events[1].bytesDone = 1024;
    events[1].bytesTotal = 4096;
    events[1].percent = 25;
    events[2].type = EventType::Message;
    events[2].level = "error";
    events[2].text = "bad \xFF byte";  // not UTF-8: replaced, not thrown
    events[3].type = EventType::Question;
    events[3].text = "Overwrite?";
    events[3].answeredBy = "refused";
    events[4].type = EventType::Result;
    events[4].code = 0x10010024;
    // The file address is left empty, so the JSON must carry it as null rather than leave it out.
    events[4].difference = OperationEvent::Difference{0x1234, std::nullopt, 0xAA, 0x55};
    for (auto& e : events) {
        e.place = place;
        const auto json = nlohmann::json::parse(eventLine(e));
        EXPECT_EQ(testing::schemaProblem(json), "") << json.dump();
    }
    const auto result = eventJson(events[4]);
    // The numeric code is also given as hexadecimal text.
    EXPECT_EQ(result["code_text"], "0x10010024");
    EXPECT_EQ(result["difference"]["area_address"], 0x1234);
    EXPECT_TRUE(result["difference"]["file_address"].is_null());

    // The checker itself refuses what the schema does not allow.
    auto bad = eventJson(events[0]);
    bad["extra"] = 1;
    EXPECT_NE(testing::schemaProblem(bad), "");
    bad = eventJson(events[1]);
    bad.erase("bytes_total");
    EXPECT_NE(testing::schemaProblem(bad), "");
}

// One operation through the reporter in each style, on a fake clock.
struct ReporterRun {
    Capture out, err, log;
    double clock = 0;

    void run(ReportStyle style, bool quiet) {
        ReportChannel channel(
            {style, quiet, out.file(), err.file(), log.file(), [this] { return clock; }});
        OperationReporter reporter(channel, {"write", "/dev/pts/7", "", 0, 0, ""});
        // The total of 2 MiB and the result at clock 8 give the summary "2.00 MiB in 8.0 s (256.0
        // KiB/s)".
        reporter.setTotalBytes(2 * 1024 * 1024);
        reporter.setProject(1, 2);
        reporter.setPhase("program");
        // A temporary file is used as the sink's terminal, so no one can answer and questions are
        // refused.
        std::FILE* noTerminal = std::tmpfile();
        ReportingSink sink(reporter, false, noTerminal);
        reporter.status("Programming project 1");
        clock = 4;
        // progress carries only a percentage; transfer carries byte counts, so the JSON stream
        // holds two progress events.
        reporter.progress(50);
        reporter.setSecondsLeft(4);  // the session's estimate
        // At clock 4, 1 MiB done gives 256.0 KiB/s, and the set estimate shows as 0:04 left in the
        // bar style.
        reporter.transfer(1024 * 1024, 2 * 1024 * 1024);
        sink.warning("Flash nearly full");
        EXPECT_FALSE(sink.ask("Overwrite?"));  // nobody to answer: refused
        clock = 8;
        reporter.result(true, 0x10000000, "Programming succeeded");
        // The file is closed only after the sink's last use.
        std::fclose(noTerminal);
    }
};

// Text from files reaches messages (a description in a failed compare, a name): on the
// terminal and in the log its control bytes are escaped, its lines kept.
TEST(OperationReporter, MessageTextIsEscapedOnTheTerminalAndInTheLog) {
    // No standard output stream is given; the Lines style writes only to err and the log.
    Capture err, log;
    ReportChannel channel(
        {ReportStyle::Lines, false, nullptr, err.file(), log.file(), [] { return 0.0; }});
    OperationReporter reporter(channel, {"verify", "/dev/pts/7", "", 0, 0, ""});
    std::FILE* noTerminal = std::tmpfile();
    ReportingSink sink(reporter, false, noTerminal);
    // The text mixes a Windows-1252 byte, a terminal escape, a bell and a newline: only the
    // control bytes may be escaped.
    sink.error("project 1 (caf\xE9 \x1B[2J\x07) differs\nsecond line");
    std::fclose(noTerminal);
    // The terminal text and the log must both carry the same escaping.
    for (const std::string& text : {err.text(), log.text()}) {
        EXPECT_NE(text.find("caf\xE9 \\x1B[2J\\x07) differs\nsecond line"), std::string::npos)
            << text;
        EXPECT_EQ(text.find('\x1B'), std::string::npos);
    }
}

// The seven events, in order, are the status, the percent-only progress, the byte progress, the
// warning, the refused question, the error that follows the refusal, and the result.
TEST(OperationReporter, JsonEventsFollowTheSchemaInOrder) {
    ReporterRun r;
    r.run(ReportStyle::Json, false);
    std::string problem;
    const auto events = testing::parseEventLines(r.out.text(), problem);
    ASSERT_EQ(problem, "");
    std::vector<std::string> types;
    for (const auto& e : events) types.push_back(e["type"]);
    EXPECT_EQ(types, (std::vector<std::string>{"status", "progress", "progress", "message",
                                               "question", "message", "result"}));
    EXPECT_EQ(events[1]["percent"], 50);
    EXPECT_EQ(events[1]["bytes_total"], 0);  // not known yet
    EXPECT_EQ(events[2]["bytes_done"], 1024 * 1024);
    EXPECT_EQ(events[2]["project"], 1);
    EXPECT_EQ(events[4]["answered_by"], "refused");
    // The refusal is also reported as a message at error level.
    EXPECT_EQ(events[5]["level"], "error");
    EXPECT_EQ(events[6]["bytes"], 2 * 1024 * 1024);
    EXPECT_EQ(events[6]["seconds"], 8.0);
    EXPECT_EQ(r.err.text(), "");  // JSON keeps stderr free
    // The log has every event with text, whatever the style.
    EXPECT_NE(r.log.text().find("question: Overwrite? -> no (refused)"), std::string::npos)
        << r.log.text();
}

// Lines style writes status, warning, the unanswered question and the summary to stderr; quiet
// drops the status and warning but keeps the error and summary; Bar shows the figures line.
TEST(OperationReporter, TextStylesQuietAndBars) {
    ReporterRun lines;
    lines.run(ReportStyle::Lines, false);
    EXPECT_EQ(lines.err.text(),
              "Programming project 1\nwarning: Flash nearly full\n"
              "error: Overwrite?\nthis needs an answer; pass --yes to answer yes\n"
              "write done: 2.00 MiB in 8.0 s (256.0 KiB/s)\n");
    EXPECT_EQ(lines.out.text(), "");

    ReporterRun quiet;
    quiet.run(ReportStyle::Lines, true);
    EXPECT_EQ(quiet.err.text(),
              "error: Overwrite?\nthis needs an answer; pass --yes to answer yes\n"
              "write done: 2.00 MiB in 8.0 s (256.0 KiB/s)\n");

    ReporterRun bar;
    bar.run(ReportStyle::Bar, false);
    EXPECT_NE(
        bar.err.text().find("project 1/2  program  1.00 MiB/2.00 MiB  256.0 KiB/s  0:04 left"),
        std::string::npos)
        << bar.err.text();
}

// runOnDevices calls the function once per target, each on its own thread, and returns the runs in
// target order.
TEST(DeviceRuns, EveryDeviceAtOnceWithATableOfResults) {
    const std::vector<DeviceTarget> targets{
        {"/dev/pts/1", "LINE-A"}, {"/dev/pts/2", ""}, {"/dev/pts/3", "LINE-C"}};
    // The callbacks run at once on several threads, so the set of thread ids is guarded.
    std::mutex mutex;
    std::set<std::thread::id> threads;
    const auto runs = runOnDevices(targets, [&](const DeviceTarget& t) {
        {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        // Only the target at /dev/pts/2 fails, and only it gets a text.
        DeviceRun run{t, t.port != "/dev/pts/2", 1.5, ""};
        if (!run.ok) run.text = "Failed to verify";
        return run;
    });
    EXPECT_EQ(threads.size(), 3u);  // one worker each
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].target.serialNumber, "LINE-C");
    // One failure makes the exit status 1; with the two good runs alone it is 0.
    EXPECT_EQ(exitStatusOf(runs), 1);
    // A missing serial number shows as "-", and a failure's text follows its time.
    EXPECT_EQ(resultTable(runs),
              "port        serial number  result      time\n"
              "/dev/pts/1  LINE-A         ok         1.5 s\n"
              "/dev/pts/2  -              FAILED     1.5 s  Failed to verify\n"
              "/dev/pts/3  LINE-C         ok         1.5 s\n");
    EXPECT_EQ(exitStatusOf({runs[0], runs[2]}), 0);
}

// Every column of the heading starts where its values start, however long they are.
TEST(ProjectTable, HeadingLinesUpWithTheRows) {
    projects::ProjectList list;
    // The geometry is set before any record is appended.
    list.setGeometry({0x36, 0x3FFFFF, 0xFFFF});
    list.append(projects::testing::makeRecord(1, {Family::FlashEeprom, Device::Spi}, 100, 40,
                                              "board flash", "spi.bin"));
    list.append(projects::testing::makeRecord(2, {Family::Ti, Device::SpyBiWire}, 100, 40, "",
                                              "blink.a43", "MSP430F2274"));
    const std::string table = projectTable(list);
    std::vector<std::string> lines;
    // Only text followed by a newline is counted as a line, so the table must end with one.
    for (std::size_t at = 0, end; (end = table.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(table.substr(at, end - at));
    // Project 2 has an empty description, so it adds no line of its own.
    ASSERT_EQ(lines.size(), 4u) << table;  // heading, two projects, one description
    EXPECT_EQ(lines[0], "Project  Target  Interface      Size  File list");
    // The first cell starts at the first non-space; each later cell starts after the next
    // two-space gap, so single spaces inside "board flash" or "File list" do not split a cell.
    const auto column = [](const std::string& line, int n) {  // start of the n-th cell
        std::size_t at = line.find_first_not_of(' ');
        for (int i = 0; i < n; ++i) at = line.find_first_not_of(' ', line.find("  ", at));
        return at;
    };
    // Columns 1, 2 and 4 are compared; column 3 (Size) is left out of the comparison.
    for (int n : {1, 2, 4}) {
        EXPECT_EQ(column(lines[1], n), column(lines[0], n)) << n << "\n" << table;
        EXPECT_EQ(column(lines[3], n), column(lines[0], n)) << n << "\n" << table;
    }
    // "Project" and its two-space gap take nine characters, so the description line starts under
    // the Target column.
    EXPECT_EQ(lines[2], "         board flash");
    EXPECT_NE(lines[3].find("MSP430F2274"), std::string::npos);
}

TEST(Catalogue, FamiliesInterfacesPartsAndChoices) {
    // Eight families are expected in the catalogue.
    const auto families = catalogue();
    ASSERT_EQ(families.size(), 8u);
    const auto json = catalogueJson(families);
    // family looks up an entry by its code and returns an empty JSON value when none matches.
    const auto family = [&](int code) {
        for (const auto& f : json)
            if (f["code"] == code) return f;
        return nlohmann::json();
    };
    // Exar spells out its chip enables; Microchip its voltages and takes no interface.
    EXPECT_EQ(family(7)["interfaces"][0]["choices"]["chip_enable"]["entries"][2]["text"], "CE2");
    EXPECT_TRUE(family(3)["interfaces"][0]["label"].is_null());
    EXPECT_EQ(family(3)["interfaces"][0]["choices"]["voltage"]["entries"][1]["text"], "3.3V");
    // The SPI list leaves out the "<Select device>" entry.
    const auto spi = partNames(targets::Family::FlashEeprom, targets::Device::Spi);
    EXPECT_NE(std::find(spi.begin(), spi.end(), "M25P16"), spi.end());
    EXPECT_EQ(std::find(spi.begin(), spi.end(), "<Select device>"), spi.end());

    // rfind at position 0 checks that the text begins with the first family's number and name.
    const std::string text = catalogueText({families[0]}, true);
    EXPECT_EQ(text.rfind("1  XILINX", 0), 0u) << text;
    EXPECT_NE(projects::interfaceItems(targets::Family::FlashEeprom).size(), 0u);
}

}  // namespace
}  // namespace tobrine::cli
