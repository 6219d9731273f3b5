// A port that answers "permission denied" right after it appears is tried again for a while,
// as udev applies its rule a moment after the node exists.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli/station_cycle.h"

namespace tobrine::cli {
namespace {

namespace fs = std::filesystem;

// Runs waitForPermission in a child as an unprivileged user (root may open anything); the
// child's exit status is 0 when it gave true, 1 when false, 2 when it could not drop root.
int waitAsUnprivileged(const fs::path& node, std::chrono::milliseconds grace,
                       std::chrono::milliseconds grantAfter) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(waitForPermission(node.string(), grace) ? 0 : 1);
    }
    if (grantAfter.count() >= 0) {
        std::this_thread::sleep_for(grantAfter);
        fs::permissions(node, fs::perms::all);  // udev's rule has been applied
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StationCycle, PermissionDeniedIsRetriedUntilGrantedOrTheGraceEnds) {
    const fs::path node =
        fs::temp_directory_path() / ("tobrine_node_" + std::to_string(::getpid()));
    std::ofstream(node).put('x');
    using std::chrono::milliseconds;

    fs::permissions(node, fs::perms::none);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(waitAsUnprivileged(node, milliseconds(2000), milliseconds(300)), 0);
    const auto granted = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(granted, milliseconds(300));
    EXPECT_LT(granted, milliseconds(1500));

    fs::permissions(node, fs::perms::none);
    t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(waitAsUnprivileged(node, milliseconds(250), milliseconds(-1)), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, milliseconds(250));
    fs::remove(node);
}

}  // namespace
}  // namespace tobrine::cli
