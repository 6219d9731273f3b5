/*
 * Turns tobrine-emu's arguments into DeviceOptions with CLI11. Each option writes into a local
 * DeviceOptions through a callback; numeric ones go through parseNumber against a maximum set per
 * option. Fault rules are collected as text and parsed only after CLI11 accepts the whole line.
 * Help and parse errors become a CommandLine holding a message and an exit status, with no
 * options. stateFileProblem checks in advance whether the state file could be saved.
 */
#include "emu/command_line.h"

#include <CLI/CLI.hpp>
#include <functional>

#include "common/firmware_version.h"
#include "common/format.h"
#include "common/output_check.h"
#include "emu/number_text.h"

namespace tobrine::emu {

namespace {

// A numeric option in C notation (0x hex allowed) up to max, handed to set once it is valid.
void addNumber(CLI::App& app, const std::string& name, std::uint32_t max, const std::string& help,
               const std::function<void(std::uint32_t)>& set) {
    // The value is taken as text so parseNumber decides what a number is. A ValidationError
    // carries the option's name and ends up as exit status 2.
    app.add_option_function<std::string>(
           name,
           [name, max, set](const std::string& text) {
               std::uint32_t value = 0;
               if (!parseNumber(text, max, value))
                   throw CLI::ValidationError(name, "bad value '" + text + "'");
               set(value);
           },
           help)
        ->type_name("N");
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    DeviceOptions o;
    std::vector<std::string> faults;
    CLI::App app{
        "tobrine-emu: a virtual Tobrine device on a pseudo-terminal. Prints the pseudo-terminal's "
        "path on the first line and serves until SIGINT or SIGTERM, which save the state file."};
    app.name("tobrine-emu");
    app.add_option_function<std::string>(
           "--flash",
           [&o](const std::string& size) {
               // The IsMember check rejects anything but the three sizes, so the final branch only
               // serves "4M"; "8M" gives 8u << 20 = 8388608.
               o.flashSize = size == "16M" ? 16u << 20 : size == "8M" ? 8u << 20 : 4u << 20;
           },
           "storage flash size (default 4M)")
        ->check(CLI::IsMember({"4M", "8M", "16M"}));
    // A maximum of 0xFF keeps the value inside the byte it is cast to; the other casts are bounded
    // the same way by their maximum.
    addNumber(app, "--firmware", 0xFF,
              "firmware version byte (default " +
                  common::format("0x%02X", common::kExpectedFirmwareVersion) + ")",
              [&o](std::uint32_t v) { o.firmwareVersion = static_cast<std::uint8_t>(v); });
    addNumber(app, "--build", 0xFFFFFFFF, "firmware build number (default 1000)",
              [&o](std::uint32_t v) { o.build = v; });
    addNumber(app, "--second", 0xFF, "second version byte (default 0x10)",
              [&o](std::uint32_t v) { o.secondVersion = static_cast<std::uint8_t>(v); });
    addNumber(app, "--board-id", 0xFFFF, "board target id (default 0x0001)",
              [&o](std::uint32_t v) { o.boardTargetId = static_cast<std::uint16_t>(v); });
    addNumber(app, "--variant", 0xFF, "board variant byte (default 0)",
              [&o](std::uint32_t v) { o.boardVariant = static_cast<std::uint8_t>(v); });
    addNumber(app, "--baud", 0xFFFFFFFF, "pace bytes as a link of this speed (default: no pacing)",
              [&o](std::uint32_t v) { o.baud = v; });
    // The value splits into three bytes, most significant first: 0x123456 becomes {0x12, 0x34,
    // 0x56}.
    addNumber(app, "--flash-id", 0xFFFFFF, "JEDEC id 0xMMTTCC to report", [&o](std::uint32_t v) {
        o.flashId = std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(v >> 16),
                                                static_cast<std::uint8_t>(v >> 8),
                                                static_cast<std::uint8_t>(v)};
    });
    // A maximum of 600000 ms caps an erase time at ten minutes.
    addNumber(app, "--erase-ms", 600000, "time of one sector erase (default 5)",
              [&o](std::uint32_t v) { o.sectorEraseTime = std::chrono::milliseconds(v); });
    addNumber(app, "--erase-all-ms", 600000, "time of the whole-flash erase (default 50)",
              [&o](std::uint32_t v) { o.eraseAllTime = std::chrono::milliseconds(v); });
    app.add_option("--state", o.stateFile, "file that keeps the flash between runs")
        ->type_name("FILE");
    app.add_option("--announce-dir", o.announceDir,
                   "where to announce the device (default: the user's runtime directory)")
        ->type_name("DIR");
    app.add_option("--serial", o.serialNumber,
                   "serial number to announce (default: TBEMU plus the process id)")
        ->type_name("TEXT");
    app.add_option("--fault", faults,
                   "inject a fault: kind[:cmd=N,skip=N,count=N,value=N], kind one of no-reply, "
                   "late, short, status, bad-data, nak, boot-silence, disconnect (repeatable)")
        ->type_name("RULE");

    CommandLine result;
    try {
        // CLI11 takes a vector argument list last argument first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        // A failed parse or check throws, so fault rules are parsed only on a line CLI11 accepted.
        app.parse(reversed);
        // A bad rule is thrown as a ValidationError so it gets the same exit status and hint as
        // any other bad argument.
        for (const std::string& rule : faults) {
            std::string error;
            auto fault = parseFault(rule, &error);
            if (!fault) throw CLI::ValidationError("--fault", error);
            o.faults.push_back(*fault);
        }
    } catch (const CLI::CallForHelp&) {
        // Help leaves exitStatus at 0 and options empty, so the caller prints the message and
        // stops.
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.exitStatus = 2;
        result.message = std::string(error.what()) + "\nRun with --help for more information.";
        return result;
    }
    // Options are set only on success; every error path returns before this point with options
    // empty.
    result.options = std::move(o);
    return result;
}

// No state file means nothing is saved, so there is no problem to report.
std::string stateFileProblem(const std::string& stateFile) {
    // The state is saved by writing a file beside it and renaming it into place.
    return stateFile.empty() ? std::string() : common::outputProblem(stateFile);
}

}  // namespace tobrine::emu
