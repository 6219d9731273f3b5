/*
 * Lists USB-backed tty devices through libudev and finds their stable /dev/serial/by-id links.
 * readUdevTtys walks every device in the tty subsystem, climbs to its usb_device parent for the
 * vendor and product ids and strings, and keeps only ttys that have one. When udev records no
 * by-id link, it falls back to byIdLinkFor, which scans the by-id directory itself. Every udev
 * handle sits in a unique_ptr whose deleter picks the matching unref call by overload, so each
 * early return releases what was taken.
 */
#include <libudev.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "common/text.h"
#include "link/usb_tty.h"

namespace tobrine::link {

namespace fs = std::filesystem;

namespace {

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

// A missing attribute gives an empty string, just as an empty one does; trailing spaces and
// newlines are stripped before returning.
std::string attribute(udev_device* device, const char* name) {
    const char* value = udev_device_get_sysattr_value(device, name);
    return std::string(common::trimEnd(value ? value : "", " \n"));
}

// Parses the attribute as hex with 0xFFFF as the limit passed to parseNumber. An absent or
// unparsable value gives nullopt, and readUdevTtys then skips the device.
std::optional<std::uint16_t> hexId(udev_device* device, const char* name) {
    const std::string text = attribute(device, name);
    const auto v = common::parseNumber(text, 0xFFFF, common::NumberSyntax::Hex);
    if (!v) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}

// The by-id link among the device's links as udev keeps them.
std::string byIdFromDevlinks(udev_device* device) {
    for (udev_list_entry* e = udev_device_get_devlinks_list_entry(device); e != nullptr;
         e = udev_list_entry_get_next(e)) {
        std::string link = udev_list_entry_get_name(e);
        // rfind at position 0 is a prefix test. The first link in udev's list that starts with the
        // by-id directory is returned.
        if (link.rfind("/dev/serial/by-id/", 0) == 0) return link;
    }
    return {};
}

}  // namespace

result::Code readUdevTtys(std::vector<UsbTty>& out) {
    const UdevPtr<udev> context(udev_new());
    if (!context) return result::kDiscoveryEnumerationFailed;
    const UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0)
        return result::kDiscoveryEnumerationFailed;

    // Collected apart from out so they can be sorted by name before being appended; entries
    // already in out stay in front, untouched.
    std::vector<UsbTty> found;
    for (udev_list_entry* e = udev_enumerate_get_list_entry(enumerate.get()); e != nullptr;
         e = udev_list_entry_get_next(e)) {
        const UdevPtr<udev_device> tty(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(e)));
        if (!tty) continue;
        // Parents belong to the child; they are not unreferenced separately.
        udev_device* usb =
            udev_device_get_parent_with_subsystem_devtype(tty.get(), "usb", "usb_device");
        // ttys with no usb_device ancestor are skipped, as are those whose ids can't be parsed.
        if (usb == nullptr) continue;
        const auto vendor = hexId(usb, "idVendor");
        const auto product = hexId(usb, "idProduct");
        if (!vendor || !product) continue;
        // The interface parent is optional; without it interfaceName stays empty.
        udev_device* intf =
            udev_device_get_parent_with_subsystem_devtype(tty.get(), "usb", "usb_interface");

        UsbTty t;
        t.name = udev_device_get_sysname(tty.get());
        const char* node = udev_device_get_devnode(tty.get());
        // Without a device node from udev, the node is taken to be /dev plus the sysname, e.g.
        // ttyUSB0 gives /dev/ttyUSB0.
        t.devNode = node ? node : "/dev/" + t.name;
        t.vendorId = *vendor;
        t.productId = *product;
        t.productName = attribute(usb, "product");
        t.interfaceName = intf ? attribute(intf, "interface") : std::string();
        t.serialNumber = attribute(usb, "serial");
        t.byIdPath = byIdFromDevlinks(tty.get());
        // Without udev's database (a container, no udevd) the links may still be there.
        if (t.byIdPath.empty()) t.byIdPath = byIdLinkFor("/dev", t.devNode);
        found.push_back(std::move(t));
    }
    std::sort(found.begin(), found.end(),
              [](const UsbTty& a, const UsbTty& b) { return a.name < b.name; });
    out.insert(out.end(), found.begin(), found.end());
    return result::kSuccess;
}

std::string byIdLinkFor(const fs::path& devRoot, const std::string& devNode) {
    std::error_code ec;
    // Resolving the symlinks lets the node be compared with each link's resolved target.
    const fs::path node = fs::weakly_canonical(devNode, ec);
    fs::directory_iterator it(devRoot / "serial" / "by-id", ec);
    if (ec) return {};
    std::vector<fs::path> links;
    for (const auto& entry : it) links.push_back(entry.path());
    // Sorted so that when several links lead to the same node, the lexically first is returned
    // whatever the directory order.
    std::sort(links.begin(), links.end());
    for (const fs::path& link : links) {
        std::error_code linkError;
        if (!fs::is_symlink(link, linkError)) continue;
        // A link whose target can't be resolved is skipped; the search goes on.
        if (fs::weakly_canonical(link, linkError) == node && !linkError) return link.string();
    }
    return {};
}

}  // namespace tobrine::link
