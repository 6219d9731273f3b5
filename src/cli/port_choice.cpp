/*
 * Turns --port arguments and --all, checked against the ports that discovery found, into the
 * devices a command will use, or into an exit status and a message explaining the refusal. An
 * argument that contains a slash is taken as a path. Any other argument is matched first against
 * serial numbers, then against port names, and last tried as a port path that exists. Each chosen
 * port is compared with those chosen before it, so one device cannot be named twice. resolvePorts
 * runs discovery and hands its list to choosePorts, and portTable formats that list for messages.
 */
#include "cli/port_choice.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "common/format.h"
#include "common/text_safety.h"

namespace tobrine::cli {
namespace {

bool isPath(const std::string& text) {
    // Any slash counts, so "pts/1" is a path while a bare name goes to serial-number matching
    // first.
    return text.find('/') != std::string::npos;
}

std::string orDash(const std::string& text) {
    return text.empty() ? "-" : text;
}

// Two names of one port: the same path, or the same device file behind them ("pts/1" and
// "/dev/pts/1", a /dev/serial/by-id link and its tty).
bool samePort(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat first {};
    struct stat second {};
    // stat follows links, so a by-id link and its tty share device and inode; a name that cannot
    // be stat'ed matches another only when the two strings are equal.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::string portTable(const std::vector<link::SSerInfo>& ports) {
    std::string table;
    for (const auto& p : ports) {
        // Names from devices and announcements are printed with their control characters
        // escaped.
        using common::escapeControls;
        // Path and serial number are padded to 16 columns; the by-id link is appended only when it
        // is known.
        table += common::format(
            "  %-16s %-16s %s%s\n", escapeControls(p.devicePath).c_str(),
            escapeControls(orDash(p.serialNumber)).c_str(), escapeControls(p.description).c_str(),
            p.byIdPath.empty() ? "" : ("  " + escapeControls(p.byIdPath)).c_str());
    }
    return table;
}

PortChoice choosePorts(const std::vector<std::string>& requested, bool all,
                       const std::vector<link::SSerInfo>& found) {
    PortChoice choice;
    // A refusal empties the devices chosen so far, so the caller never gets a partial list.
    const auto refuse = [&](int status, std::string message) {
        choice.devices.clear();
        choice.exitStatus = status;
        choice.message = std::move(message);
        return choice;
    };
    const std::string foundText =
        found.empty() ? std::string("no device was found\n")
                      : common::format("devices found (path, serial number, description):\n%s",
                                       portTable(found).c_str());

    // Without --port, every found device is taken; none found exits with 1 (with --all too), and
    // more than one without --all exits with 2.
    if (all || requested.empty()) {
        if (found.empty())
            return refuse(1, "no device found (plug one in or name its port with --port)\n");
        if (!all && found.size() > 1) {
            return refuse(2, common::format("%zu devices found; choose one with --port (a path "
                                            "or a serial number), or take every one with "
                                            "--all:\n%s",
                                            found.size(), portTable(found).c_str()));
        }
        for (const auto& p : found) choice.devices.push_back({p.devicePath, p.serialNumber});
        return choice;
    }

    for (const std::string& request : requested) {
        std::string path;
        if (isPath(request)) {
            // A path is not checked against the found list; portPathFor gives the form in which
            // the port is opened.
            path = link::portPathFor(request);  // as the port is opened
        } else {
            // A serial number first: it is the name that stays with the device across ports.
            for (auto key : {&link::SSerInfo::serialNumber, &link::SSerInfo::portName}) {
                // The path.empty() test keeps the first match, and the outer loop tries keys in
                // order, so a serial-number match on any device wins over a port-name match.
                for (const auto& p : found)
                    if (path.empty() && p.*key == request) path = p.devicePath;
            }
            std::error_code ec;
            // The error_code overload makes a filesystem error count as not existing rather than
            // throwing.
            if (path.empty() && std::filesystem::exists(link::portPathFor(request), ec))
                path = link::portPathFor(request);
        }
        if (path.empty()) {
            return refuse(2, common::format("no port and no device with serial number '%s'; %s",
                                            request.c_str(), foundText.c_str()));
        }
        // Two names of one device, such as "pts/1" and "/dev/pts/1", are refused with status 2.
        for (const auto& named : choice.devices)
            if (samePort(named.port, path))
                return refuse(2, common::format("port %s is named twice (as %s)\n",
                                                common::escapeControls(named.port).c_str(),
                                                common::escapeControls(path).c_str()));
        std::string serialNumber;
        // The serial number comes from an exact devicePath match, and the last match wins; a path
        // that is not in the list keeps an empty serial number, and the reporter then labels it by
        // its port.
        for (const auto& p : found)
            if (p.devicePath == path) serialNumber = p.serialNumber;
        choice.devices.push_back({path, serialNumber});
    }
    return choice;
}

std::vector<std::string> PortChoice::paths() const {
    std::vector<std::string> out;
    for (const auto& d : devices) out.push_back(d.port);
    return out;
}

PortChoice resolvePorts(const std::vector<std::string>& requested, bool all,
                        bool acceptGenericBridge) {
    // Also for paths alone: the list gives their serial numbers for the table of results.
    std::vector<link::SSerInfo> found;
    link::DiscoveryOptions discovery;
    discovery.acceptGenericBridge = acceptGenericBridge;
    link::discoverPorts(found, discovery);
    return choosePorts(requested, all, found);
}

}  // namespace tobrine::cli
