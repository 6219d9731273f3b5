/*
 * Keeps SIGINT and SIGTERM state in process-wide atomics: the handler writes them, and the query
 * functions and InterruptDeferral read or change them. Normally a signal is recorded and ends the
 * process with 128 + the signal after removing temporary files, unless a deferral is alive, in
 * which case it is only recorded. In graceful-stop mode, the first signal is recorded in
 * stopSignal alone and a second one exits.
 */
#include "cli/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "common/temporary_files.h"

namespace tobrine::cli {

namespace {

std::atomic<int> received{0};
std::atomic<int> deferrals{0};
std::atomic<bool> gracefulStop{false};
std::atomic<int> stopSignal{0};

extern "C" void onInterrupt(int signal) {
    if (gracefulStop.load()) {
        // The first signal asks for a stop once the running work is done; a second one ends
        // the program at once.
        if (stopSignal.exchange(signal) == 0) return;
        common::removeTemporaryFiles();
        ::_exit(128 + signal);
    }
    received.store(signal);
    if (deferrals.load() > 0) return;
    common::removeTemporaryFiles();
    ::_exit(128 + signal);
}

}  // namespace

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by a deferred signal are restarted instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

void useGracefulStop() {
    gracefulStop.store(true);
}

int stopRequested() {
    return stopSignal.load();
}

int interruptSignal() {
    return received.load();
}

int takeInterruptSignal() {
    return received.exchange(0);
}

int interruptExitStatus() {
    return 128 + received.load();
}

InterruptDeferral::InterruptDeferral() {
    deferrals.fetch_add(1);
}

InterruptDeferral::~InterruptDeferral() {
    deferrals.fetch_sub(1);
}

}  // namespace tobrine::cli
