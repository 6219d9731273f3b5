/*
 * Forks and execs a program with its standard output on a pipe, reads the first line of that
 * output as the pty path, and on stop sends SIGTERM, reaps the child and closes the pipe. stop is
 * also called from the destructor. It resets pid_ and stdoutFd_, so a second call returns -1.
 */
#include "emu_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <cstring>

namespace tobrine::testing {

EmuProcess::~EmuProcess() {
    stop();
}

bool EmuProcess::start(const std::string& executable, const std::vector<std::string>& args,
                       std::string& error) {
    int pipeFds[2];
    // O_CLOEXEC stops both pipe ends from surviving execv, but dup2 gives the child a copy on fd 1
    // without that flag, so only its stdout stays connected.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<std::string> argvStrings{executable};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argvStrings.size() + 1);
    // argv points into argvStrings, which must stay alive until execv.
    for (auto& s : argvStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ < 0) {
        error = std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (pid_ == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::execv(executable.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    stdoutFd_ = pipeFds[0];

    // The first line is the pty path.
    std::string line;
    for (;;) {
        pollfd p{stdoutFd_, POLLIN, 0};
        // Each byte gets up to five seconds. A timeout, a poll error, EOF or a read error all end
        // the wait.
        if (::poll(&p, 1, 5000) <= 0) break;
        char c = 0;
        // One byte at a time, so nothing after the newline is taken from the pipe.
        if (::read(stdoutFd_, &c, 1) != 1) break;
        if (c == '\n') {
            ptyPath_ = line;
            return true;
        }
        line += c;
    }
    error = "tobrine-emu printed no pty path";
    // Reaps the child and closes the pipe when no path came.
    stop();
    return false;
}

int EmuProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
    stdoutFd_ = -1;
    // A child that dies of the SIGTERM itself gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tobrine::testing
