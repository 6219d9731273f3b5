#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/operation_event.h"
#include "cli/progress_bar.h"
#include "common/message_sink.h"
#include "records/phase_clock.h"

// How a device command shows what happens: progress bars at a terminal, plain lines otherwise,
// or JSON events; a log file gets every event as a line in any case.
namespace tobrine::cli {

enum class ReportStyle { Bar, Lines, Json };

// The bar when stderr is a terminal, else plain lines; JSON when asked for.
ReportStyle reportStyleFor(bool json);

struct ReportOutput {
    ReportStyle style = ReportStyle::Lines;
    bool quiet = false;        // texts: only errors and the end summary
    std::FILE* out = stdout;   // JSON events
    std::FILE* err = stderr;   // texts and bars
    std::FILE* log = nullptr;  // every event, timestamped
    // Seconds since the command started; tests pass a fake.
    std::function<double()> clock;
};

// Where the reporters of one command write. Several devices of one run share it, so it writes
// whole lines under one lock and keeps one bar line per device.
class ReportChannel {
  public:
    explicit ReportChannel(ReportOutput output);
    ~ReportChannel();
    ReportChannel(const ReportChannel&) = delete;
    ReportChannel& operator=(const ReportChannel&) = delete;

    const ReportOutput& output() const { return output_; }
    // The checksums each result event carries (null for none), asked for when an operation
    // ends: write and verify give the file's, read those of the file it saved.
    using ChecksumSource = std::function<std::optional<records::ProjectFileChecksums>(bool ok)>;
    void setResultChecksums(ChecksumSource checksums) { resultChecksums_ = std::move(checksums); }
    std::optional<records::ProjectFileChecksums> resultChecksums(bool ok) const {
        return resultChecksums_ ? resultChecksums_(ok) : std::nullopt;
    }
    double now() const;

    // A bar slot for one device; bars are drawn in slot order.
    std::size_t addSlot();
    std::size_t slots();
    void json(const std::string& line);
    // A text line on stderr (the bars move below it).
    void text(const std::string& line);
    void log(const std::string& line);
    void bar(std::size_t slot, const std::string& line);
    // Takes a device's bar away at the next redraw (its operation ended).
    void dropBar(std::size_t slot);
    // Ends the bar display, so later output starts on a fresh line.
    void finishBars();

  private:
    void clearBarsLocked();
    void drawBarsLocked();

    ReportOutput output_;
    ChecksumSource resultChecksums_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::vector<std::string> bars_;
    std::size_t barsShown_ = 0;
};

// The events of one operation on one device, shown as the channel's style asks.
class OperationReporter {
  public:
    OperationReporter(ReportChannel& channel, OperationPlace place);

    const OperationPlace& place() const { return place_; }
    // The bytes a successful operation has handled, for its summary, when the operation does
    // not report its transfer itself.
    void setTotalBytes(std::uint64_t total) { summaryBytes_ = total; }
    void setProject(int project, int projects);
    void setPhase(const std::string& phase);

    void status(const std::string& text);
    // The progress bar of the current step, 0 to 100.
    void progress(int percent);
    // The whole operation's bytes done of its total, when the operation reports them.
    void transfer(std::uint64_t done, std::uint64_t total);
    // The session's estimate of the time left, shown by the next bar.
    void setSecondsLeft(std::optional<double> seconds) { secondsLeft_ = seconds; }
    void message(common::MessageKind kind, const std::string& text);
    void question(const std::string& text, bool answer, const std::string& answeredBy);
    // One run of differing bytes of a project, told as text unless the style is JSON; shown
    // even when quiet, as it is what the command was asked for.
    void difference(int project, const OperationEvent::Range& range, const std::string& text);
    // The end: the result event, or the summary line (bytes, time, rate) or the failure.
    void result(bool ok, std::optional<std::uint32_t> code, const std::string& text,
                std::optional<OperationEvent::Difference> difference = std::nullopt);

    ProgressFigures figures() const;
    // The seconds spent in each phase so far, in the order the phases were first entered.
    std::vector<std::pair<std::string, double>> phaseSeconds() const;
    double seconds() const { return channel_.now() - started_; }

  private:
    OperationEvent event(EventType type) const;
    std::string labelled(const std::string& text) const;
    void emit(const OperationEvent& event, const std::string& text);
    void emitProgress();
    void drawBar();

    ReportChannel& channel_;
    OperationPlace place_;
    std::size_t slot_;
    double started_;
    std::uint64_t summaryBytes_ = 0;
    std::uint64_t bytesDone_ = 0;
    std::uint64_t bytesTotal_ = 0;  // 0 until the operation reports its transfer
    int percent_ = 0;
    std::optional<double> secondsLeft_;
    std::string status_;
    records::PhaseClock phases_;
};

// A message sink that shows through a reporter and answers questions from --yes, the user at
// a terminal, or refuses them (and says so) when nobody can answer.
class ReportingSink final : public common::MessageSink {
  public:
    ReportingSink(OperationReporter& reporter, bool assumeYes, std::FILE* input = stdin);
    using common::MessageSink::ask;
    void show(const common::Message& message) override;
    bool ask(std::string_view question, std::string_view title = {}) override;
    const std::string& lastError() const { return lastError_; }

  private:
    OperationReporter& reporter_;
    bool assumeYes_;
    std::FILE* input_;
    std::string lastError_;
};

}  // namespace tobrine::cli
