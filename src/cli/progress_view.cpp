/*
 * Turns worker events into output in the style that progressStyleFor picks. show keeps the last
 * status and position, drawBar redraws one stderr line in place with '\r', and finish ends that
 * line. JSON goes to stdout, the other styles go to stderr.
 */
#include "cli/progress_view.h"

#include <unistd.h>

#include "cli/json_output.h"

namespace tobrine::cli {

ProgressStyle progressStyleFor(bool json) {
    if (json) return ProgressStyle::Json;
    return ::isatty(STDERR_FILENO) ? ProgressStyle::Bar : ProgressStyle::Lines;
}

void ProgressView::show(const link::WorkerEvent& event) {
    if (const auto* status = std::get_if<link::StatusEvent>(&event)) {
        lastStatus_ = status->text;
        if (style_ == ProgressStyle::Json) {
            std::printf("%s\n", jsonText({{"event", "status"}, {"text", status->text}}).c_str());
        } else if (style_ == ProgressStyle::Lines) {
            std::fprintf(stderr, "%s\n", status->text.c_str());
        } else {
            drawBar();
        }
    } else if (const auto* progress = std::get_if<link::ProgressEvent>(&event)) {
        // An unchanged position redraws nothing, but JSON reports every progress event. The Lines
        // style prints no progress at all.
        if (progress->position == position_ && style_ != ProgressStyle::Json) return;
        position_ = progress->position;
        if (style_ == ProgressStyle::Json) {
            std::printf("%s\n", jsonText({{"event", "progress"}, {"position", position_}}).c_str());
        } else if (style_ == ProgressStyle::Bar) {
            drawBar();
        }
    }
    // Flushing after each event lets a reader of stdout get each JSON line at once.
    std::fflush(stdout);
}

void ProgressView::drawBar() {
    constexpr int kWidth = 30;
    // The position is taken as a percent: 42 with a width of 30 fills 12 cells.
    const int filled = position_ * kWidth / 100;
    // The filled and empty parts are cut from the fixed 30-character runs. The status is padded or
    // cut to 50 columns, so a shorter status fully covers a longer one from before.
    std::fprintf(stderr, "\r[%.*s%.*s] %3d%%  %-50.50s", filled, "##############################",
                 kWidth - filled, "                              ", position_, lastStatus_.c_str());
    std::fflush(stderr);
    barShown_ = true;
}

void ProgressView::finish() {
    if (barShown_) std::fprintf(stderr, "\n");
    barShown_ = false;
}

}  // namespace tobrine::cli
