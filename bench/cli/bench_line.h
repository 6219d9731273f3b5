#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/file_io.h"

extern char** environ;

// What the CLI benchmarks share: starting a program with its output redirected, and a folder
// holding one line's project file (a 256 KiB SPI flash image) in which only the devices the
// benchmark starts are found and its records stay.
namespace tobrine::bench {

// Starts a program with stdout into `out` and stderr thrown away; -1 when it could not start.
inline pid_t spawn(std::vector<std::string> args, const std::filesystem::path& out) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a program to its end with its output thrown away; its exit status, -1 when it could not
// run or did not exit.
inline int run(std::vector<std::string> args) {
    const pid_t pid = spawn(std::move(args), "/dev/null");
    if (pid < 0) return -1;
    int status = -1;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes `dir` the benchmark's world and packs the line's project file into it; the file's
// path, or empty when pack failed.
inline std::filesystem::path prepareLine(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);  // only these devices are found
    ::setenv("TOBRINE_RECORDS", (dir / "records.sqlite").c_str(), 1);
    std::vector<std::uint8_t> image(256 * 1024);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);
    common::writeFileAtomically(dir / "image.bin", image);
    std::ofstream(dir / "line.toml") << "[[project]]\ndescription = \"bench\"\nfamily = \"FLASH\"\n"
                                        "interface = \"SPI\"\npart = \"M25P16\"\n"
                                        "data = \"image.bin\"\n";
    const auto project = dir / "line.pprj";
    if (run({TOBRINE_CLI_PATH, "pack", (dir / "line.toml").string(), "-o", project.string(),
             "--flash", "4M"}) != 0)
        return {};
    return project;
}

}  // namespace tobrine::bench
