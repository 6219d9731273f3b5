/*
 * Shows a device command's events as terminal bars, plain lines or JSON, and logs every event that
 * has a text. ReportChannel is the one output point that all devices of a run share: under one
 * mutex it writes JSON to out, text lines and bars to err, and timestamped lines to log, and it
 * keeps one bar line per slot. Each OperationReporter takes a slot when it is built and turns its
 * calls into an OperationEvent, which emit sends out as JSON or to the log; it then prints a text
 * line or redraws its bar as the style asks. Every text line first erases the bars, then prints,
 * then redraws them, so the bars stay at the bottom. ReportingSink passes messages to a reporter
 * and settles questions from --yes, the user at a terminal, or by refusing.
 */
#include "cli/operation_reporter.h"

#include <unistd.h>

#include <utility>

#include "cli/console_sink.h"
#include "common/format.h"
#include "common/text_safety.h"

namespace tobrine::cli {

ReportStyle reportStyleFor(bool json) {
    if (json) return ReportStyle::Json;
    // Bars move the cursor, so they are chosen only when stderr is a terminal; a pipe or a file
    // gets plain lines instead.
    return ::isatty(STDERR_FILENO) ? ReportStyle::Bar : ReportStyle::Lines;
}

// --- ReportChannel -------------------------------------------------------------------------

ReportChannel::ReportChannel(ReportOutput output)
    : output_(std::move(output)), start_(std::chrono::steady_clock::now()) {}

ReportChannel::~ReportChannel() {
    // The bars are left as drawn and the cursor moves to a fresh line, so output after the channel
    // is gone does not overwrite the last bar.
    finishBars();
}

double ReportChannel::now() const {
    // An injected clock takes the place of the steady clock, which counts from the channel's
    // construction.
    if (output_.clock) return output_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::size_t ReportChannel::addSlot() {
    std::lock_guard lock(mutex_);
    bars_.emplace_back();
    // Slots are never removed, since dropBar only empties one, so an index stays valid for the
    // channel's whole life.
    return bars_.size() - 1;
}

std::size_t ReportChannel::slots() {
    std::lock_guard lock(mutex_);
    return bars_.size();
}

void ReportChannel::json(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::fprintf(output_.out, "%s\n", line.c_str());
    std::fflush(output_.out);
}

void ReportChannel::text(const std::string& line) {
    std::lock_guard lock(mutex_);
    // The bars are erased first and drawn again after the line, which keeps them below every text
    // line.
    clearBarsLocked();
    // Messages carry text from files and devices (descriptions, names): it cannot move the
    // cursor or ring the bell, whatever message brings it.
    std::fprintf(output_.err, "%s\n", common::escapeControlsKeepingLines(line).c_str());
    drawBarsLocked();
    std::fflush(output_.err);
}

void ReportChannel::log(const std::string& line) {
    // The log stream is checked before locking, as output_ does not change after construction.
    if (output_.log == nullptr) return;
    std::lock_guard lock(mutex_);
    std::fprintf(output_.log, "[%9.3f] %s\n", now(),
                 common::escapeControlsKeepingLines(line).c_str());
    std::fflush(output_.log);
}

void ReportChannel::bar(std::size_t slot, const std::string& line) {
    std::lock_guard lock(mutex_);
    // An unknown slot or an unchanged line causes no redraw, so repeated progress with the same
    // text writes nothing to the terminal.
    if (slot >= bars_.size() || bars_[slot] == line) return;
    bars_[slot] = line;
    clearBarsLocked();
    drawBarsLocked();
    std::fflush(output_.err);
}

void ReportChannel::dropBar(std::size_t slot) {
    std::lock_guard lock(mutex_);
    // An empty line is skipped by drawBarsLocked, but the screen changes only at the next clear
    // and draw.
    if (slot < bars_.size()) bars_[slot].clear();
}

void ReportChannel::finishBars() {
    std::lock_guard lock(mutex_);
    // The newline leaves the cursor below the last bar, so the bars stay on screen as drawn.
    if (barsShown_ > 0) std::fprintf(output_.err, "\n");
    barsShown_ = 0;
    for (auto& b : bars_) b.clear();
}

// The bars stand on the last lines written, the cursor at the end of the last one.
void ReportChannel::clearBarsLocked() {
    if (barsShown_ == 0) return;
    // The cursor sits at the end of the bottom bar. Each loop step erases a line and moves up one,
    // and the last erase clears the top bar. With 3 bars shown, that is two erase-and-up steps and
    // one erase, which leaves the cursor at column 0 where the bars began.
    for (std::size_t i = 1; i < barsShown_; ++i) std::fprintf(output_.err, "\r\033[K\033[A");
    std::fprintf(output_.err, "\r\033[K");
    barsShown_ = 0;
}

void ReportChannel::drawBarsLocked() {
    bool first = true;
    for (const auto& b : bars_) {
        if (b.empty()) continue;
        // The bars are joined by newlines, but the last one gets none, so the cursor stays at its
        // end as clearBarsLocked expects; empty slots are neither drawn nor counted.
        std::fprintf(output_.err, "%s%s", first ? "" : "\n", b.c_str());
        first = false;
        ++barsShown_;
    }
}

// --- OperationReporter ---------------------------------------------------------------------

OperationReporter::OperationReporter(ReportChannel& channel, OperationPlace place)
    : channel_(channel),
      place_(std::move(place)),
      slot_(channel.addSlot()),
      started_(channel.now()) {}

void OperationReporter::setProject(int project, int projects) {
    place_.project = project;
    place_.projects = projects;
}

void OperationReporter::setPhase(const std::string& phase) {
    // The phase clock runs on the channel's time, so the phase seconds and seconds() are measured
    // alike.
    phases_.enter(phase, channel_.now());
    place_.phase = phase;
}

std::vector<std::pair<std::string, double>> OperationReporter::phaseSeconds() const {
    return phases_.seconds(channel_.now());
}

ProgressFigures OperationReporter::figures() const {
    ProgressFigures f;
    // A device label is shown only when several devices share the channel.
    if (channel_.slots() > 1)
        f.device = place_.serialNumber.empty() ? place_.port : place_.serialNumber;
    f.project = place_.project;
    f.projects = place_.projects;
    f.phase = place_.phase;
    f.bytesTotal = bytesTotal_;
    f.bytesDone = bytesDone_;
    f.percent = percent_;
    f.text = status_;
    f.seconds = seconds();
    f.secondsLeft = secondsLeft_;
    return f;
}

OperationEvent OperationReporter::event(EventType type) const {
    OperationEvent e;
    e.type = type;
    e.place = place_;
    return e;
}

// Texts of several devices at once are told apart by the device's serial number (or port).
std::string OperationReporter::labelled(const std::string& text) const {
    if (channel_.slots() < 2) return text;
    return (place_.serialNumber.empty() ? place_.port : place_.serialNumber) + ": " + text;
}

void OperationReporter::emit(const OperationEvent& event, const std::string& text) {
    const auto& out = channel_.output();
    // JSON lines are written only in the Json style. The log gets a line only when the text is not
    // empty, so progress events, which are emitted with empty text, never reach the log.
    if (out.style == ReportStyle::Json) channel_.json(eventLine(event));
    if (!text.empty())
        channel_.log(place_.port + " " + std::string(eventTypeName(event.type)) + ": " + text);
}

void OperationReporter::drawBar() {
    if (channel_.output().style != ReportStyle::Bar || channel_.output().quiet) return;
    ProgressFigures f = figures();
    channel_.bar(slot_, progressLine(f));
}

void OperationReporter::status(const std::string& text) {
    status_ = text;
    OperationEvent e = event(EventType::Status);
    e.text = text;
    emit(e, text);
    const auto& out = channel_.output();
    // In the Bar style a status reaches the screen only as the bar's text; quiet leaves it out of
    // the Lines style.
    if (out.style == ReportStyle::Lines && !out.quiet) {
        channel_.text(labelled(text));
    }
    drawBar();
}

void OperationReporter::progress(int percent) {
    // An unchanged percent sends no event and causes no redraw; transfer() drops unchanged byte
    // counts in the same way.
    if (percent == percent_) return;
    percent_ = percent;
    emitProgress();
}

void OperationReporter::transfer(std::uint64_t done, std::uint64_t total) {
    if (done == bytesDone_ && total == bytesTotal_) return;
    bytesDone_ = done;
    bytesTotal_ = total;
    emitProgress();
}

void OperationReporter::emitProgress() {
    OperationEvent e = event(EventType::Progress);
    e.percent = percent_;
    e.bytesTotal = bytesTotal_;
    e.bytesDone = bytesDone_;
    emit(e, {});
    drawBar();
}

void OperationReporter::message(common::MessageKind kind, const std::string& text) {
    OperationEvent e = event(EventType::Message);
    e.text = text;
    e.level = kind == common::MessageKind::Error     ? "error"
              : kind == common::MessageKind::Warning ? "warning"
                                                     : "information";
    emit(e, text);
    const auto& out = channel_.output();
    // In the Json style the message has already gone out as an event; quiet keeps only errors as
    // text.
    if (out.style == ReportStyle::Json) return;
    if (out.quiet && kind != common::MessageKind::Error) return;
    const std::string prefix = kind == common::MessageKind::Error     ? "error: "
                               : kind == common::MessageKind::Warning ? "warning: "
                                                                      : "";
    channel_.text(labelled(prefix + text));
}

void OperationReporter::difference(int project, const OperationEvent::Range& range,
                                   const std::string& text) {
    OperationEvent e = event(EventType::Difference);
    e.place.project = project;
    e.range = range;
    emit(e, text);
    if (channel_.output().style != ReportStyle::Json) channel_.text(labelled(text));
}

void OperationReporter::question(const std::string& text, bool answer,
                                 const std::string& answeredBy) {
    OperationEvent e = event(EventType::Question);
    e.text = text;
    e.answer = answer;
    e.answeredBy = answeredBy;
    // A question is only logged and sent as JSON, never printed as a text line here.
    emit(e, text + (answer ? " -> yes (" : " -> no (") + answeredBy + ")");
}

void OperationReporter::result(bool ok, std::optional<std::uint32_t> code, const std::string& text,
                               std::optional<OperationEvent::Difference> difference) {
    // On success the figures are completed: bytesDone_ becomes the reported total, or failing that
    // summaryBytes_. For example, setTotalBytes(4096) with no transfer() gives 4096 done bytes. A
    // failure keeps the bytes where they stopped.
    if (ok) {
        percent_ = 100;
        if (bytesTotal_ != 0)
            bytesDone_ = bytesTotal_;
        else if (summaryBytes_ != 0)
            bytesDone_ = summaryBytes_;
    }
    // The final figures are drawn before dropBar; the text() call below then erases this bar,
    // prints the summary and redraws only the other devices' bars.
    drawBar();
    OperationEvent e = event(EventType::Result);
    e.ok = ok;
    e.code = code;
    e.text = text;
    e.bytesDone = bytesDone_;
    e.seconds = seconds();
    e.difference = difference;
    // The checksums come from the channel's single source, asked with this operation's outcome.
    e.checksums = channel_.resultChecksums(ok);
    const std::string summary =
        place_.operation + (ok ? " done: " + summaryText(e.bytesDone, e.seconds)
                               : " failed" + (text.empty() ? "" : ": " + text));
    emit(e, summary);
    if (channel_.output().style != ReportStyle::Json) {
        // The summary takes the place of this device's bar; the others keep theirs.
        channel_.dropBar(slot_);
        channel_.text(labelled(summary));
    }
}

// --- ReportingSink -------------------------------------------------------------------------

namespace {
// Questions of devices running at once are put to the user one at a time.
std::mutex gQuestionMutex;
}  // namespace

ReportingSink::ReportingSink(OperationReporter& reporter, bool assumeYes, std::FILE* input)
    : reporter_(reporter), assumeYes_(assumeYes), input_(input) {}

void ReportingSink::show(const common::Message& message) {
    // Only errors are remembered, and each one replaces the last, so lastError() gives the most
    // recent.
    if (message.kind == common::MessageKind::Error) lastError_ = message.text;
    reporter_.message(message.kind, message.text);
}

bool ReportingSink::ask(std::string_view question, std::string_view) {
    const std::string text(question);
    if (assumeYes_) {
        // The assumed answer is both recorded as a question event and shown as information, so
        // both the log and the screen say that yes was assumed.
        reporter_.question(text, true, "yes-flag");
        reporter_.message(common::MessageKind::Information, text + " [yes: --yes]");
        return true;
    }
    // Without a terminal on input nobody can answer, so the question is refused (false) and an
    // error tells how to answer it.
    if (!::isatty(::fileno(input_))) {
        reporter_.question(text, false, "refused");
        reporter_.message(common::MessageKind::Error,
                          text + "\nthis needs an answer; pass --yes to answer yes");
        return false;
    }
    // The lock covers only the prompt at the terminal, so two devices' questions and answers never
    // interleave.
    std::lock_guard lock(gQuestionMutex);
    const bool yes = askAtTerminal(text, input_, stderr);
    reporter_.question(text, yes, "user");
    return yes;
}

}  // namespace tobrine::cli
