#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The texts of the terminal progress display and of the end summary: pure functions of the
// figures, so they are tested without a terminal or a clock.
namespace tobrine::cli {

struct ProgressFigures {
    std::string device;  // a short name of the device when several run at once; else empty
    int project = 0;     // 1-based; 0 outside any project
    int projects = 0;
    std::string phase;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;  // 0: unknown; the bar then follows percent
    int percent = 0;
    std::string text;                   // the status line, shown when there is no phase
    double seconds = 0;                 // since the operation started
    std::optional<double> secondsLeft;  // the session's estimate, once it has one
};

// "[#######.........]  42%  project 2/7  program  1.2/2.9 MiB  48.1 KiB/s  0:37 left"
std::string progressLine(const ProgressFigures& figures, int barWidth = 24);

// "512 B", "12.0 KiB", "3.40 MiB".
std::string byteCountText(std::uint64_t bytes);
// "2.87 MiB in 12.3 s (238.7 KiB/s)".
std::string summaryText(std::uint64_t bytes, double seconds);

}  // namespace tobrine::cli
