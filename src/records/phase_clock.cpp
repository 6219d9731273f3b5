/*
 * Sums time per phase: enter closes the open phase's interval into totals_ and starts the next,
 * and seconds adds the still-open interval to a copy, so reading never changes the running totals.
 */
#include "records/phase_clock.h"

#include <algorithm>

namespace tobrine::records {

void PhaseClock::add(std::vector<std::pair<std::string, double>>& totals, const std::string& phase,
                     double seconds) {
    auto at =
        std::find_if(totals.begin(), totals.end(), [&](const auto& p) { return p.first == phase; });
    // A phase seen for the first time goes at the end, keeping first-entry order.
    if (at == totals.end()) at = totals.insert(at, {phase, 0.0});
    at->second += seconds;
}

void PhaseClock::enter(const std::string& phase, double now) {
    if (phase == current_) return;
    if (!current_.empty()) add(totals_, current_, now - since_);
    current_ = phase;
    since_ = now;
}

std::vector<std::pair<std::string, double>> PhaseClock::seconds(double now) const {
    auto totals = totals_;
    if (!current_.empty()) add(totals, current_, now - since_);
    return totals;
}

}  // namespace tobrine::records
