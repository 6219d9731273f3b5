#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emu/device_options.h"

// tobrine-emu's command line.
namespace tobrine::emu {

// The result of reading tobrine-emu's command line: the options, or what to print and the
// exit status (0 after --help, 2 for a bad or unknown argument, which the message names).
struct CommandLine {
    std::optional<DeviceOptions> options;
    int exitStatus = 0;
    std::string message;
};

// Parses tobrine-emu's arguments (argv[0] excluded).
CommandLine parseCommandLine(const std::vector<std::string>& args);

// Empty when the state file can be saved at the end (the file, or a new file beside it, can be
// written); else why not, with the system's reason.
std::string stateFileProblem(const std::string& stateFile);

}  // namespace tobrine::emu
