/*
 * Builds the texts of the terminal progress display and of the end summary from the figures alone.
 * progressLine takes the bar's fraction from the byte counts when a total is known, and from the
 * percent otherwise. Byte counts go through byteCountText, and the rate is the bytes divided by
 * the elapsed seconds.
 */
#include "cli/progress_bar.h"

#include <algorithm>

#include "common/format.h"
#include "session/time_left.h"

namespace tobrine::cli {

// The units are binary. Below 1024 the count is in whole bytes, below 1 MiB it is in KiB with one
// decimal, and above that in MiB with two decimals: 1536 gives "1.5 KiB".
std::string byteCountText(std::uint64_t bytes) {
    if (bytes < 1024) return common::format("%llu B", static_cast<unsigned long long>(bytes));
    if (bytes < std::uint64_t{1024} * 1024)
        return common::format("%.1f KiB", static_cast<double>(bytes) / 1024);
    return common::format("%.2f MiB", static_cast<double>(bytes) / (1024 * 1024));
}

namespace {

std::string rateText(std::uint64_t bytes, double seconds) {
    // With no elapsed time the rate is "-", so there is no division by zero. Otherwise the rate is
    // cut to whole bytes per second before it is formatted.
    if (seconds <= 0) return "-";
    return byteCountText(static_cast<std::uint64_t>(static_cast<double>(bytes) / seconds)) + "/s";
}

}  // namespace

std::string progressLine(const ProgressFigures& f, int barWidth) {
    // The percent is clamped to 0..100 and the byte ratio is capped at 1, so filled never exceeds
    // barWidth. For example, 1.2 of 2.9 MiB at width 24 gives a fraction of 0.414, 9 '#' and "
    // 41%".
    const double fraction =
        f.bytesTotal == 0
            ? std::clamp(f.percent, 0, 100) / 100.0
            : std::min(1.0, static_cast<double>(f.bytesDone) / static_cast<double>(f.bytesTotal));
    const int filled = static_cast<int>(fraction * barWidth);
    std::string line;
    if (!f.device.empty()) line += f.device + "  ";
    line += "[" + std::string(static_cast<std::size_t>(filled), '#') +
            std::string(static_cast<std::size_t>(barWidth - filled), '.') + "]";
    line += common::format(" %3d%%", static_cast<int>(fraction * 100));
    if (f.projects > 0) line += common::format("  project %d/%d", f.project, f.projects);
    // Only one of phase and text is shown, and phase wins.
    if (!f.phase.empty())
        line += "  " + f.phase;
    else if (!f.text.empty())
        line += "  " + f.text;
    if (f.bytesTotal > 0) {
        line += "  " + byteCountText(f.bytesDone) + "/" + byteCountText(f.bytesTotal);
        line += "  " + rateText(f.bytesDone, f.seconds);
    }
    if (f.secondsLeft) line += "  " + session::timeLeftText(*f.secondsLeft);
    return line;
}

std::string summaryText(std::uint64_t bytes, double seconds) {
    return byteCountText(bytes) + common::format(" in %.1f s", seconds) + " (" +
           rateText(bytes, seconds) + ")";
}

}  // namespace tobrine::cli
