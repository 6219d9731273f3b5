#pragma once

// SIGINT and SIGTERM for tobrine-cli. Outside a device operation a signal removes the temporary
// files in use and ends the program at once with 128 + the signal. While a device operation
// holds an InterruptDeferral, the signal is only noted: the operation stops after its current
// step, its owner ends the progress line and the program exits with 128 + the signal.
namespace tobrine::cli {

void installInterruptHandlers();

// For a program that runs until stopped (the station): from now on the first SIGINT or SIGTERM
// is only noted (stopRequested()) and the running operations go on to their end; a second one
// removes the temporary files and ends the program at once with 128 + the signal.
void useGracefulStop();
// The first signal received in that mode, or 0.
int stopRequested();

// The signal received (SIGINT or SIGTERM), or 0.
int interruptSignal();
// The signal received, or 0, and forgets it: for a command that asks before it stops.
int takeInterruptSignal();
// The exit status for a received signal: 130 for SIGINT, 143 for SIGTERM.
int interruptExitStatus();

class InterruptDeferral {
  public:
    InterruptDeferral();
    ~InterruptDeferral();
    InterruptDeferral(const InterruptDeferral&) = delete;
    InterruptDeferral& operator=(const InterruptDeferral&) = delete;
};

}  // namespace tobrine::cli
