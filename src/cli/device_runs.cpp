/*
 * Runs one job per device target, on its own thread when there are several, and turns the runs
 * into a text table and an exit status. The runs keep target order whatever order the threads
 * finish in.
 */
#include "cli/device_runs.h"

#include <algorithm>
#include <thread>

#include "cli/exit_codes.h"
#include "common/format.h"

namespace tobrine::cli {

std::vector<DeviceRun> runOnDevices(const std::vector<DeviceTarget>& targets,
                                    const std::function<DeviceRun(const DeviceTarget&)>& job) {
    std::vector<DeviceRun> runs(targets.size());
    // A single target needs no thread at all.
    if (targets.size() == 1) {
        runs[0] = job(targets[0]);
        return runs;
    }
    std::vector<std::thread> threads;
    threads.reserve(targets.size());
    // Each thread writes only its own slot; join() makes the slots visible here.
    for (std::size_t i = 0; i < targets.size(); ++i)
        threads.emplace_back([&, i] { runs[i] = job(targets[i]); });
    // Every thread is joined before runs is returned, so no job outlives the vector it writes to.
    for (auto& t : threads) t.join();
    return runs;
}

std::string resultTable(const std::vector<DeviceRun>& runs) {
    // The columns are at least as wide as their headers, "port" (4) and "serial number" (13), and
    // widen to the longest value; a port "/dev/ttyUSB10" gives 13.
    std::size_t portWidth = 4;
    std::size_t serialWidth = 13;
    for (const auto& r : runs) {
        portWidth = std::max(portWidth, r.target.port.size());
        serialWidth = std::max(serialWidth, r.target.serialNumber.size());
    }
    const auto w = static_cast<int>(portWidth);
    const auto s = static_cast<int>(serialWidth);
    std::string table =
        common::format("%-*s  %-*s  %-6s  %8s\n", w, "port", s, "serial number", "result", "time");
    for (const auto& r : runs) {
        std::string row =
            common::format("%-*s  %-*s  %-6s  %6.1f s", w, r.target.port.c_str(), s,
                           r.target.serialNumber.empty() ? "-" : r.target.serialNumber.c_str(),
                           r.ok ? "ok" : "FAILED", r.seconds);
        // Only failed rows carry their text. An empty serial number shows as "-".
        if (!r.ok && !r.text.empty()) row += "  " + r.text;
        table += row + "\n";
    }
    return table;
}

int exitStatusOf(const std::vector<DeviceRun>& runs) {
    // all_of is true for an empty list, so no runs gives kExitSuccess.
    const bool allOk = std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r.ok; });
    return allOk ? kExitSuccess : kExitFailed;
}

}  // namespace tobrine::cli
