/*
 * Estimates the seconds left by extrapolating the rate kept since the first sample that showed
 * work done, and formats durations as clock text.
 */
#include "session/time_left.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "common/translate.h"

namespace tobrine::session {

void TimeLeft::restart() {
    originFraction_.reset();
    lastFraction_ = 0;
    last_.reset();
}

std::optional<double> TimeLeft::update(double fraction, double seconds) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction < lastFraction_) restart();
    lastFraction_ = fraction;
    if (!originFraction_) {
        if (fraction > 0) {
            originFraction_ = fraction;
            originSeconds_ = seconds;
        }
        return last_;
    }
    const double share = fraction - *originFraction_;
    const double elapsed = seconds - originSeconds_;
    if (fraction < kFirstShare || share <= 0 || elapsed <= 0) return last_ = std::nullopt;
    return last_ = (1.0 - fraction) * elapsed / share;
}

std::string durationText(double seconds) {
    // Negative input shows as 0:00, and 3723.4 rounds to 3723, shown as "1:02:03".
    const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    if (whole >= 3600)
        return common::format("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return common::format("%lld:%02lld", whole / 60, whole % 60);
}

std::string timeLeftText(double seconds) {
    return common::translatePattern("TimeLeft", "%s left").fill(durationText(seconds).c_str());
}

}  // namespace tobrine::session
