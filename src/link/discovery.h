#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result_codes.h"

// Finding the ports the device may sit on: USB serial bridges in sysfs and running virtual
// devices that announced themselves.
namespace tobrine::link {

inline constexpr std::uint16_t kBridgeVendorId = 0x10C4;
inline constexpr std::uint16_t kDeviceProductId = 0x8493;
inline constexpr std::uint16_t kGenericBridgeProductId = 0xEA60;

// One discovered port: device path, port name, friendly name, link kind and description.
struct SSerInfo {
    std::string devicePath;    // what is opened, e.g. /dev/ttyUSB0
    std::string portName;      // what the user sees and names, e.g. ttyUSB0
    std::string friendlyName;  // as a rule "<bridge name> (<port name>)"
    bool usbLink = true;       // true: USB worker; false: parallel-port link
    std::string description;
    std::string serialNumber;  // the bridge's USB serial number (or a virtual device's), if any
    std::string byIdPath;      // the stable /dev/serial/by-id link, if any

    bool operator==(const SSerInfo&) const = default;
};

struct DiscoveryOptions {
    // Empty: the devices come from udev. Else a sysfs-shaped tree to read them from, with the
    // by-id links under devRoot (tests build both).
    std::filesystem::path sysfsRoot;
    std::filesystem::path devRoot = "/dev";
    // Where running virtual devices leave their announce files; empty: none are looked for.
    std::filesystem::path announceDir = defaultAnnounceDir();
    bool testOpen = false;
    bool acceptGenericBridge = false;  // product EA60 too ("Debug" bit 3)

    // $XDG_RUNTIME_DIR/tobrine, or without that the fallback folder under the temporary folder.
    static std::filesystem::path defaultAnnounceDir();
    // <temporary folder>/tobrine-<uid>: created 0700 and used only while it is a folder (not a
    // link) owned by this user with mode 0700, so no other user can plant a device in it.
    static std::filesystem::path fallbackAnnounceDir();
};

// Appends the ports found to list. 0x10040001 when the tty class can't be read, 0x10040002 /
// 0x10040003 when a bridge's name / description attribute exists but can't be read; entries
// found before the error stay in the list.
result::Code discoverPorts(std::vector<SSerInfo>& list, const DiscoveryOptions& options = {});

// The three parallel-port entries the "Debug" bit 2 adds (all four texts COM1, COM2, COM3).
void appendParallelPortEntries(std::vector<SSerInfo>& list);

// Fills empty names and descriptions and cuts a trailing " (...)" off a description taken from
// the friendly name; with testOpen drops entries whose device can't be opened.
void postProcessPorts(std::vector<SSerInfo>& list, bool testOpen);

// The device path for what a user typed: a path stays as it is, a name goes under /dev.
std::string portPathFor(const std::string& nameOrPath);

// --- Announce files of running virtual devices -------------------------------------------

struct Announcement {
    std::string ptyPath;
    std::string description;
    long pid = 0;
    std::string serialNumber;
};

// Writes <dir>/emu-<pid>.txt; returns the file written, empty on failure (also when dir is the
// fallback folder and not private to this user).
std::filesystem::path writeAnnouncement(const std::filesystem::path& dir, const Announcement& a);
// Announcements whose process still runs and whose pty still exists; none from a fallback folder
// that is not private to this user.
std::vector<Announcement> readAnnouncements(const std::filesystem::path& dir);

}  // namespace tobrine::link
