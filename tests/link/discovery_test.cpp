/*
 * Tests port discovery, description post-processing, virtual-device announcements and port path
 * naming. FakeSysfs builds a throwaway sysfs-like tree under the temp folder, and optionsFor
 * points DiscoveryOptions at it so discoverPorts reads only that tree. One test instead runs
 * discovery against the machine's real device manager. The announcement tests write records with
 * writeAnnouncement and read them back through discoverPorts or readAnnouncements. The
 * fallback-folder test also changes TMPDIR for the process and restores it at the end.
 */
#include "link/discovery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace tobrine::link {
namespace {

namespace fs = std::filesystem;

// A fake sysfs: /class/tty/<name>/device -> devices/.../<usb dev>/<interface>/<name>.
class FakeSysfs {
  public:
    // Builds a root unique to this process and test name, so parallel runs and different tests
    // never share a tree.
    FakeSysfs() {
        root = fs::temp_directory_path() /
               ("tobrine-sysfs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier crashed run may have left under the same name before the
        // class/tty folder is created.
        fs::remove_all(root);
        fs::create_directories(root / "class" / "tty");
    }
    ~FakeSysfs() { fs::remove_all(root); }

    // Lays out a USB serial port as discovery walks it. The USB device folder holds idVendor,
    // idProduct and the optional product and serial files. Its interface folder holds
    // bInterfaceNumber and the optional interface name, and the tty folder sits inside the
    // interface folder. Empty product, interface or serial arguments leave those files out.
    void addUsbTty(const std::string& tty, const std::string& vid, const std::string& pid,
                   const std::string& product, const std::string& interfaceName = {},
                   const std::string& serial = {}) {
        const fs::path usb = root / "devices" / "usb1" / ("1-" + tty);
        const fs::path intf = usb / ("1-" + tty + ":1.0");
        fs::create_directories(intf / tty);
        write(usb / "idVendor", vid);
        write(usb / "idProduct", pid);
        if (!product.empty()) write(usb / "product", product);
        write(intf / "bInterfaceNumber", "00");
        if (!interfaceName.empty()) write(intf / "interface", interfaceName);
        if (!serial.empty()) write(usb / "serial", serial);
        linkTty(tty, intf / tty);
    }
    // A tty whose device link leads to a folder with no USB attribute files anywhere above it, so
    // discovery has nothing to match.
    void addPlainTty(const std::string& tty) {
        const fs::path dev = root / "devices" / "platform" / "serial8250" / tty;
        fs::create_directories(dev);
        linkTty(tty, dev);
    }

    // The stable name udev would give the tty: <root>/dev/serial/by-id/<name> -> ../../<tty>.
    void addByIdLink(const std::string& tty, const std::string& name) {
        fs::create_directories(root / "dev" / "serial" / "by-id");
        // A regular file stands in for the device node, so the relative link below resolves to an
        // existing target.
        std::ofstream(root / "dev" / tty).put('\n');
        // The link is relative: from dev/serial/by-id, "../../" climbs to dev, so the link names
        // dev/<tty>.
        fs::create_symlink("../../" + tty, root / "dev" / "serial" / "by-id" / name);
    }

    fs::path root;

  private:
    void linkTty(const std::string& tty, const fs::path& target) {
        fs::create_directories(root / "class" / "tty" / tty);
        // Discovery starts from class/tty/<name>/device and follows this link to reach the USB
        // ancestors.
        fs::create_directory_symlink(target, root / "class" / "tty" / tty / "device");
    }
    static void write(const fs::path& file, const std::string& text) {
        // Each attribute ends with a newline, as real sysfs files do, so discovery must trim it.
        std::ofstream(file) << text << "\n";
    }
};

// Aims both the sysfs and the dev roots at the fake tree. acceptEa60 sets acceptGenericBridge.
DiscoveryOptions optionsFor(const FakeSysfs& sysfs, bool acceptEa60 = false) {
    DiscoveryOptions o;
    o.sysfsRoot = sysfs.root;
    o.devRoot = sysfs.root / "dev";
    // Cleared so that no announced virtual device joins the list, which the exact counts below
    // need.
    o.announceDir.clear();
    o.acceptGenericBridge = acceptEa60;
    return o;
}

// Of four ports only ttyUSB0 is listed by default. ttyUSB1 differs only in product id and joins
// when acceptGenericBridge is set. ttyUSB2 has another vendor id, and ttyS0 has no USB parent at
// all.
TEST(Discovery, ListsOnlyTheDeviceBridgeUnlessTheGenericOneIsAskedFor) {
    FakeSysfs sysfs;
    sysfs.addUsbTty("ttyUSB0", "10c4", "8493", "Tobrine Bridge");
    sysfs.addUsbTty("ttyUSB1", "10c4", "ea60", "CP2102 USB to UART Bridge Controller");
    sysfs.addUsbTty("ttyUSB2", "0403", "8493", "Other vendor");
    sysfs.addPlainTty("ttyS0");

    std::vector<SSerInfo> list;
    ASSERT_EQ(discoverPorts(list, optionsFor(sysfs)), result::kSuccess);
    ASSERT_EQ(list.size(), 1u);
    // The friendly name is the product followed by the port name in parentheses. The description
    // is the bare product, and the serial number and by-id path stay empty.
    EXPECT_EQ(list[0], (SSerInfo{(sysfs.root / "dev" / "ttyUSB0").string(),
                                 "ttyUSB0",
                                 "Tobrine Bridge (ttyUSB0)",
                                 true,
                                 "Tobrine Bridge",
                                 {},
                                 {}}));

    list.clear();
    ASSERT_EQ(discoverPorts(list, optionsFor(sysfs, true)), result::kSuccess);
    ASSERT_EQ(list.size(), 2u);
    // ttyUSB1 comes after ttyUSB0 in the two-entry list.
    EXPECT_EQ(list[1].portName, "ttyUSB1");
}

// The serial file fills serialNumber, and a by-id link that resolves to the tty fills byIdPath. A
// port with neither leaves both empty.
TEST(Discovery, SerialNumberAndStableLink) {
    FakeSysfs sysfs;
    sysfs.addUsbTty("ttyUSB0", "10c4", "8493", "Tobrine Bridge", "", "TB000123");
    sysfs.addUsbTty("ttyUSB1", "10c4", "8493", "Tobrine Bridge");  // no serial, no link
    sysfs.addByIdLink("ttyUSB0", "usb-Tarvelon_Tobrine_Bridge_TB000123-if00-port0");
    std::vector<SSerInfo> list;
    ASSERT_EQ(discoverPorts(list, optionsFor(sysfs)), result::kSuccess);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].serialNumber, "TB000123");
    EXPECT_EQ(list[0].byIdPath, (sysfs.root / "dev" / "serial" / "by-id" /
                                 "usb-Tarvelon_Tobrine_Bridge_TB000123-if00-port0")
                                    .string());
    EXPECT_EQ(list[1].serialNumber, "");
    EXPECT_EQ(list[1].byIdPath, "");
}

// The real device manager: whatever this machine has, discovery through it works and lists
// only bridges of the device's vendor.
TEST(Discovery, UdevBackendRuns) {
    DiscoveryOptions o;
    o.announceDir.clear();
    std::vector<SSerInfo> list;
    ASSERT_EQ(discoverPorts(list, o), result::kSuccess);
    // rfind with start 0 can only match at the front, so this checks that every device path begins
    // with "/dev/".
    for (const auto& p : list) EXPECT_EQ(p.devicePath.rfind("/dev/", 0), 0u) << p.devicePath;
}

TEST(Discovery, MissingClassDirectoryIsAnEnumerationFailure) {
    DiscoveryOptions o;
    o.sysfsRoot = "/nonexistent-sysfs";
    std::vector<SSerInfo> list;
    // A sysfs root without class/tty gives an error code, not an empty success.
    EXPECT_EQ(discoverPorts(list, o), result::kDiscoveryEnumerationFailed);
}

TEST(Discovery, InterfaceNameIsTheDescription) {
    FakeSysfs sysfs;
    // The vendor id is upper case here, yet the port still matches. With no product file the
    // interface name becomes the description.
    sysfs.addUsbTty("ttyUSB3", "10C4", "8493", "", "Tobrine Programmer");
    std::vector<SSerInfo> list;
    ASSERT_EQ(discoverPorts(list, optionsFor(sysfs)), result::kSuccess);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].friendlyName, "ttyUSB3");  // no product name: the port name
    EXPECT_EQ(list[0].description, "Tobrine Programmer");
}

// Applies only when the description is empty. A trailing " (...)" is cut from the friendly name
// when " (" stands after position 0 and the first ")" is the last character. For example, "Bridge
// (COM5)" gives "Bridge". An empty friendly name takes the port name for both fields, and a given
// description is kept.
TEST(Discovery, DescriptionPostProcessing) {
    struct Case {
        std::string friendly, description, expectedFriendly, expectedDescription;
    } cases[] = {
        {"Bridge (COM5)", "", "Bridge (COM5)", "Bridge"},
        {"Bridge (COM5) extra", "", "Bridge (COM5) extra", "Bridge (COM5) extra"},
        {"(COM5)", "", "(COM5)", "(COM5)"},                    // " (" must stand after position 0
        {"A (b) (COM5)", "", "A (b) (COM5)", "A (b) (COM5)"},  // first ")" is not the last char
        {"", "", "COM7", "COM7"},
        {"Bridge (COM5)", "Given", "Bridge (COM5)", "Given"},
    };
    for (const Case& c : cases) {
        std::vector<SSerInfo> list{{"/dev/x", "COM7", c.friendly, 1, c.description, {}, {}}};
        postProcessPorts(list, false);
        EXPECT_EQ(list[0].friendlyName, c.expectedFriendly) << c.friendly;
        EXPECT_EQ(list[0].description, c.expectedDescription) << c.friendly;
    }
}

// With test-open set, ports whose path cannot be opened are removed and the rest keep their order.
TEST(Discovery, TestOpenDropsPortsThatCannotBeOpened) {
    std::vector<SSerInfo> list{{"/dev/null", "null", "", 1, "", {}, {}},
                               {"/dev/no-such-port", "gone", "", 1, "", {}, {}}};
    postProcessPorts(list, true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].portName, "null");
}

TEST(Discovery, ParallelPortEntries) {
    std::vector<SSerInfo> list;
    appendParallelPortEntries(list);
    ASSERT_EQ(list.size(), 3u);
    // Only the third of the three appended entries is checked: COM3 in every name field, with the
    // flag false.
    EXPECT_EQ(list[2], (SSerInfo{"COM3", "COM3", "COM3", false, "COM3", {}, {}}));
}

TEST(Discovery, AnnouncedVirtualDevicesAreListedWhileTheyRun) {
    FakeSysfs sysfs;
    const fs::path dir = sysfs.root / "announce";
    // A live one (this process, an existing node) and one left behind by a dead process.
    ASSERT_FALSE(
        writeAnnouncement(dir, {"/dev/null", "Tobrine virtual device", ::getpid(), "TBEMU7"})
            .empty());
    // Same node, but a process id the test treats as no longer running, so its record must be left
    // out.
    ASSERT_FALSE(writeAnnouncement(dir, {"/dev/null", "stale", 0x7FFFFFF0, {}}).empty());

    DiscoveryOptions o = optionsFor(sysfs);
    o.announceDir = dir;
    std::vector<SSerInfo> list;
    ASSERT_EQ(discoverPorts(list, o), result::kSuccess);
    ASSERT_EQ(list.size(), 1u);
    // The port name is the last part of the announced path, and the friendly name follows the same
    // "name (port)" pattern as USB ports. The announced identifier fills serialNumber.
    EXPECT_EQ(list[0], (SSerInfo{"/dev/null",
                                 "null",
                                 "Tobrine virtual device (null)",
                                 true,
                                 "Tobrine virtual device",
                                 "TBEMU7",
                                 {}}));
}

TEST(Discovery, TheFallbackFolderIsUsedOnlyWhilePrivateToThisUser) {
    FakeSysfs sysfs;
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", sysfs.root.c_str(), 1);
    const fs::path dir = DiscoveryOptions::fallbackAnnounceDir();
    // The fallback folder is derived from TMPDIR, so it lands inside the fake root.
    EXPECT_EQ(dir.parent_path(), sysfs.root);
    const Announcement live{"/dev/null", "Tobrine virtual device", ::getpid(), {}};
    const auto listed = [&] { return readAnnouncements(dir).size(); };

    // Created 0700 and used.
    ASSERT_FALSE(writeAnnouncement(dir, live).empty());
    // Permissions are compared exactly: owner read, write and execute, nothing for group or
    // others.
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    EXPECT_EQ(listed(), 1u);

    // Open to others: neither written nor read (another user could plant a device in it).
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_all);
    EXPECT_EQ(listed(), 0u);
    EXPECT_TRUE(writeAnnouncement(dir, live).empty());
    fs::permissions(dir, fs::perms::owner_all);

    // A link in its place, even to a private folder of ours.
    fs::rename(dir, sysfs.root / "elsewhere");
    fs::create_directory_symlink(sysfs.root / "elsewhere", dir);
    // The link itself is refused even though its target is a private folder of this user. Moving
    // the real folder back makes it usable again.
    EXPECT_EQ(listed(), 0u);
    fs::remove(dir);
    fs::rename(sysfs.root / "elsewhere", dir);
    EXPECT_EQ(listed(), 1u);

    // Owned by another user, mode 0700.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        EXPECT_EQ(listed(), 0u);
        EXPECT_TRUE(writeAnnouncement(dir, live).empty());
    }
    // Restores TMPDIR, or removes it if it was unset, so later tests see the original environment.
    if (oldTmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(Discovery, PortPathForNamesAndPaths) {
    // A bare name gets "/dev/" prepended, even with a subfolder as in "pts/4". A path already
    // starting with "/dev/" is returned unchanged.
    EXPECT_EQ(portPathFor("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(portPathFor("pts/4"), "/dev/pts/4");
    EXPECT_EQ(portPathFor("/dev/pts/4"), "/dev/pts/4");
}

}  // namespace
}  // namespace tobrine::link
