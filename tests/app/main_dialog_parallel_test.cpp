// The main dialog's logic over the parallel-port link, against a simulated board.
#include <gtest/gtest.h>

#include <fstream>

#include "dialog_fixtures.h"
#include "emu/simulated_board.h"
#include "link/firmware_update.h"
#include "link/parallel_session.h"

namespace tobrine::app {
namespace {

namespace fs = std::filesystem;
using C = Control;
using testing::DialogBench;

// A port entry that names COM1 in each of its text fields; the link factory below checks that it
// is not a USB link.
const link::SSerInfo kCom1{"COM1", "COM1", "COM1", 0, "COM1", {}, {}};

// A dialog whose COM1 entry leads to a simulated board on the given flash.
struct ParallelDialog {
    // Replaces the bench's link factory with one that builds a parallel link session whose pin
    // backend is a new SimulatedBoard on the caller's flash. flash is captured by reference, so it
    // must outlive this object.
    explicit ParallelDialog(emu::FlashModel& flash, emu::BoardOptions options = {}) {
        b.namePort = false;
        b.environment.linkFactory = [&flash, options, this](const link::SSerInfo& port,
                                                            const link::SessionContext& context) {
            EXPECT_FALSE(port.usbLink);
            return link::makeParallelLinkSession(
                context, [&flash, options, this](const link::SSerInfo&, std::string&) {
                    auto board = std::make_unique<emu::SimulatedBoard>(flash, options);
                    // Keeps a raw pointer to the newest board so tests can query it. The session
                    // owns the board, so the pointer is valid only while that session lives.
                    this->board = board.get();
                    return std::unique_ptr<link::PinBackend>(std::move(board));
                });
        };
        // Uses the COM1 entry directly instead of refreshing the port list.
        b.dialog().usePort(kCom1);
    }
    // Connect: the firmware version is not known over this link, so the compatibility question
    // comes first (Yes), then the read question (No).
    void connect() { b.connect({true, false}); }

    DialogBench b;
    emu::SimulatedBoard* board = nullptr;
};

// A temp-directory path that is removed when this object goes out of scope; the caller creates the
// file.
struct TempFile {
    explicit TempFile(const std::string& name) : path(fs::temp_directory_path() / name) {}
    ~TempFile() { fs::remove(path); }
    fs::path path;
};

// Update, Verify, Get Data; over the parallel link the Update button waits with them.
void runOperations(DialogBench& b, bool parallel) {
    MainDialog& d = b.dialog();
    // Member-function pointers let all three operations share the same checks. Each one must end
    // with a done outcome, and the status is printed if it does not.
    for (void (MainDialog::*action)() :
         {&MainDialog::onUpdate, &MainDialog::onVerify, &MainDialog::onGetData}) {
        (d.*action)();
        if (parallel) {
            // Over the parallel link, the Update button shows the wait text during every
            // operation, not only during Update.
            EXPECT_EQ(b.view.text(C::Update), "Please wait...");
        }
        b.run();
        EXPECT_EQ(b.view.text(C::Update), "&Update");
        ASSERT_TRUE(d.lastOutcome());
        EXPECT_TRUE(d.lastOutcome()->done) << b.view.text(C::Status);
    }
}

TEST(MainDialogParallel, UpdateVerifyAndGetDataGiveWhatTheUsbLinkGives) {
    TempFile projects("tobrine-parallel-dialog.pprj");
    // Three projects of 300, 70000 and 1000 bytes, loaded into both the USB bench and the parallel
    // dialog.
    ASSERT_TRUE(testing::writeProjectFile(projects.path, {300, 70000, 1000}));

    DialogBench usb;
    usb.connect();
    usb.view.openAnswers = {projects.path};
    usb.dialog().onOpenProject();
    runOperations(usb, false);

    emu::FlashModel flash(4u << 20, 0x10000);
    ParallelDialog par(flash);
    par.connect();
    EXPECT_EQ(par.b.view.text(C::Status), "Ready");
    // A 4 MiB flash (4 << 20) is reported as its size minus one: 4·1048576 − 1 = 0x3FFFFF.
    EXPECT_EQ(par.b.dialog().deviceInfo().flashSizeMinusOne, 0x3FFFFFu);
    par.b.view.openAnswers = {projects.path};
    par.b.dialog().onOpenProject();
    runOperations(par.b, true);

    // After Update, Verify and Get Data, both flashes must hold the same bytes and both lists must
    // show the same lines.
    EXPECT_TRUE(std::ranges::equal(flash.bytes(), usb.device.flash().bytes()));
    // Only the parallel session exposes debugFlash; the USB bench's returns null.
    EXPECT_NE(par.b.dialog().debugFlash(), nullptr) << "the console may use the link's lines";
    EXPECT_EQ(usb.dialog().debugFlash(), nullptr);
    ASSERT_EQ(par.b.view.lines.size(), usb.view.lines.size());
    EXPECT_TRUE(par.b.view.lines == usb.view.lines);
    EXPECT_EQ(par.b.dialog().projects().size(), 3u);
}

TEST(MainDialogParallel, RefusesA16MegabyteFlashAndADipSwitchNotSet) {
    {
        // The inner block ends this dialog and its board before the second part builds its own.
        emu::FlashModel flash(16u << 20, 0x40000);  // capacity code 0x18
        ParallelDialog par(flash);
        par.connect();
        EXPECT_EQ(par.b.view.text(C::Status), "Failed to establish connection (Error=0x10020001)");
        EXPECT_EQ(par.b.dialog().connectionState(), ConnectionState::Disconnected);
    }
    emu::FlashModel flash(4u << 20, 0x10000);
    emu::BoardOptions options;
    // With this switch off, connecting still succeeds; the refusal only comes when Update starts.
    options.dipSwitch4 = false;
    ParallelDialog par(flash, options);
    par.connect();
    ASSERT_EQ(par.b.dialog().connectionState(), ConnectionState::Connected);
    TempFile projects("tobrine-parallel-dip.pprj");
    ASSERT_TRUE(testing::writeProjectFile(projects.path, {300}));
    par.b.view.openAnswers = {projects.path};
    par.b.dialog().onOpenProject();
    par.b.sink.messages.clear();
    par.b.dialog().onUpdate();
    par.b.run();
    // Update is refused with this message and the dialog disconnects.
    EXPECT_EQ(par.b.sink.texts(),
              std::vector<std::string>{
                  "WARNING: DIP Switch number 4 is set incorrectly.\nYou can' update project "
                  "with this setting!\n\nPlease verify DIP Switch setting and restart "
                  "application!"});
    EXPECT_EQ(par.b.dialog().connectionState(), ConnectionState::Disconnected);
    // Every byte is still 0xFF, so the count of 0xFF bytes equals the flash size.
    EXPECT_EQ(std::count(flash.bytes().begin(), flash.bytes().end(), 0xFF),
              static_cast<std::ptrdiff_t>(flash.size()))
        << "nothing was written";
}

TEST(MainDialogParallel, FirmwareUpdateGoesThroughTheLoader) {
    TempFile file("tobrine-parallel-dialog.ktv");
    {
        std::ofstream out(file.path, std::ios::binary);
        // The parallel identification reads no board target: the device counts as target 0.
        const auto head =
            link::buildFirmwareHeader({link::kFirmwareSignature, 0x37, 812, 16, 0x0000, 0});
        out.write(reinterpret_cast<const char*>(head.data()), head.size());
        out << ":0400000001020300F6\r\n:00000001FF\r\n";
    }
    emu::FlashModel flash(4u << 20, 0x10000);
    ParallelDialog par(flash);
    par.connect();
    par.b.sink.messages.clear();
    par.b.sink.answers = {true};
    par.b.view.openAnswers = {file.path};
    par.b.dialog().onFwUpdate();
    par.b.run();
    ASSERT_NE(par.board, nullptr);
    // The version was read through the loader before the question.
    EXPECT_EQ(par.board->versionQueries(), 1);
    // The build is printed in a four-wide field: build 1 shows as "Build    1" and build 812 as
    // "Build  812".
    EXPECT_EQ(par.b.sink.messages.front().text,
              "Current firmware version is 3.6 (Build    1)!\n\nDo you want to update firmware "
              "now?");
    // The board receives one record per line, with the file's CRLF endings turned into LF.
    EXPECT_EQ(par.board->firmwareLines(),
              (std::vector<std::string>{":0400000001020300F6\n", ":00000001FF\n"}));
    EXPECT_EQ(par.board->firmwareVersion(), 0x37);
    EXPECT_EQ(par.b.view.text(C::Status), "New firmware <tobrine-parallel-dialog.ktv> is loaded");
    EXPECT_EQ(par.b.sink.messages.back().text, "Updated to firmware version 3.7 (Build  812)!");
}

}  // namespace
}  // namespace tobrine::app
