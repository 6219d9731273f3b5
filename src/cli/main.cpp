// tobrine-cli: the whole job from the command line.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "cli/all_differences.h"
#include "cli/catalogue.h"
#include "cli/console_sink.h"
#include "cli/device_commands.h"
#include "cli/device_runs.h"
#include "cli/diff_command.h"
#include "cli/doctor.h"
#include "cli/exit_codes.h"
#include "cli/file_commands.h"
#include "cli/interrupt.h"
#include "cli/operation_reporter.h"
#include "cli/port_choice.h"
#include "cli/record_keeping.h"
#include "cli/records_command.h"
#include "cli/station.h"
#include "common/file_io.h"
#include "common/firmware_version.h"
#include "common/format.h"
#include "common/text.h"
#include "common/version.h"
#include "session/settings.h"

namespace {

using namespace tobrine;

// Two upper-case hex digits with a 0x prefix, e.g. 10 gives "0x0A"; used in the --firmware help
// and error texts.
std::string versionByteText(std::uint8_t version) {
    return common::format("0x%02X", version);
}

std::uint8_t parseFirmwareByte(const std::string& text) {
    // Accepts C literal syntax up to 0xFF. A rejected text throws std::invalid_argument, which
    // runCommand catches and reports as the --firmware usage error.
    const auto value = common::parseNumber(text, 0xFF, common::NumberSyntax::CLiteral);
    if (!value) throw std::invalid_argument(text);
    return static_cast<std::uint8_t>(*value);
}

void addPort(CLI::App* command, std::vector<std::string>& ports, cli::DeviceOptions& device) {
    command
        ->add_option("--port", ports,
                     "the device's serial port: a path, a name or its USB serial number "
                     "(default: the only device found)")
        ->allow_extra_args(false);
    command->add_option("--baud", device.baud, "baud rate (default: the \"Baud\" setting)");
}

// Runs a device command on every chosen device at once (a record for each) and, for more
// than one, ends with a table of results.
int runOnEveryDevice(const std::vector<cli::DeviceTarget>& devices,
                     const cli::DeviceOptions& options, const cli::RecordContext& context,
                     const std::function<int(const cli::DeviceOptions&)>& command) {
    // A single device runs directly: no timing, no failure text captured and no result table, so
    // its own messages are all the user sees.
    if (devices.size() == 1) {
        cli::DeviceOptions own = options;
        own.port = devices.front().port;
        own.serialNumber = devices.front().serialNumber;
        return cli::runRecorded(own, context, command);
    }
    const auto runs = cli::runOnDevices(devices, [&](const cli::DeviceTarget& target) {
        // Each device gets its own copy of the options, with its own port, serial number and
        // failure-text string. The runs share only the context and the command.
        cli::DeviceOptions own = options;
        own.port = target.port;
        own.serialNumber = target.serialNumber;
        std::string failure;
        own.failureText = &failure;
        const auto start = std::chrono::steady_clock::now();
        const int status = cli::runRecorded(own, context, command);
        // Counted as ok only for kExitSuccess. The seconds cover the whole recorded run, record
        // keeping included.
        cli::DeviceRun run{target, status == cli::kExitSuccess, 0, failure};
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return run;
    });
    // The summary table is printed for text output only; with --json it is left out.
    if (!options.json) std::fprintf(stderr, "\n%s", cli::resultTable(runs).c_str());
    return cli::exitStatusOf(runs);
}

int runCommand(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
    // Installed before parsing, so a signal at any later point removes temporary files and exits
    // with 128 + the signal.
    cli::installInterruptHandlers();
    int status = cli::kExitFailed;
    // The last guard: no exception ends the program, least of all while a worker runs (the
    // connection's destructor stops and joins it on the way out).
    try {
        status = runCommand(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        status = cli::kExitFailed;
    }
    // A noted signal overrides the command's status, e.g. a SIGINT deferred during a write makes
    // the exit 130 whatever the command returned.
    return cli::interruptSignal() != 0 ? cli::interruptExitStatus() : status;
}

namespace {

int runCommand(int argc, char** argv) {
    CLI::App app{"tobrine-cli: build, write, verify and read back the projects of a device"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("tobrine-cli ") + common::kVersionText);

    // Shared by several subcommands. Only one subcommand can be parsed per run, so the flags they
    // register here never compete.
    cli::DeviceOptions device;
    bool all = false;
    std::filesystem::path file;
    std::filesystem::path output;
    cli::ConvertOptions convertOptions;
    cli::PackOptions packOptions;
    cli::ShowOptions showOptions;
    std::string firmwareText;
    std::vector<std::string> portArgs;
    std::string targetFamily;

    auto* ports = app.add_subcommand("ports", "list the ports a device may sit on");
    ports->add_flag("--all", all, "also list generic USB serial bridges");
    ports->add_flag("--json", device.json, "JSON output");

    auto* info = app.add_subcommand("info", "show the connected device's information");
    addPort(info, portArgs, device);
    info->add_flag("--json", device.json, "JSON output");

    auto* targetsCommand =
        app.add_subcommand("targets", "list the target families, interfaces and parts");
    targetsCommand->add_option("--family", targetFamily, "only this family, with its parts");
    targetsCommand->add_flag("--json", device.json, "JSON output");

    auto* convert = app.add_subcommand("convert", "convert a data file into a project's data");
    convert->add_option("DATAFILE", convertOptions.dataFile, "the data file")->required();
    convert->add_option("--family", convertOptions.family, "target family: code or label")
        ->required();
    convert->add_option("--interface", convertOptions.interface, "interface: code or label")
        ->required();
    convert->add_option("--group", convertOptions.group,
                        "device group (Microchip: 0 dsPIC30, 1 dsPIC33, 2 PIC24)");
    convert->add_option("-o,--output", convertOptions.output, "output file")->required();

    auto* pack = app.add_subcommand("pack", "build a project file from a manifest");
    pack->add_option("MANIFEST", packOptions.manifest, "the manifest (.toml)")->required();
    pack->add_option("-o,--output", packOptions.output, "the project file to write")->required();
    auto* flash = pack->add_option("--flash", packOptions.flash, "the device's flash size")
                      ->check(CLI::IsMember({"4M", "8M", "16M"}));
    pack->add_option("--firmware", firmwareText,
                     "the device's firmware version byte (default " +
                         versionByteText(common::kExpectedFirmwareVersion) + ")")
        ->needs(flash);
    auto* packPort = pack->add_option("--port", device.port, "take the geometry from this device");
    pack->add_option("--baud", device.baud, "baud rate");
    flash->excludes(packPort);
    pack->add_flag("--yes", device.yes, "answer every question with yes");

    auto* show = app.add_subcommand("show", "list the projects of a project file");
    show->add_option("FILE", showOptions.projectFile, "the project file (.pprj)")->required();
    show->add_option("--flash", showOptions.flash, "figures against this flash size")
        ->check(CLI::IsMember({"4M", "8M", "16M"}));
    show->add_flag("--json", showOptions.json, "every header field as JSON");

    auto* write = app.add_subcommand(
        "write", "write a project file into the device (erase, program, verify)");
    write->add_option("FILE", file, "the project file")->required();
    auto* verify = app.add_subcommand("verify", "verify the device against a project file");
    verify->add_option("FILE", file, "the project file")->required();
    bool allDifferences = false;
    verify->add_flag("--all-differences", allDifferences,
                     "when it fails, read the device back and report every differing range");
    cli::DiffOptions diffOptions;
    auto* diff = app.add_subcommand(
        "diff", "compare two sides project by project: project files or what a device holds");
    diff->add_option("FILES", diffOptions.files, "project files (.pprj); two, or one and --port");
    diff->add_option("--port", diffOptions.ports, "a device's port instead of a file");
    diff->add_option("--baud", device.baud, "baud rate (default: the \"Baud\" setting)");
    diff->add_flag("--json", diffOptions.json, "one JSON document");
    auto* read = app.add_subcommand("read", "read the device's projects into a project file");
    read->add_option("-o,--output", output, "the project file to write")->required();
    auto* erase = app.add_subcommand("erase", "erase the whole project area and verify it");
    auto* firmware = app.add_subcommand("firmware", "update the device's firmware");
    firmware->add_option("FILE", file, "the firmware file (.ktv)")->required();
    cli::RecordsOptions recordsOptions;
    auto* recordsCommand = app.add_subcommand("records", "list the records of device operations");
    recordsCommand->add_option("--since", recordsOptions.since,
                               "only records started at or after this UTC time (2026-12-13T09:00)");
    recordsCommand->add_option("--serial", recordsOptions.serialNumber,
                               "only the records of this USB serial number");
    auto* recordsJson = recordsCommand->add_flag("--json", recordsOptions.json, "JSON output");
    recordsCommand->add_flag("--csv", recordsOptions.csv, "CSV output")->excludes(recordsJson);
    auto* recordsCheck = recordsCommand->add_subcommand(
        "check", "check the records' hash chain and name the first broken record");
    recordsCheck->fallthrough();  // records check --records FILE

    cli::StationOptions stationOptions;
    auto* station = app.add_subcommand(
        "station", "write a project file into every device that appears, until Ctrl+C");
    station->add_option("FILE", stationOptions.projectFile, "the project file")->required();
    station->add_flag("--verify-only", stationOptions.verifyOnly,
                      "only verify each device against the file");
    station->add_option("--expect-sha256", stationOptions.expectSha256,
                        "refuse to start unless the project file has this SHA-256");
    station->add_flag("--json", device.json, "one JSON object per line for each event");
    station->add_flag("--yes", device.yes,
                      "answer every question with yes (a device with other firmware is written)");

    std::string doctorPort;
    bool printUdevRule = false;
    auto* doctor = app.add_subcommand(
        "doctor", "check that this machine and user can program a device, and say how to fix it");
    doctor->add_option("--port", doctorPort, "also read the device on this port");
    doctor->add_flag("--print-udev-rule", printUdevRule, "print the udev rule and exit");

    std::string stationName;
    std::string operatorName;
    std::filesystem::path recordsFile;
    // records and station get --records here; the device commands get it in the later loop, which
    // skips station to avoid adding it twice.
    for (auto* command : {recordsCommand, station}) {
        command
            ->add_option("--records", recordsFile,
                         "the records database (default $XDG_DATA_HOME/tobrine/records.sqlite)")
            ->type_name("FILE");
    }

    bool allDevices = false;
    for (auto* command : {write, verify, erase, firmware}) {
        command->add_flag("--all", allDevices, "every device found, all at once");
    }
    int verbose = 0;
    bool quiet = false;
    std::string logFile;
    for (auto* command : {write, verify, read, erase, firmware}) {
        addPort(command, portArgs, device);
        command->add_flag("--json", device.json, "one JSON object per line for each event");
        command->add_flag("--yes", device.yes, "answer every question with yes");
        // A counting flag: -vv sets verbose to 2. It is clamped and applied only after dispatch
        // reaches the device commands.
        auto* verboseFlag = command->add_flag(
            "-v,--verbose", verbose,
            "more detail on failures: -v the \"Verbose\" messages of level 1, -vv also level 2");
        command->add_flag("-q,--quiet", quiet, "only errors and the end summary")
            ->excludes(verboseFlag);
        command->add_option("--log", logFile, "also write every event to this file (appended)")
            ->type_name("FILE");
    }
    for (auto* command : {write, verify, read, erase, firmware, station}) {
        command->add_option("--station", stationName,
                            "the station name in the records (default: the \"Station\" setting "
                            "or the host name)");
        command->add_option("--operator", operatorName,
                            "the operator in the records (default: the \"Operator\" setting or "
                            "the login name)");
        if (command != station)
            command->add_option("--records", recordsFile, "the records database")
                ->type_name("FILE");
    }

    const auto known = [&](const char* name) {
        for (const auto* command : app.get_subcommands({})) {
            if (command->get_name() == name) return true;
        }
        return false;
    };
    // An unknown first word gets a short error and kExitUsage before CLI11 sees it. Words starting
    // with '-', such as --help or --version, still go to CLI11.
    if (argc > 1 && argv[1][0] != '-' && !known(argv[1])) {
        std::fprintf(stderr, "error: unknown command '%s' (see --help)\n", argv[1]);
        return cli::kExitUsage;
    }
    try {
        app.parse(argc, argv);
        // Parsed after CLI11 is done. A bad byte throws std::invalid_argument, which the second
        // catch turns into the --firmware message.
        if (!firmwareText.empty()) packOptions.firmware = parseFirmwareByte(firmwareText);
    } catch (const CLI::ParseError& error) {
        // app.exit prints the help, the version or the parse error. It returns 0 only for help and
        // version, which become kExitSuccess; anything else is kExitUsage.
        const int code = app.exit(error);
        return code == 0 ? cli::kExitSuccess : cli::kExitUsage;
    } catch (const std::exception&) {
        std::fprintf(stderr, "error: --firmware takes a byte such as %s\n",
                     versionByteText(common::kExpectedFirmwareVersion).c_str());
        return cli::kExitUsage;
    }

    cli::ConsoleSink settingsSink(false);
    // Settings load only after a successful parse, so --help and usage errors never touch the
    // settings file.
    device.settings = session::loadSettings(settingsSink);
    convertOptions.settings = device.settings;
    // Copied after the settings are loaded and after --port, --baud and --yes were parsed into
    // device, so pack sees all of them. Later changes to device, such as -v or the channel, do not
    // reach pack.
    packOptions.device = device;

    // ports, diff, records, doctor and targets dispatch before the -v, -q and --log handling, so
    // they run with the settings as loaded.
    if (ports->parsed()) return cli::runPorts(all, device.json, device.settings);
    if (diff->parsed()) {
        for (auto& port : diffOptions.ports) {
            // Each diff --port must resolve to exactly one device and is replaced in place by that
            // device's path. Anything else exits with the resolver's message and kExitUsage.
            const auto choice = cli::resolvePorts(
                {port}, false, (device.settings.debug & session::kDebugAcceptEa60) != 0);
            if (choice.devices.size() != 1) {
                std::fprintf(stderr, "error: %s", choice.message.c_str());
                return cli::kExitUsage;
            }
            port = choice.devices.front().port;
        }
        diffOptions.device = device;
        return cli::runDiff(diffOptions);
    }
    if (recordsCommand->parsed()) {
        recordsOptions.database = recordsFile;
        recordsOptions.check = recordsCheck->parsed();
        return cli::runRecords(recordsOptions);
    }
    if (doctor->parsed()) {
        if (printUdevRule) {
            std::printf("%s", cli::udevRuleText());
            return cli::kExitSuccess;
        }
        return cli::runDoctor({doctorPort, (device.settings.debug & session::kDebugAcceptEa60) != 0,
                               device.settings});
    }
    if (targetsCommand->parsed()) return cli::runTargets(targetFamily, device.json);
    // -v and -q set the "Verbose" setting for this run only.
    if (verbose > 0) device.settings.verbose = static_cast<std::uint32_t>(std::min(verbose, 2));
    if (quiet) device.settings.verbose = 0;
    device.quiet = quiet;
    // Stays null without --log. Otherwise the file is closed with fclose when runCommand returns.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log(nullptr, &std::fclose);
    if (!logFile.empty()) {
        std::string why;
        log.reset(common::openLogFile(logFile, &why));
        if (!log) {
            std::fprintf(stderr, "error: --log %s\n", why.c_str());
            return cli::kExitUsage;
        }
    }
    // write and verify name the file's checksums in their summaries; read those of the file
    // it saved (what the device held).
    std::optional<records::ProjectFileChecksums> checksums;
    if (write->parsed() || verify->parsed() || station->parsed()) {
        std::string error;
        // Computed from the FILE argument. A failure leaves checksums empty, and the error text is
        // not shown.
        checksums = records::checksumsOfProjectFile(file, error);
    }
    // For read, these are the checksums of the file it saved, and only after success. Every other
    // command reuses the precomputed ones.
    const auto resultChecksums = [&](bool ok) -> std::optional<records::ProjectFileChecksums> {
        if (!read->parsed()) return checksums;
        std::string error;
        return ok ? records::checksumsOfProjectFile(output, error) : std::nullopt;
    };
    cli::ReportChannel channel(
        {cli::reportStyleFor(device.json), quiet, stdout, stderr, log.get(), nullptr});
    channel.setResultChecksums(resultChecksums);
    // Set before the options are copied into stationOptions, the record context and every
    // per-device run, so all of those copies write through this one channel.
    device.channel = &channel;
    const records::RecordIdentity identity = records::recordIdentity(stationName, operatorName);

    // station returns here, before the port resolution below, and gets the records path, identity
    // and bridge setting through its own options.
    if (station->parsed()) {
        stationOptions.database = recordsFile;
        stationOptions.identity = identity;
        stationOptions.acceptGenericBridge =
            (device.settings.debug & session::kDebugAcceptEa60) != 0;
        stationOptions.device = device;
        return cli::runStation(stationOptions);
    }

    const auto verifyCommand = [&](const cli::DeviceOptions& o) {
        return allDifferences ? cli::runVerifyAllDifferences(o, file) : cli::runVerify(o, file);
    };
    std::vector<cli::DeviceTarget> devices;
    // Only the parsed command reaches resolvePorts. An empty result prints the resolver's message
    // and returns its exit status.
    for (auto* command : {info, write, verify, read, erase, firmware}) {
        if (!command->parsed()) continue;
        const auto choice = cli::resolvePorts(
            portArgs, allDevices, (device.settings.debug & session::kDebugAcceptEa60) != 0);
        if (choice.devices.empty()) {
            std::fprintf(stderr, "error: %s", choice.message.c_str());
            return choice.exitStatus;
        }
        // info and read work on one device only, so --all or several --port values are a usage
        // error for them.
        if (choice.devices.size() > 1 && (command == info || command == read)) {
            std::fprintf(stderr, "error: %s takes one device\n", command->get_name().c_str());
            return cli::kExitUsage;
        }
        devices = choice.devices;
        // The first device is kept in device itself, which is what runInfo and the single-device
        // path use.
        device.port = devices.front().port;
        device.serialNumber = devices.front().serialNumber;
    }
    std::unique_ptr<records::RecordStore> recordStore;
    cli::RecordContext context;
    for (auto* command : {write, verify, read, erase, firmware}) {
        if (!command->parsed()) continue;
        std::string error;
        const auto path = recordsFile.empty() ? records::defaultRecordsPath() : recordsFile;
        // Opens the default records path unless --records was given. info is not in this loop, so
        // it never opens a store.
        recordStore = records::RecordStore::open(path, error);
        // The device is still worth programming; the missing record is said plainly.
        if (!recordStore)
            std::fprintf(stderr, "warning: no record will be kept: %s\n", error.c_str());
        context.store = recordStore.get();
        context.identity = identity;
        context.operation = command->get_name();
        // The record names the file read into for read and the input file for write, verify and
        // firmware; erase names none.
        if (command == read) context.file = output;
        if (command == write || command == verify || command == firmware) context.file = file;
        if (checksums) {
            context.checksums = checksums;
            context.fileDigest = checksums->file;
        } else if (command == firmware) {
            if (const auto bytes = common::readFile(file))
                context.fileDigest = records::digestOf(*bytes);
        }
    }
    // Wraps a generic per-device lambda into the std::function that runOnEveryDevice takes. For
    // text output it then appends the checksums; for read, they appear only when the run
    // succeeded.
    const auto each = [&](auto run) {
        const int status = runOnEveryDevice(
            devices, device, context, [&](const cli::DeviceOptions& own) { return run(own); });
        // The text summary ends with the checksums of the file written, compared or saved.
        if (!device.json)
            if (const auto sums = resultChecksums(status == cli::kExitSuccess))
                std::fprintf(stderr, "%s", records::checksumText(*sums).c_str());
        return status;
    };
    if (write->parsed()) return each([&](const auto& o) { return cli::runWrite(o, file); });
    if (verify->parsed()) return each([&](const auto& o) { return verifyCommand(o); });
    if (read->parsed()) return each([&](const auto& o) { return cli::runRead(o, output); });
    if (erase->parsed()) return each([&](const auto& o) { return cli::runErase(o); });
    if (firmware->parsed()) return each([&](const auto& o) { return cli::runFirmware(o, file); });
    if (info->parsed()) return cli::runInfo(device);
    if (convert->parsed()) return cli::runConvert(convertOptions);
    if (pack->parsed()) {
        // pack needs exactly one geometry source. The command line already rejects giving both
        // --flash and --port.
        if (packOptions.flash.empty() && device.port.empty()) {
            std::fprintf(stderr, "error: pack needs --flash SIZE or --port PATH\n");
            return cli::kExitUsage;
        }
        return cli::runPack(packOptions);
    }
    if (show->parsed()) return cli::runShow(showOptions);
    // Reached when the parsed subcommand matched none of the branches above.
    return cli::kExitUsage;
}

}  // namespace
