#pragma once

#include <string>

#include "session/settings.h"

// tobrine-cli doctor: is everything in place to program a device on this machine? Each check
// gives a one-line result and, where it fails, a one-line fix.
namespace tobrine::cli {

struct DoctorOptions {
    std::string port;  // also connect to this port and read the device's information
    bool acceptGenericBridge = false;
    session::Settings settings;
};

// The udev rule the package installs, for --print-udev-rule.
const char* udevRuleText();

// 0 only when everything needed to program a device is in place.
int runDoctor(const DoctorOptions& options);

}  // namespace tobrine::cli
