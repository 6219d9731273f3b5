// The time left: the estimate's rules on figures, then its accuracy on a paced Update over a
// pseudo-terminal against tobrine-emu.
#include "session/time_left.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "../link/worker_fixtures.h"
#include "emu_process.h"
#include "session/device_session.h"
#include "session/event_pump.h"

namespace tobrine::session {
namespace {

namespace fs = std::filesystem;

// The expected value for samples at which no estimate may be shown.
constexpr std::optional<double> kNone;

struct Sample {
    double fraction;
    double seconds;
    std::optional<double> left;  // what update() gives
};

// In the first run the rate is measured from 1 % at 30 s, so at 5 % and 34 s the bar moves 1 % a
// second and 95 s remain. In the second run the drop to 10 % starts over from 10 % at 10 s, so 20
// % at 12 s gives 5 % a second and 16 s left.
TEST(TimeLeft, ShownOnceTheFirstShareIsDoneAtTheRateSinceWorkFirstMoved) {
    const std::vector<std::vector<Sample>> runs = {
        // A wait before the first block does not count against the rate; nothing below 5 %.
        {{0.0, 0, kNone}, {0.01, 30, kNone}, {0.04, 33, kNone}, {0.05, 34, 95.0}, {0.5, 79, 50.0}},
        // A bar that starts again (the next project of Get Data) is counted afresh.
        {{0.2, 0, kNone}, {0.6, 4, 4.0}, {0.1, 10, kNone}, {0.2, 12, 16.0}, {0.6, 20, 8.0}},
        // Done: nothing left.
        {{0.1, 0, kNone}, {1.0, 9, 0.0}},
        // No movement, no estimate.
        {{0.3, 0, kNone}, {0.3, 5, kNone}},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        TimeLeft estimate;
        estimate.restart();
        for (const Sample& s : runs[r]) {
            const auto left = estimate.update(s.fraction, s.seconds);
            ASSERT_EQ(left.has_value(), s.left.has_value()) << "run " << r << " at " << s.seconds;
            if (left) {
                EXPECT_NEAR(*left, *s.left, 1e-9) << "run " << r << " at " << s.seconds;
            }
        }
    }
}

TEST(TimeLeft, Texts) {
    // Fractions of a second are dropped (7.4 gives 0:07), hours appear only from 3600 s, and
    // negative times show as 0:00.
    EXPECT_EQ(durationText(7.4), "0:07");
    EXPECT_EQ(durationText(754), "12:34");
    EXPECT_EQ(durationText(3725), "1:02:05");
    EXPECT_EQ(durationText(-3), "0:00");
    EXPECT_EQ(timeLeftText(37), "0:37 left");
}

// Carries the worker's events to the test's thread.
class PumpObserver final : public SessionObserver {
  public:
    void statusChanged(std::string_view) override {}
    void post(SessionEvent event) override { pump.post(std::move(event)); }
    EventPump pump;
};

// A steady clock, so changes to the wall clock do not distort the measured durations.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST(TimeLeftOverPty, PacedUpdateIsEstimatedWithinAFifthAtHalfway) {
    const fs::path dir =
        fs::temp_directory_path() / ("tobrine-time-left-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Two projects, so the estimate also spans the erase between them; each a sector, about 11 s on
    // the paced line.
    ASSERT_TRUE(link::testing::writeProjectFile(dir / "two.pprj", {4096, 4096}));
    tobrine::testing::EmuProcess emu;
    std::string error;
    // 230400 baud paces the transfer so that the run lasts long enough to estimate.
    ASSERT_TRUE(emu.start(TOBRINE_BINARY_DIR "/src/emu/tobrine-emu",
                          {"--flash", "4M", "--baud", "230400"}, error))
        << error;

    PumpObserver observer;
    common::SilentSink sink(true);
    SessionEnvironment environment;
    DeviceSession session(observer, sink, environment);
    link::SSerInfo port;
    port.devicePath = emu.ptyPath();
    // The port name is the path without its first five characters, the leading "/dev/".
    port.portName = emu.ptyPath().substr(5);
    ASSERT_TRUE(session.connect(port, environment.settings).connected());
    ASSERT_TRUE(session.openProjectFile(dir / "two.pprj"));
    ASSERT_EQ(session.update(), StartOutcome::Started);

    struct Seen {
        double fraction;
        double at;
        std::optional<double> left;
    };
    std::vector<Seen> seen;
    // Each event goes to session.deliver before secondsLeft is read, so every sample pairs a
    // fraction with the estimate that event produced.
    while (session.operationRunning()) {
        for (const SessionEvent& event : observer.pump.take(std::chrono::milliseconds(100))) {
            session.deliver(event);
            const auto* transfer = std::get_if<link::TransferEvent>(&event.what);
            // Events with a zero total are skipped, so the fraction never divides by zero.
            if (transfer && transfer->progress.total > 0)
                seen.push_back({static_cast<double>(transfer->progress.done) /
                                    static_cast<double>(transfer->progress.total),
                                steadySeconds(), session.secondsLeft()});
        }
    }
    const double end = steadySeconds();
    ASSERT_TRUE(session.lastOutcome() && session.lastOutcome()->done);
    // Once the update has finished, no time left is reported.
    EXPECT_FALSE(session.secondsLeft());

    const Seen* halfway = nullptr;
    for (const Seen& s : seen) {
        // Below kFirstShare no estimate may show, and from there until completion one must.
        if (s.fraction < TimeLeft::kFirstShare) {
            EXPECT_FALSE(s.left) << "an estimate at " << s.fraction;
        } else if (s.fraction < 1) {
            EXPECT_TRUE(s.left) << "no estimate at " << s.fraction;
        }
        // The first sample at or past half is the one judged against the time actually left.
        if (!halfway && s.fraction >= 0.5) halfway = &s;
    }
    ASSERT_NE(halfway, nullptr);
    ASSERT_TRUE(halfway->left);
    const double actual = end - halfway->at;
    EXPECT_GT(actual, 2.0) << "the pacing should leave seconds to estimate";
    // The estimate at halfway must be within 20 % of the seconds that actually remained.
    EXPECT_NEAR(*halfway->left, actual, 0.2 * actual);
    std::printf("time left at %.1f %%: estimated %.2f s, took %.2f s\n", halfway->fraction * 100,
                *halfway->left, actual);
    session.disconnect();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tobrine::session
