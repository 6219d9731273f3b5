#include "cli/port_choice.h"

#include <algorithm>
#include <filesystem>

#include "common/format.h"

namespace tobrine::cli {
namespace {

bool isPath(const std::string& text) {
    return text.find('/') != std::string::npos;
}

std::string orDash(const std::string& text) {
    return text.empty() ? "-" : text;
}

}  // namespace

bool needsDiscovery(const std::vector<std::string>& requested, bool all) {
    return all || requested.empty() || !std::all_of(requested.begin(), requested.end(), isPath);
}

std::string portTable(const std::vector<link::SSerInfo>& ports) {
    std::string table;
    for (const auto& p : ports) {
        table += common::format("  %-16s %-16s %s%s\n", p.devicePath.c_str(),
                                orDash(p.serialNumber).c_str(), p.description.c_str(),
                                p.byIdPath.empty() ? "" : ("  " + p.byIdPath).c_str());
    }
    return table;
}

PortChoice choosePorts(const std::vector<std::string>& requested, bool all,
                       const std::vector<link::SSerInfo>& found) {
    PortChoice choice;
    const auto refuse = [&](int status, std::string message) {
        choice.paths.clear();
        choice.exitStatus = status;
        choice.message = std::move(message);
        return choice;
    };
    const std::string foundText =
        found.empty() ? std::string("no device was found\n")
                      : common::format("devices found (path, serial number, description):\n%s",
                                       portTable(found).c_str());

    if (all || requested.empty()) {
        if (found.empty())
            return refuse(1, "no device found (plug one in or name its port with --port)\n");
        if (!all && found.size() > 1) {
            return refuse(2, common::format("%zu devices found; choose one with --port (a path "
                                            "or a serial number), or take every one with "
                                            "--all:\n%s",
                                            found.size(), portTable(found).c_str()));
        }
        for (const auto& p : found) choice.paths.push_back(p.devicePath);
        return choice;
    }

    for (const std::string& request : requested) {
        std::string path;
        if (isPath(request)) {
            path = request;
        } else {
            // A serial number first: it is the name that stays with the device across ports.
            for (auto key : {&link::SSerInfo::serialNumber, &link::SSerInfo::portName}) {
                for (const auto& p : found)
                    if (path.empty() && p.*key == request) path = p.devicePath;
            }
            std::error_code ec;
            if (path.empty() && std::filesystem::exists(link::portPathFor(request), ec))
                path = link::portPathFor(request);
        }
        if (path.empty()) {
            return refuse(2, common::format("no port and no device with serial number '%s'; %s",
                                            request.c_str(), foundText.c_str()));
        }
        if (std::find(choice.paths.begin(), choice.paths.end(), path) != choice.paths.end())
            return refuse(2, common::format("port %s is named twice\n", path.c_str()));
        choice.paths.push_back(path);
    }
    return choice;
}

}  // namespace tobrine::cli
