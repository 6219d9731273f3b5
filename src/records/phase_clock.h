#pragma once

#include <string>
#include <utility>
#include <vector>

// The time an operation spends in each of its phases (connect, erase, program, verify, read),
// summed over every visit, for its record.
namespace tobrine::records {

class PhaseClock {
  public:
    // Enters phase at time now (seconds on any steady clock); "" is between phases.
    void enter(const std::string& phase, double now);
    const std::string& current() const { return current_; }
    // Each phase's seconds up to now, in the order the phases were first entered.
    std::vector<std::pair<std::string, double>> seconds(double now) const;

  private:
    static void add(std::vector<std::pair<std::string, double>>& totals, const std::string& phase,
                    double seconds);

    std::vector<std::pair<std::string, double>> totals_;
    std::string current_;
    double since_ = 0;
};

}  // namespace tobrine::records
