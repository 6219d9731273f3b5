#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include "emu/simulated_board.h"
#include "link/parallel_link.h"
#include "link/ppdev_port.h"

namespace tobrine::link {
namespace {

using namespace std::chrono_literals;

// Records the ppdev calls; a chosen call can fail with a chosen errno.
class FakePpdev final : public PpdevIo {
  public:
    struct Call {
        unsigned long request;
        int byte;  // the register byte written, -1 for calls without one
        bool operator==(const Call&) const = default;
    };

    int open(const char* path) override {
        opened = path;
        if (openErrno != 0) {
            errno = openErrno;
            return -1;
        }
        return 7;
    }
    int ioctl(int, unsigned long request, void* argument) override {
        if (request == failRequest) {
            errno = EBUSY;
            return -1;
        }
        if (request == PPRSTATUS) {
            *static_cast<std::uint8_t*>(argument) = status;
            calls.push_back({request, -1});
            return 0;
        }
        const bool writes = request == PPWDATA || request == PPWCONTROL;
        calls.push_back({request, writes ? *static_cast<std::uint8_t*>(argument) : -1});
        return 0;
    }
    int close(int) override {
        ++closes;
        return 0;
    }

    std::string opened;
    int openErrno = 0;
    unsigned long failRequest = 0;
    std::uint8_t status = 0;
    std::vector<Call> calls;
    int closes = 0;
};

TEST(Ppdev, LatchWordReachesDataAndControlRegisters) {
    FakePpdev io;
    PpdevPort port(io);
    std::string error;
    ASSERT_EQ(port.open("/dev/parport1", error), result::kSuccess);
    PinLayer pins(port);
    pins.setLatch(PinLayer::kStartLatch);  // data 00, control 1
    pins.setBits(0x70);                    // data 70; control unchanged, not written again
    pins.setLine(3, true);                 // data 78
    pins.setLine(9, true);                 // control 3
    pins.setLine(12, true);                // outside the port's lines: nothing changes
    pins.clearBits(0x78);                  // data 00
    io.status = PpdevPort::kInputStatusBit;
    EXPECT_TRUE(pins.input());
    io.status = static_cast<std::uint8_t>(~PpdevPort::kInputStatusBit);
    EXPECT_FALSE(pins.input());

    using C = FakePpdev::Call;
    EXPECT_EQ(io.opened, "/dev/parport1");
    EXPECT_EQ(io.calls, (std::vector<C>{{PPEXCL, -1},
                                        {PPCLAIM, -1},
                                        {PPWDATA, 0x00},
                                        {PPWCONTROL, 0x01},
                                        {PPWDATA, 0x70},
                                        {PPWDATA, 0x78},
                                        {PPWCONTROL, 0x03},
                                        {PPWDATA, 0x00},
                                        {PPRSTATUS, -1},
                                        {PPRSTATUS, -1}}));
    port.close();
    EXPECT_EQ(io.calls.back(), (C{PPRELEASE, -1}));
    EXPECT_EQ(io.closes, 1);
}

TEST(Ppdev, MissingOrBusyPortNamesPathAndReason) {
    struct Case {
        int openErrno;
        unsigned long failRequest;
        const char* reason;
    };
    for (const Case& c :
         {Case{ENOENT, 0, "No such file or directory"}, Case{0, PPEXCL, "Device or resource busy"},
          Case{0, PPCLAIM, "Device or resource busy"}}) {
        FakePpdev io;
        io.openErrno = c.openErrno;
        io.failRequest = c.failRequest;
        PpdevPort port(io);
        std::string error;
        EXPECT_EQ(port.open("/dev/parport2", error), result::kParallelIdentifyFailed);
        EXPECT_NE(error.find("/dev/parport2"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(io.closes, c.openErrno == 0 ? 1 : 0);  // a port opened is closed again
    }
    // The real system calls on a path that does not exist.
    PpdevPort real;
    std::string error;
    EXPECT_EQ(real.open("/nonexistent/parport0", error), result::kParallelIdentifyFailed);
    EXPECT_NE(error.find("/nonexistent/parport0"), std::string::npos) << error;
}

TEST(Ppdev, PortEntriesMapToParportDevices) {
    EXPECT_EQ(parallelPortIndex("COM1"), 0);
    EXPECT_EQ(parallelPortIndex("COM3"), 2);
    EXPECT_EQ(parallelPortIndex("COM4"), std::nullopt);
    EXPECT_EQ(parallelPortIndex("ttyUSB0"), std::nullopt);
    EXPECT_EQ(parallelPortPath(2), "/dev/parport2");
}

// A link to a simulated board with its own flash.
struct Bench {
    explicit Bench(emu::BoardOptions options = {}, std::uint32_t flashSize = 4u << 20)
        : flash(flashSize, 0x10000), board(flash, std::move(options)), link(board) {}

    result::Code identify() { return link.identify(info, id); }

    emu::FlashModel flash;
    emu::SimulatedBoard board;
    ParallelLink link;
    DeviceInfo info;
    std::array<std::uint8_t, 3> id{};
};

TEST(ParallelLink, IdentificationTakesOnlyFourAndEightMegabyteFlashes) {
    struct Case {
        std::uint32_t size;
        std::optional<std::array<std::uint8_t, 3>> forcedId;
        result::Code expected;
        std::uint32_t sizeMinusOne;
    };
    using Id = std::array<std::uint8_t, 3>;
    for (const Case& c :
         {Case{4u << 20, {}, result::kSuccess, 0x3FFFFF},
          Case{8u << 20, {}, result::kSuccess, 0x7FFFFF},
          Case{16u << 20, {}, result::kParallelIdentifyFailed, 0},  // 0x18
          Case{4u << 20, Id{0xEF, 0x40, 0x16}, result::kParallelIdentifyFailed, 0}}) {
        emu::BoardOptions options;
        options.faults.flashId = c.forcedId;
        Bench b(options, c.size);
        EXPECT_EQ(b.identify(), c.expected) << c.size;
        EXPECT_EQ(b.info.flashSizeMinusOne, c.sizeMinusOne);
        if (c.expected == result::kSuccess) {
            EXPECT_EQ(b.info.build, 1u);
            EXPECT_EQ(b.info.sectorMask, 0xFFFFu);
        } else {
            EXPECT_EQ(b.link.pins().latch() & 0xFF, 0) << "lines released";
        }
        // The 1 s and 1.5 s waits passed on the board's clock, not the test's.
        EXPECT_GE(b.board.now(), 2500ms);
    }
    emu::FlashModel flash(16u << 20, 0x40000);
    emu::SimulatedBoard board(flash);
    ParallelLink link(board);
    DeviceInfo info;
    std::array<std::uint8_t, 3> id{};
    link.identify(info, id);
    EXPECT_EQ(id, (std::array<std::uint8_t, 3>{0x20, 0x20, 0x18}));
}

std::vector<std::uint8_t> bytes(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(seed + i * 13);
    return v;
}

TEST(SpiFlash, ProgramReadAndEraseFollowFlashRules) {
    Bench b;
    ASSERT_EQ(b.identify(), result::kSuccess);
    SpiFlash& f = b.link.flash();

    // 600 bytes from inside a page: the pieces stop at page ends, nothing wraps.
    const auto data = bytes(600, 3);
    EXPECT_EQ(f.programRange(0x10080, data), 600u);
    std::vector<std::uint8_t> back(600);
    EXPECT_EQ(f.read(0x10080, back), 600u);
    EXPECT_EQ(back, data);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), b.flash.bytes().begin() + 0x10080));

    // Programming only clears bits: a second write without erase leaves the AND.
    const std::vector<std::uint8_t> ones(4, 0xF0);
    EXPECT_EQ(f.programRange(0x10080, ones), 4u);
    f.read(0x10080, std::span(back).first(4));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], data[i] & 0xF0);

    EXPECT_TRUE(f.eraseRange(0x10000, 0x20000));
    f.read(0x10080, back);
    EXPECT_EQ(back, std::vector<std::uint8_t>(600, 0xFF));
    EXPECT_EQ(f.readStatus() & spi::kWel, 0) << "the finished cycle cleared WEL";
}

TEST(SpiFlash, RefusalsAndFaults) {
    {  // Protection bits refuse a bulk erase before 0xC7 goes out.
        emu::BoardOptions o;
        o.faults.initialStatus = 0x08;  // BP1
        Bench b(o);
        ASSERT_EQ(b.identify(), result::kSuccess);
        b.flash.program(0, std::vector<std::uint8_t>{0x12});
        EXPECT_FALSE(b.link.flash().bulkErase());
        EXPECT_EQ(std::count(b.board.opcodes().begin(), b.board.opcodes().end(), 0xC7), 0);
        EXPECT_EQ(b.flash.bytes()[0], 0x12);
        // The protected top sectors refuse programming; the rest takes it.
        EXPECT_EQ(b.link.flash().programRange(0x3F0000, std::vector<std::uint8_t>{0}), 1u);
        EXPECT_EQ(b.flash.bytes()[0x3F0000], 0xFF);
    }
    {  // A sector erase that outlasts its five one-second polls fails.
        emu::BoardOptions o;
        o.faults.eraseTime = 6s;
        Bench b(o);
        ASSERT_EQ(b.identify(), result::kSuccess);
        EXPECT_FALSE(b.link.flash().sectorErase(1));
        EXPECT_LT(b.board.now(), 20s);
    }
    {  // A dead input line: write enable never shows, nothing counts as programmed.
        emu::BoardOptions o;
        Bench b(o);
        ASSERT_EQ(b.identify(), result::kSuccess);
        b.board.options().faults.stuckInput = false;
        EXPECT_EQ(b.link.flash().programRange(0, bytes(300, 1)), 0u);
        EXPECT_FALSE(b.link.flash().writeStatus(0));
    }
    {  // Deep power-down: everything but release is ignored until release.
        Bench b;
        ASSERT_EQ(b.identify(), result::kSuccess);
        SpiFlash& f = b.link.flash();
        f.deepPowerDown();
        EXPECT_EQ(b.board.opcodes().back(), 0xB9);
        // A sleeping flash leaves the input line high: the status seems to show WEL.
        EXPECT_EQ(f.pageProgram(0, std::vector<std::uint8_t>{0}), 1);
        EXPECT_EQ(b.flash.bytes()[0], 0xFF);
        f.release();
        EXPECT_EQ(f.programRange(0, std::vector<std::uint8_t>{0}), 1u);
        EXPECT_EQ(b.flash.bytes()[0], 0x00);
    }
}

TEST(Loader, VersionCommandsAndFirmwareLines) {
    Bench b;
    ASSERT_EQ(b.identify(), result::kSuccess);
    const auto before = b.board.now();
    EXPECT_EQ(b.link.readFirmwareVersion(), 0x36);
    EXPECT_GE(b.board.now() - before, 11s) << "the reset pattern waited on the board's clock";
    EXPECT_FALSE(b.board.inLoader()) << "select rose again: the board runs";

    // 0x0A as a version byte is not taken for the end of the command.
    b.link.setFirmwareVersion(0x0A);
    EXPECT_EQ(b.board.firmwareVersion(), 0x0A);
    EXPECT_EQ(b.link.readFirmwareVersion(), 0x0A);

    // Lines go to the loader only after the reset pattern, and each waits for ready.
    LoaderLink& loader = b.link.loader();
    b.link.pins().resetLoader();
    ASSERT_TRUE(b.board.inLoader());
    for (const char* line : {":020000040000FA\n", ":00000001FF\n"}) {
        ASSERT_TRUE(loader.waitReady());
        ASSERT_TRUE(loader.sendLine(line));
    }
    EXPECT_EQ(b.board.firmwareLines(),
              (std::vector<std::string>{":020000040000FA\n", ":00000001FF\n"}));
    // And the flash answers again once the link deselects it.
    b.link.flash().deselect();
    std::array<std::uint8_t, 3> id{};
    EXPECT_TRUE(b.link.flash().readId(id));
}

TEST(Loader, NeverReadyAndDipSwitchOff) {
    {
        emu::BoardOptions o;
        o.faults.neverReady = true;
        Bench b(o);
        b.link.pins().resetLoader();
        const auto before = b.board.now();
        EXPECT_FALSE(b.link.loader().waitReady());
        EXPECT_GE(b.board.now() - before, 1000ms);
        EXPECT_LE(b.board.now() - before, 1002ms);
    }
    for (bool dip : {true, false}) {
        emu::BoardOptions o;
        o.dipSwitch4 = dip;
        Bench b(o);
        ASSERT_EQ(b.identify(), result::kSuccess);
        EXPECT_EQ(b.link.dipSwitchSet(), dip);
        // With the switch off the controller ignores the PC: the version reads 0xFF.
        EXPECT_EQ(b.link.readFirmwareVersion(), dip ? 0x36 : 0xFF);
    }
}

}  // namespace
}  // namespace tobrine::link
