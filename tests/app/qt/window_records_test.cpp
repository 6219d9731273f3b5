// The window's share of the records and checksums: each project line's tooltip holds the
// checksums Python computes from the project file, and the window's Update and Verify each
// leave a record as tobrine-cli's do.
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "emu_process.h"
#include "emulated_window_test.h"
#include "python_digest.h"
#include "records/checksums.h"
#include "records/record_store.h"
#include "window_driver.h"

namespace tobrine::app::qt {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using ui_qt::qs;

// Checks that the Qt window, connected to an emulated device, shows each project's checksums in
// its list tooltips, and that its Update and Verify leave records in the store. The test packs the
// demo with tobrine-cli into the inherited test directory and opens the file through a
// pre-answered file dialog. It then compares each tooltip line with digests Python computes over
// the same byte ranges of the file. Last, it runs both operations, closes the window and reads the
// record store back. The Python digests are the reference, so the test skips when python3 is
// absent.
class WindowRecordsTest : public testing::EmulatedWindowTest {
  protected:
    WindowRecordsTest() : EmulatedWindowTest("tobrine_window_records_") {}
};

TEST_F(WindowRecordsTest, ListTooltipsHoldTheChecksumsAndOperationsAreRecorded) {
    if (!tobrine::testing::pythonPresent()) GTEST_SKIP() << "needs python3, which is absent";
    const fs::path demo = fs::path(TOBRINE_TEST_DATA_DIR) / ".." / ".." / "demo";
    for (const char* f : {"manifest.toml", "spi_image.bin", "blink.a43", "idcode.svf"})
        fs::copy_file(demo / f, dir_ / f);
    const fs::path file = dir_ / "demo.pprj";
    // Each path is wrapped in single quotes for the shell, and the output is discarded because
    // only the exit status is checked. The --flash 4M option lets pack lay the file out without a
    // connected device.
    const std::string pack = std::string("'") + TOBRINE_CLI_PATH + "' pack '" +
                             (dir_ / "manifest.toml").string() + "' -o '" + file.string() +
                             "' --flash 4M >/dev/null 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0);

    ASSERT_NO_FATAL_FAILURE(startEmu({"--serial", "WIN-1"}));
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    // The answer is queued before the click, so the modal file dialog that Open Project raises
    // gets the packed file.
    answers_.expect(Answer::chooseFile(qs(file.string())));
    ASSERT_TRUE(ui_.click(Control::OpenProject));
    answers_.take();

    // The demo's projects: 256-byte header areas, data images and target blocks in this order.
    QTreeWidget* list = ui_.window->projectList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Projects follow each other in the file from byte 20 on. Adding each record's size gives the
    // next start, so the second project begins at 20 plus the first one's size.
    std::size_t at = 20;
    std::vector<std::string> crcs;
    for (int i = 0; i < 3; ++i) {
        const auto& record = ui_.dialog->projects().records()[static_cast<std::size_t>(i)];
        // stored covers the whole project as it lies in the file, from at for record.size bytes.
        // data covers only its data part, from dataOffset for dataLength bytes.
        const auto stored = tobrine::testing::pythonDigest(file, at, record.size);
        const auto data = tobrine::testing::pythonDigest(
            file, at + static_cast<std::size_t>(record.dataOffset), record.dataLength);
        ASSERT_TRUE(stored && data);
        const std::string tip = list->topLevelItem(i)->toolTip(0).toStdString();
        // Each label is padded to seven characters: "data" gets three spaces, giving "data
        // crc32 …", and "stored" gets one. The digest text holds the crc32 in its first 8
        // characters and the sha256 from character 9 on.
        for (const auto& [what, d] : {std::pair{"data", *data}, std::pair{"stored", *stored}}) {
            const std::string line = std::string(what) + std::string(7 - std::strlen(what), ' ') +
                                     " crc32 " + d.substr(0, 8) + "  sha256 " + d.substr(9);
            EXPECT_NE(tip.find(line), std::string::npos) << tip << "\nwanted: " << line;
        }
        // The line itself is the list's own text, without a checksum.
        EXPECT_EQ(list->topLevelItem(i)->text(0).toStdString().find(data->substr(0, 8)),
                  std::string::npos);
        // Each project's data crc is kept, in list order, to compare with the crcs the records
        // hold.
        crcs.push_back(data->substr(0, 8));
        at += record.size;
    }

    // Update runs before Verify, so the store lists a "write" record first and a "verify" record
    // second.
    ASSERT_TRUE(ui_.runOperation(Control::Update));
    ASSERT_TRUE(ui_.runOperation(Control::Verify));
    ui_.close();
    std::string error;
    auto store = records::RecordStore::open(dir_ / "records.sqlite", error);
    ASSERT_TRUE(store) << error;
    const auto kept = store->list();
    // Exactly two records are expected: connecting and opening the project add none.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].operation, "write");
    EXPECT_EQ(kept[1].operation, "verify");
    for (const auto& r : kept) {
        EXPECT_TRUE(r.ok) << r.text;
        // Each record names the emulator's pseudo-terminal and the serial number given with
        // --serial.
        EXPECT_EQ(r.port, emu_.ptyPath());
        EXPECT_EQ(r.serialNumber, "WIN-1");
        EXPECT_EQ(r.firmwareVersion, "3.6");
        ASSERT_EQ(r.projectCrc32.size(), 3u);
        // Each record holds one crc per project, in the same order as the list, and each must
        // match the data crc from the tooltips.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(records::crcText(r.projectCrc32[i]), crcs[i]);
        EXPECT_FALSE(r.phases.empty());
    }
    // check() must still find the store intact after both records were added.
    EXPECT_TRUE(store->check().intact);
}

}  // namespace
}  // namespace tobrine::app::qt
