/*
 * Checks whether this machine and user can program a device, printing one verdict line per check
 * and a fix line for warnings and failures. runDoctor runs the checks in a fixed order: the
 * installed udev rule, then access and busyness for each port (the one named, or every USB-linked
 * port that discovery finds), then ModemManager, then the settings file. Last, only when a port
 * was named and nothing has failed, it opens a real connection and reads the device's information.
 * Every check writes through one shared Report, and only its failed flag sets the exit status, so
 * warnings alone never make the command fail.
 */
#include "cli/doctor.h"

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "cli/device_connection.h"
#include "cli/exit_codes.h"
#include "cli/udev_rule.h"
#include "common/firmware_version.h"
#include "common/format.h"
#include "common/settings_store.h"
#include "link/discovery.h"

namespace tobrine::cli {

namespace {

namespace fs = std::filesystem;

enum class Verdict { Ok, Warning, Failed };

// Collects the verdicts as they are printed. A Warning with a fix prints "warn  <result>" followed
// by an indented "fix: <fix>" line. An Ok never prints its fix, even when one is passed.
struct Report {
    bool failed = false;
    void line(Verdict verdict, const std::string& result, const std::string& fix = {}) {
        const char* tag = verdict == Verdict::Ok        ? "ok  "
                          : verdict == Verdict::Warning ? "warn"
                                                        : "FAIL";
        std::printf("%s  %s\n", tag, result.c_str());
        if (verdict != Verdict::Ok && !fix.empty()) std::printf("      fix: %s\n", fix.c_str());
        // Only failures latch the flag; runDoctor returns kExitFailed from it and uses it to skip
        // the device connection.
        if (verdict == Verdict::Failed) failed = true;
    }
};

// installedRule searches these in this order, so a copy in /etc/udev/rules.d is the one it reports
// when several exist.
std::vector<fs::path> ruleFolders() {
    return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d",
            "/usr/local/lib/udev/rules.d"};
}

std::string installedRule() {
    for (const auto& folder : ruleFolders()) {
        std::error_code ec;
        // The error_code overload makes an unreadable folder count as "not there" instead of
        // throwing.
        if (fs::exists(folder / kUdevRuleName, ec)) return (folder / kUdevRuleName).string();
    }
    // An empty result means "not installed"; runDoctor, checkAccess and the ModemManager check all
    // test for exactly that.
    return {};
}

// The single shell command offered as the fix wherever the rule is missing. It pipes this
// program's own rule text into /etc/udev/rules.d, then makes udev reload its rules and apply them
// again.
const std::string kInstallRule = common::format(
    "tobrine-cli doctor --print-udev-rule | sudo tee /etc/udev/rules.d/%s && sudo udevadm "
    "control --reload && sudo udevadm trigger",
    kUdevRuleName);

// Reads only the first line. An unreadable or vanished file yields an empty string, which can
// never match the non-empty name processRuns looks for.
std::string readLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

struct Holder {
    long pid = 0;
    std::string name;
};

// The processes with the device open, from their /proc/PID/fd links.
std::vector<Holder> holdersOf(const std::string& device) {
    std::vector<Holder> holders;
    std::error_code ec;
    // Canonicalising lets a symlink such as a by-id path, or a relative path, compare equal to the
    // /proc fd link targets, which name the real node. If canonicalising fails, the path is
    // compared as given.
    fs::path target = fs::canonical(device, ec);
    if (ec) target = device;
    const long self = static_cast<long>(::getpid());
    // A virtual device keeps its own pty's far end open; it is the device, not in the way.
    long virtualDevice = 0;
    // An announcement may name the pty either as typed or in its canonical form, so both are
    // checked. When none matches, virtualDevice stays 0, and no /proc entry has that number.
    for (const auto& a : link::readAnnouncements(link::DiscoveryOptions::defaultAnnounceDir()))
        if (a.ptyPath == device || a.ptyPath == target.string()) virtualDevice = a.pid;
    // If /proc cannot be listed, ec is set and the loop runs zero times, so the device is reported
    // as free.
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        // Only all-digit entries are processes; entries such as "self" or "sys" are skipped.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        const long pid = std::stol(name);
        // This process is excluded so that the doctor's own handles never show up as a holder.
        if (pid == self || pid == virtualDevice) continue;
        std::error_code fdError;
        // When a process's fd folder cannot be read (another user's process, or one that has just
        // exited), fdError ends this inner loop quietly and that process is not reported.
        for (const auto& fd : fs::directory_iterator(entry.path() / "fd", fdError)) {
            std::error_code linkError;
            const fs::path to = fs::read_symlink(fd.path(), linkError);
            if (!linkError && to == target) {
                holders.push_back({pid, readLine(entry.path() / "comm")});
                // Stops at the first matching descriptor, so a process holding the device several
                // times is listed once.
                break;
            }
        }
    }
    return holders;
}

// Compares the whole first line of each /proc/PID/comm with the given name. The kernel truncates
// comm to 15 characters, so only names that short can match.
bool processRuns(const std::string& comm) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        if (readLine(entry.path() / "comm") == comm) return true;
    }
    return false;
}

bool memberOf(gid_t group) {
    // The effective group ID is checked on its own because the supplementary list from getgroups
    // need not contain it.
    if (::getegid() == group) return true;
    const int count = ::getgroups(0, nullptr);
    // Calling getgroups(0, nullptr) returns the count. A negative count leaves the vector empty,
    // and a failing second call answers "not a member".
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && ::getgroups(count, groups.data()) < 0) return false;
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

std::string groupName(gid_t group) {
    const struct group* g = ::getgrgid(group);
    // With no group entry, the numeric ID is shown instead, e.g. "20".
    return g != nullptr ? g->gr_name : std::to_string(group);
}

// Whether this user may open the port, and if not, why and what to do.
void checkAccess(Report& report, const std::string& path, const std::string& label,
                 bool ruleInstalled) {
    struct stat info {};
    // A failing stat means the node is missing or unreachable; errno's text goes into the result
    // line.
    if (::stat(path.c_str(), &info) != 0) {
        report.line(Verdict::Failed, label + ": " + std::strerror(errno),
                    "check the cable and `tobrine-cli ports`; the device node is not there");
        return;
    }
    // access() tests read and write together, using the real user and group IDs. Lacking either
    // one leads to the diagnosis below.
    if (::access(path.c_str(), R_OK | W_OK) == 0) {
        report.line(Verdict::Ok, label + ": this user can open it");
        return;
    }
    const std::string group = groupName(info.st_gid);
    // Masking with 0777 keeps only the permission bits, e.g. a character device with st_mode
    // 020660 is shown as "mode 660".
    std::string why = common::format("%s: permission denied (owner group %s, mode %03o; ",
                                     label.c_str(), group.c_str(), info.st_mode & 0777);
    // Membership separates the two causes: the user is in the group but the group lacks write
    // permission, or the user is not in the group at all.
    why += memberOf(info.st_gid) ? "this user is in the group, but the group may not write)"
                                 : "this user is not in that group)";
    std::string fix = common::format("sudo usermod -aG %s $USER and log in again", group.c_str());
    // The udev rule is offered as a second way out only when installedRule found none.
    if (!ruleInstalled)
        fix += ", or install the udev rule (it gives the user at the seat access): " + kInstallRule;
    report.line(Verdict::Failed, why, fix);
}

void checkBusy(Report& report, const std::string& path, const std::string& label) {
    // A non-empty list is a failure. The suggested kill names only the first holder's PID, even
    // when several processes hold the device.
    const auto holders = holdersOf(path);
    if (holders.empty()) {
        report.line(Verdict::Ok, label + ": no other program holds it");
        return;
    }
    std::string names;
    for (const auto& h : holders)
        names += common::format("%s%ld (%s)", names.empty() ? "" : ", ", h.pid, h.name.c_str());
    report.line(Verdict::Failed, label + ": in use by PID " + names,
                "end that program (kill " + std::to_string(holders.front().pid) +
                    ") or close the port in it");
}

void checkSettings(Report& report, const session::Settings& settings) {
    const fs::path path = common::SettingsStore::defaultPath();
    std::error_code ec;
    // A missing settings file is fine because the defaults apply. An unreadable one fails and
    // returns early, so no Baud line is printed in that case.
    if (!fs::exists(path, ec)) {
        report.line(Verdict::Ok, "settings: " + path.string() + " absent, the defaults apply");
    } else if (::access(path.c_str(), R_OK) != 0) {
        report.line(Verdict::Failed, "settings: " + path.string() + ": " + std::strerror(errno),
                    "chmod u+r " + path.string());
        return;
    } else {
        report.line(Verdict::Ok, "settings: " + path.string() + " readable");
    }
    // The check uses the settings already loaded, not the file. A baud of 0 or above 4000000
    // fails, so 500000 passes and 0 fails.
    if (settings.baud == 0 || settings.baud > 4000000)
        report.line(Verdict::Failed,
                    common::format("settings: Baud %u is not usable", settings.baud),
                    "set Baud=500000 in " + path.string());
    else
        report.line(Verdict::Ok, common::format("settings: Baud %u", settings.baud));
}

void checkDevice(Report& report, const DoctorOptions& options) {
    // The device's answers only; the connection's texts would repeat what the checks say.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> quiet(std::fopen("/dev/null", "w"),
                                                          &std::fclose);
    ReportChannel channel({ReportStyle::Lines, true, quiet.get(), quiet.get(), nullptr, nullptr});
    DeviceOptions device;
    device.port = options.port;
    device.settings = options.settings;
    device.channel = &channel;
    DeviceConnection connection(device, "info", false);
    if (!connection.connect()) {
        // Prefers the connection's last status, falling back to the sink's last error when that
        // status is empty.
        const std::string why = connection.lastStatus().empty() ? connection.sink().lastError()
                                                                : connection.lastStatus();
        report.line(Verdict::Failed, "device on " + options.port + ": no answer (" + why + ")",
                    "check the cable and the power; with a firmware update stuck, run "
                    "`tobrine-cli firmware FILE.ktv`");
        return;
    }
    const auto& info = connection.session().deviceInfo();
    const std::string facts = common::format(
        "device on %s: firmware %d.%d (build %u), flash %u MByte", options.port.c_str(),
        info.majorVersion(), info.minorVersion(), info.build, (info.flashSizeMinusOne + 1) >> 20);
    // Requires an exact match of the version byte. A mismatch is only a Warning, so it does not
    // change the exit status.
    if (info.firmwareVersion == common::kExpectedFirmwareVersion)
        report.line(Verdict::Ok, facts + ", compatible with this program");
    else
        report.line(Verdict::Warning, facts + ", not the firmware 3.6 this program was made for",
                    "update the firmware: tobrine-cli firmware FILE.ktv");
}

}  // namespace

const char* udevRuleText() {
    return kUdevRule;
}

int runDoctor(const DoctorOptions& options) {
    Report report;
    // Looked up once; an empty result decides both the access fixes and the ModemManager verdict
    // below.
    const std::string rule = installedRule();
    if (rule.empty())
        report.line(Verdict::Warning,
                    std::string("udev rule: ") + kUdevRuleName + " is not installed", kInstallRule);
    else
        report.line(Verdict::Ok, "udev rule: " + rule);

    std::vector<std::pair<std::string, std::string>> ports;  // path, label
    if (!options.port.empty()) {
        // A named port is the only one checked, through portPathFor, and no discovery runs.
        ports.emplace_back(link::portPathFor(options.port), "port " + options.port);
    } else {
        std::vector<link::SSerInfo> found;
        link::DiscoveryOptions discovery;
        discovery.acceptGenericBridge = options.acceptGenericBridge;
        link::discoverPorts(found, discovery);
        for (const auto& p : found) {
            // Ports without a USB link are left out of the checks.
            if (!p.usbLink) continue;
            ports.emplace_back(
                p.devicePath,
                "port " + p.devicePath +
                    (p.serialNumber.empty() ? "" : " (serial " + p.serialNumber + ")"));
        }
        // Only the discovery branch can report "no device". With --port, a missing node shows up
        // in checkAccess instead.
        if (ports.empty())
            report.line(Verdict::Failed, "devices: no Tobrine programmer found",
                        "plug it in (USB 10C4:8493); `tobrine-cli ports --all` also lists generic "
                        "bridges");
    }
    for (const auto& [path, label] : ports) {
        checkAccess(report, path, label, !rule.empty());
        checkBusy(report, path, label);
    }
    // A warning only when ModemManager runs and no rule was found. With a rule installed, its
    // running is reported as Ok.
    if (processRuns("ModemManager") && rule.empty())
        report.line(Verdict::Warning,
                    "ModemManager runs and may probe the port (no udev rule "
                    "tells it to leave the device alone)",
                    kInstallRule);
    else
        report.line(Verdict::Ok, processRuns("ModemManager")
                                     ? "ModemManager: told by the udev rule to leave the port alone"
                                     : "ModemManager: not running");
    checkSettings(report, options.settings);
    // Any earlier failure, such as denied access or a busy port, skips the connection attempt
    // altogether.
    if (!options.port.empty() && !report.failed) checkDevice(report, options);
    return report.failed ? kExitFailed : kExitSuccess;
}

}  // namespace tobrine::cli
