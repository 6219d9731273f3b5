// tobrine-emu: a virtual device on a pseudo-terminal. Prints the pty path alone on the first
// line of standard output, announces itself for port discovery and serves until SIGINT or
// SIGTERM, which save the state file.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/version.h"
#include "emu/command_line.h"
#include "emu/pty_server.h"
#include "emu/virtual_device.h"
#include "link/discovery.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void onSignal(int) {
    gStop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("tobrine-emu %s\n", tobrine::common::kVersionText);
        return 0;
    }
    using namespace tobrine;
    const auto commandLine = emu::parseCommandLine({argv + 1, argv + argc});
    if (!commandLine.options) {
        std::fprintf(commandLine.exitStatus == 0 ? stdout : stderr, "%s\n",
                     commandLine.message.c_str());
        return commandLine.exitStatus;
    }
    const auto& options = commandLine.options;
    // Found now rather than after a session whose flash would then be lost.
    if (const std::string problem = emu::stateFileProblem(options->stateFile); !problem.empty()) {
        std::fprintf(stderr, "tobrine-emu: cannot save the state file %s\n", problem.c_str());
        return 1;
    }

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // The stop signals stay blocked except while the server waits, so one that arrives between
    // its check of the flag and its wait still ends that wait at once.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    emu::VirtualDevice device(*options);
    emu::PtyServer server(device);
    if (!server.open(error)) {
        std::fprintf(stderr, "tobrine-emu: %s\n", error.c_str());
        return 1;
    }
    // Announced before the path is printed, so whoever waits for the path also finds it.
    const std::filesystem::path announceDir = options->announceDir.empty()
                                                  ? link::DiscoveryOptions::defaultAnnounceDir()
                                                  : std::filesystem::path(options->announceDir);
    const auto announceFile = link::writeAnnouncement(
        announceDir, {server.path(), "Tobrine virtual device", static_cast<long>(::getpid()),
                      options->serialNumber.empty() ? "TBEMU" + std::to_string(::getpid())
                                                    : options->serialNumber});
    // Serving goes on: the device is still reachable by its path, just not listed.
    if (announceFile.empty())
        std::fprintf(stderr,
                     "tobrine-emu: cannot announce in %s (it must be a folder of this user with "
                     "mode 0700); not listed by port discovery\n",
                     announceDir.c_str());
    std::printf("%s\n", server.path().c_str());
    std::fflush(stdout);

    server.serve(gStop);

    int status = 0;
    if (!device.saveState()) {
        std::fprintf(stderr, "tobrine-emu: cannot save the state file %s\n",
                     options->stateFile.c_str());
        status = 1;
    }
    std::error_code ec;
    if (!announceFile.empty()) std::filesystem::remove(announceFile, ec);
    return status;
}
