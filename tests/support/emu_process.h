#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

// Runs tobrine-emu as a child process, for end-to-end tests and demos: starts it, takes the pty
// path from the first line of its output, and stops it with SIGTERM (which saves its state
// file) when asked or when destroyed.
namespace tobrine::testing {

class EmuProcess {
  public:
    EmuProcess() = default;
    ~EmuProcess();
    EmuProcess(const EmuProcess&) = delete;
    EmuProcess& operator=(const EmuProcess&) = delete;

    // False with error set when the program can't be started or prints no path in time.
    bool start(const std::string& executable, const std::vector<std::string>& args,
               std::string& error);
    const std::string& ptyPath() const { return ptyPath_; }
    pid_t pid() const { return pid_; }
    // SIGTERM and wait; the exit status (-1 when not running or killed by a signal).
    int stop();

  private:
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    std::string ptyPath_;
};

}  // namespace tobrine::testing
