/*
 * Builds the list of ports the device may be reached on from two sources. USB ttys come from udev,
 * or from a sysfs-shaped tree when sysfsRoot is set, and are kept by bridge vendor and product id.
 * Announce files of running virtual devices in announceDir are added after them. Both become
 * SSerInfo entries that postProcessPorts finishes by filling names, trimming descriptions and, on
 * request, dropping ports that won't open. writeAnnouncement and readAnnouncements share one
 * key=value file format, and both first check the fallback folder's owner and mode through
 * announceDirTrusted.
 */
#include "link/discovery.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "common/file_io.h"
#include "common/strings.h"
#include "common/text.h"
#include "link/ppdev_port.h"
#include "link/usb_tty.h"

namespace tobrine::link {

namespace fs = std::filesystem;

namespace {

// Missing and Unreadable differ downstream: a missing name or description attribute becomes an
// empty text, while an unreadable one makes discoverPorts fail with its own code.
enum class AttributeState { Missing, Unreadable, Read };

struct Attribute {
    AttributeState state = AttributeState::Missing;
    std::string value;
};

// A sysfs attribute without its trailing newline.
Attribute readAttribute(const fs::path& path) {
    std::error_code ec;
    // An error from exists counts as missing.
    if (!fs::exists(path, ec)) return {};
    std::ifstream in(path);
    if (!in) return {AttributeState::Unreadable, {}};
    std::string value;
    std::getline(in, value);
    if (in.bad()) return {AttributeState::Unreadable, {}};
    // Only the first line is taken and trailing whitespace is cut, e.g. "10c4\n" becomes "10c4".
    return {AttributeState::Read, std::string(common::trimEnd(value, " \t\n\v\f\r"))};
}

std::optional<std::uint16_t> readHexId(const fs::path& path) {
    const Attribute a = readAttribute(path);
    if (a.state != AttributeState::Read) return std::nullopt;
    // Read as hex with 0xFFFF as the limit, so "10c4" gives 0x10C4; any failure gives nullopt and
    // the tty is skipped.
    const auto v = common::parseNumber(a.value, 0xFFFF, common::NumberSyntax::Hex);
    if (!v) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}

struct UsbPlace {
    fs::path device;     // has idVendor, idProduct, product
    fs::path interface;  // the USB interface on the way up, may be empty
};

// The USB device above a tty's device node: the first ancestor with idVendor and idProduct.
std::optional<UsbPlace> usbDeviceOf(const fs::path& ttyDir) {
    std::error_code ec;
    // canonical resolves the device link to its real sysfs path, so parent_path climbs the
    // physical device tree.
    fs::path dir = fs::canonical(ttyDir / "device", ec);
    if (ec) return std::nullopt;
    UsbPlace place;
    // At most 8 levels, stopping at the root. The interface kept is the first folder with
    // bInterfaceNumber met on the way up.
    for (int depth = 0; depth < 8 && dir.has_relative_path(); ++depth) {
        if (fs::exists(dir / "idVendor", ec) && fs::exists(dir / "idProduct", ec)) {
            place.device = dir;
            return place;
        }
        if (place.interface.empty() && fs::exists(dir / "bInterfaceNumber", ec))
            place.interface = dir;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

// The fallback folder sits in a folder every user can write to: it counts only while it is
// ours and private. A different folder (the runtime one, or one named by a test) is the
// caller's choice.
bool announceDirTrusted(const fs::path& dir) {
    // lstat does not follow links, so a link fails S_ISDIR. Masking with 07777 also compares the
    // setuid, setgid and sticky bits, so the mode must be exactly 0700.
    if (dir != DiscoveryOptions::fallbackAnnounceDir()) return true;
    struct stat info {};
    return ::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 07777) == 0700;
}

bool processRuns(long pid) {
    // Signal 0 only checks that the process exists. EPERM means it exists under another user and
    // still counts, and pid 0 or below is refused because kill would address a process group.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

fs::path DiscoveryOptions::defaultAnnounceDir() {
    // An empty XDG_RUNTIME_DIR counts as unset.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime)
        return fs::path(runtime) / "tobrine";
    return fallbackAnnounceDir();
}

fs::path DiscoveryOptions::fallbackAnnounceDir() {
    std::error_code ec;
    fs::path temporary = fs::temp_directory_path(ec);
    // With no temporary folder known, /tmp is used: uid 1000 gives /tmp/tobrine-1000.
    if (ec) temporary = "/tmp";
    return temporary / ("tobrine-" + std::to_string(::getuid()));
}

namespace {

// The test backend: the USB ttys of a sysfs-shaped tree, as the device manager would list them.
result::Code readSysfsTtys(const DiscoveryOptions& options, std::vector<UsbTty>& out) {
    std::error_code ec;
    const fs::path classDir = options.sysfsRoot / "class" / "tty";
    fs::directory_iterator it(classDir, ec);
    // A missing or unreadable class/tty folder fails the whole discovery.
    if (ec) return result::kDiscoveryEnumerationFailed;

    std::vector<fs::path> ttys;
    for (const auto& entry : it) ttys.push_back(entry.path());
    // Directory order is arbitrary; a stable order keeps the port list from jumping around.
    std::sort(ttys.begin(), ttys.end());

    for (const fs::path& tty : ttys) {
        const auto usb = usbDeviceOf(tty);
        // ttys with no USB device above them are skipped.
        if (!usb) continue;
        const auto vendor = readHexId(usb->device / "idVendor");
        const auto product = readHexId(usb->device / "idProduct");
        if (!vendor || !product) continue;
        // Unreadable becomes nullopt, which discoverPorts reports as an error; Missing and Read
        // both give the value, empty for Missing.
        const auto text = [](const Attribute& a) -> std::optional<std::string> {
            if (a.state == AttributeState::Unreadable) return std::nullopt;
            return a.value;
        };
        UsbTty t;
        t.name = tty.filename().string();
        t.devNode = (options.devRoot / t.name).string();
        t.vendorId = *vendor;
        t.productId = *product;
        t.productName = text(readAttribute(usb->device / "product"));
        // The USB interface string, when the bridge has one, is the closest to a description.
        t.interfaceName = usb->interface.empty()
                              ? std::string()
                              : text(readAttribute(usb->interface / "interface"));
        // The serial number takes no error path: missing or unreadable both leave it empty.
        t.serialNumber = readAttribute(usb->device / "serial").value;
        t.byIdPath = byIdLinkFor(options.devRoot, t.devNode);
        out.push_back(std::move(t));
    }
    return result::kSuccess;
}

}  // namespace

result::Code discoverPorts(std::vector<SSerInfo>& list, const DiscoveryOptions& options) {
    std::vector<UsbTty> ttys;
    const result::Code read =
        options.sysfsRoot.empty() ? readUdevTtys(ttys) : readSysfsTtys(options, ttys);
    if (!result::succeeded(read)) return read;

    for (const UsbTty& tty : ttys) {
        // Only the bridge vendor counts, with the device's product id, plus the generic bridge id
        // when acceptGenericBridge is set.
        if (tty.vendorId != kBridgeVendorId) continue;
        const bool accepted =
            tty.productId == kDeviceProductId ||
            (options.acceptGenericBridge && tty.productId == kGenericBridgeProductId);
        if (!accepted) continue;
        // These early returns keep the entries already appended but skip postProcessPorts for all
        // of them.
        if (!tty.productName) return result::kDiscoveryNoFriendlyName;
        if (!tty.interfaceName) return result::kDiscoveryNoDescription;

        SSerInfo info;
        info.portName = tty.name;
        info.devicePath = tty.devNode;
        // An empty product name leaves friendlyName empty for postProcessPorts to fill with the
        // port name.
        if (!tty.productName->empty())
            info.friendlyName = *tty.productName + " (" + info.portName + ")";
        info.description = *tty.interfaceName;
        info.usbLink = true;
        info.serialNumber = tty.serialNumber;
        info.byIdPath = tty.byIdPath;
        list.push_back(info);
    }

    if (!options.announceDir.empty()) {
        for (const Announcement& a : readAnnouncements(options.announceDir)) {
            SSerInfo info;
            info.devicePath = a.ptyPath;
            // "/dev/pts/3" is shown as "pts/3"; a path elsewhere stays whole.
            info.portName = a.ptyPath.rfind("/dev/", 0) == 0 ? a.ptyPath.substr(5) : a.ptyPath;
            info.friendlyName = a.description + " (" + info.portName + ")";
            info.usbLink = true;
            info.serialNumber = a.serialNumber;
            list.push_back(info);
        }
    }
    postProcessPorts(list, options.testOpen);
    return result::kSuccess;
}

void postProcessPorts(std::vector<SSerInfo>& list, bool testOpen) {
    std::vector<SSerInfo> kept;
    for (SSerInfo& info : list) {
        if (testOpen) {
            // O_NONBLOCK keeps the probe from waiting on the line, and O_NOCTTY keeps the port
            // from becoming the controlling terminal; a port that fails to open is dropped.
            const int fd = ::open(info.devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (fd < 0) continue;
            ::close(fd);
        }
        if (info.friendlyName.empty()) info.friendlyName = info.portName;
        if (info.description.empty()) {
            info.description = info.friendlyName;
            const std::string& d = info.description;
            const auto open = d.find(" (");
            // Cut only when " (" is not at the start and the first ')' is the last character:
            // "Bridge (ttyUSB0)" becomes "Bridge", while "A (b) (c)" stays whole.
            if (open != std::string::npos && open > 0 && !d.empty() && d.find(')') == d.size() - 1)
                info.description.resize(open);
        }
        kept.push_back(std::move(info));
    }
    list = std::move(kept);
}

void appendParallelPortEntries(std::vector<SSerInfo>& list) {
    for (const common::StringId id : kParallelPortNames) {
        const std::string name(common::text(id));
        // In field order: device path, port name and friendly name all the name, usbLink false for
        // the parallel-port link, then the name as description, with no serial number or by-id
        // link.
        list.push_back({name, name, name, 0, name, {}, {}});
    }
}

std::string portPathFor(const std::string& nameOrPath) {
    // A leading '/' marks a path, so "ttyUSB0" becomes "/dev/ttyUSB0" and any other relative text
    // is also put under /dev.
    if (!nameOrPath.empty() && nameOrPath.front() == '/') return nameOrPath;
    return "/dev/" + nameOrPath;
}

fs::path writeAnnouncement(const fs::path& dir, const Announcement& a) {
    std::error_code ec;
    // The fallback folder is made one level deep with mode 0700, and an mkdir error is ignored:
    // announceDirTrusted below decides whether an existing folder may be used.
    if (dir == DiscoveryOptions::fallbackAnnounceDir())
        (void)::mkdir(dir.c_str(), 0700);
    else
        fs::create_directories(dir, ec);
    if (!announceDirTrusted(dir)) return {};
    fs::path file = dir / ("emu-" + std::to_string(a.pid) + ".txt");
    // One key=value line each for pty, pid and description; the serial line is written only when
    // there is a serial number.
    const std::string text = "pty=" + a.ptyPath + "\npid=" + std::to_string(a.pid) +
                             "\ndescription=" + a.description + "\n" +
                             (a.serialNumber.empty() ? "" : "serial=" + a.serialNumber + "\n");
    if (!common::writeFileAtomically(
            file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}))
        return {};
    return file;
}

std::vector<Announcement> readAnnouncements(const fs::path& dir) {
    std::vector<Announcement> found;
    if (!announceDirTrusted(dir)) return found;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return found;
    std::vector<fs::path> files;
    for (const auto& entry : it)
        if (entry.path().filename().string().rfind("emu-", 0) == 0 &&
            entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // A few lines at most; a FIFO, a device or a huge file is no announcement.
        constexpr std::uint64_t kLargestAnnouncement = std::uint64_t{64} * 1024;
        const auto bytes = common::readFile(file, nullptr, kLargestAnnouncement);
        if (!bytes) continue;
        std::istringstream in(std::string(bytes->begin(), bytes->end()));
        Announcement a;
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            // Lines without '=' are skipped. The split is at the first '=', so a value may hold
            // more; unknown keys are ignored and a repeated key keeps its last value.
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const std::string value = line.substr(eq + 1);
            if (key == "pty") a.ptyPath = value;
            if (key == "description") a.description = value;
            if (key == "serial") a.serialNumber = value;
            // A pid that isn't a number reads as 0, which processRuns refuses.
            if (key == "pid") a.pid = std::strtol(value.c_str(), nullptr, 10);
        }
        // A file left behind by a device that was killed is ignored.
        if (a.ptyPath.empty() || !processRuns(a.pid) || !fs::exists(a.ptyPath, ec)) continue;
        found.push_back(a);
    }
    return found;
}

}  // namespace tobrine::link
