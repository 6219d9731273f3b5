#pragma once

#include <optional>
#include <string>

// The time a running operation still needs, from the rate it has kept so far. Both front ends
// show it: the window beside its progress bar, the CLI in its bar.
namespace tobrine::session {

class TimeLeft {
  public:
    // No estimate is given before this share of the work is done: the first blocks' rate
    // says little about the rest.
    static constexpr double kFirstShare = 0.05;

    // An operation starts: forget the last one's rate.
    void restart();
    // `fraction` (0 to 1) of the work is done at `seconds` on a steady clock; the seconds left
    // once the first share is done, else none. A fraction below the last one starts a fresh
    // count (a bar that restarts for the next part of the work).
    std::optional<double> update(double fraction, double seconds);
    std::optional<double> last() const { return last_; }

  private:
    // Counting starts when work is first seen moving, so a wait before the first block
    // (erasing, opening) does not slow the rate down.
    std::optional<double> originFraction_;  // the first sample with work done, and its time
    double originSeconds_ = 0;
    double lastFraction_ = 0;
    std::optional<double> last_;
};

// "0:07", "12:34", "1:02:03".
std::string durationText(double seconds);
// "0:37 left", in the user's language where the front end translates.
std::string timeLeftText(double seconds);

}  // namespace tobrine::session
