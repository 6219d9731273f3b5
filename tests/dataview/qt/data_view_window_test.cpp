// The data view on a 16 MB project: opening, going to the end, searching, comparing.
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "dataview/qt/data_view_window.h"
#include "dataview/qt/hex_table_model.h"

namespace tobrine::dataview::qt {
namespace {

using projects::ProjectRecord;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kProjectSize = 16 * 1024 * 1024 - 1;  // the largest that fits 16 MB
// Length of the target block; the data image fills the rest of the project.
constexpr std::size_t kBlockLength = 64;

ProjectRecord bigProject() {
    ProjectRecord record;
    record.number = 1;
    record.codes = {targets::Family::FlashEeprom, targets::Device::Spi};
    record.description.set("16 MB image");
    record.startOffset = 0;
    record.endOffset = 16 * 1024 * 1024;
    record.last = 1;
    // Header 256 + data + block 64 = kProjectSize, so the project is exactly that long.
    std::vector<std::uint8_t> data(kProjectSize - 256 - kBlockLength);
    std::uint32_t x = 12345;
    for (auto& byte : data) {
        // A fixed seed makes every run see the same bytes. The top eight bits are taken because
        // the low bits of this generator repeat in short cycles.
        x = x * 1103515245U + 12345U;
        byte = static_cast<std::uint8_t>(x >> 24);
    }
    record.assignImages(std::move(data), std::vector<std::uint8_t>(kBlockLength, 0x11));
    return record;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class DataViewWindowTest : public ::testing::Test {
  protected:
    // Runs once for the suite. QApplication keeps references to argc and argv, so they are static,
    // and an existing application is reused. The large project is built once, never freed, and
    // copied by each test.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "data_view_window_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) app_ = new QApplication(argc, argv);
        project_ = new ProjectRecord(bigProject());
    }
    static QApplication* app_;
    static ProjectRecord* project_;
};
QApplication* DataViewWindowTest::app_ = nullptr;
ProjectRecord* DataViewWindowTest::project_ = nullptr;

TEST_F(DataViewWindowTest, SixteenMegabytesGoToTheEndAndSearch) {
    // Works on a copy, so the marker leaves the shared project untouched for the other test.
    ProjectRecord record = *project_;
    const std::size_t near = kProjectSize - 100;
    const std::uint8_t marker[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x42};
    // The data image ends kBlockLength bytes before the project does, so end - 100 + 64 is project
    // offset kProjectSize - 100, which is near.
    std::copy(std::begin(marker), std::end(marker), record.dataImage.end() - 100 + kBlockLength);

    const auto start = Clock::now();
    DataViewWindow window({QStringLiteral("Project list"), std::move(record)}, std::nullopt);
    window.show();
    QApplication::processEvents();
    // The measured time covers construction, show and one event pass.
    const double openMs = msSince(start);
    std::printf("opening the view on %zu bytes took %.0f ms\n", kProjectSize, openMs);
    ::testing::Test::RecordProperty("open_ms", static_cast<int>(openMs));

    HexTableModel* model = window.model(0);
    // (16777215 + 15) / 16 = 1048576 rows. Column 0 is the address and column 1 the first byte.
    ASSERT_EQ(model->rowCount(), int((kProjectSize + 15) / 16));
    // Formatting is per cell: the rows on screen only.
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), "00000000");
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "01");  // version

    // The last row, by its address.
    EXPECT_TRUE(window.goToAddress(QStringLiteral("0x%1").arg(kProjectSize - 1, 0, 16)));
    EXPECT_EQ(window.currentOffset(), kProjectSize - 1);
    QApplication::processEvents();
    QTableView* table = window.table(0);
    // Going to the last byte scrolls the table to the bottom.
    EXPECT_EQ(table->verticalScrollBar()->value(), table->verticalScrollBar()->maximum());
    // kProjectSize itself, 0xFFFFFF without a prefix, is one past the end and is refused.
    EXPECT_FALSE(window.goToAddress(QStringLiteral("%1").arg(kProjectSize, 0, 16)));

    // A byte pattern near the end, from the start; then none further on.
    window.showOffset(0);
    EXPECT_TRUE(
        window.find(QStringLiteral("de ad be ef 42"), PatternKind::Hex, Direction::Forward));
    EXPECT_EQ(window.currentOffset(), near);
    // The search continues past the last hit, and no further copy of the marker exists, so it
    // fails.
    EXPECT_FALSE(window.find(QStringLiteral("DEADBEEF42"), PatternKind::Hex, Direction::Forward));
    // Searching backward from near finds the description text in the header.
    EXPECT_TRUE(window.find(QStringLiteral("16 MB image"), PatternKind::Text, Direction::Backward));
    EXPECT_EQ(window.currentOffset(), 37U);  // the description's place in the header
    // A lone hex digit is not a valid pattern, so find fails.
    EXPECT_FALSE(window.find(QStringLiteral("D"), PatternKind::Hex, Direction::Forward));

    // Copy as hex: the selected bytes, first to last.
    table->selectionModel()->select(QItemSelection(model->indexOf(near), model->indexOf(near + 4)),
                                    QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(window.selectionAsHex(), "DE AD BE EF 42");
}

TEST_F(DataViewWindowTest, CompareStepsThroughTheDifferences) {
    ProjectRecord changed = *project_;
    // 0x300 and 0x301 touch and make one range, and the last offset lies in the target block, so
    // the changes give 3 ranges of 4 bytes.
    const std::size_t offsets[] = {0x300, 0x300 + 1, 0x80000, kProjectSize - 1};
    for (const std::size_t at : offsets) {
        // Offsets at or past 256 + data size index the target block; the others index the data
        // image behind the header.
        if (at >= 256 + changed.dataImage.size())
            changed.targetBlock[at - 256 - changed.dataImage.size()] ^= 0xFF;
        else
            changed.dataImage[at - 256] ^= 0xFF;
    }
    // All differences of two 16 MB projects, timed on their own.
    const auto a = projectBytes(*project_);
    const auto b = projectBytes(changed);
    const auto start = Clock::now();
    const auto comparison = compareProject(*project_, a, changed, b);
    const double compareMs = msSince(start);
    std::printf("all differences of two %zu-byte projects took %.0f ms\n", a.size(), compareMs);
    ::testing::Test::RecordProperty("compare_ms", static_cast<int>(compareMs));
    ASSERT_EQ(comparison.ranges.size(), 3U);

    DataViewWindow window({QStringLiteral("Project list"), *project_},
                          PaneSource{QStringLiteral("changed.pprj"), std::move(changed)});
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.paneCount(), 2);
    EXPECT_TRUE(window.summaryText().startsWith("3 differing ranges, 4 bytes differ"))
        << window.summaryText().toStdString();
    // Differing bytes are marked in both panes, the others are not.
    for (int pane = 0; pane < 2; ++pane) {
        HexTableModel* model = window.model(pane);
        // 0x301 is in the first range and gets a background; 0x302 lies just past it and gets
        // none.
        EXPECT_TRUE(model->data(model->indexOf(0x301), Qt::BackgroundRole).isValid());
        EXPECT_FALSE(model->data(model->indexOf(0x302), Qt::BackgroundRole).isValid());
    }

    const std::uint64_t starts[] = {0x300, 0x80000, kProjectSize - 1};
    for (const auto expected : starts) {
        // F3 steps to the start of the next differing range.
        QTest::keyClick(&window, Qt::Key_F3);
        EXPECT_EQ(window.currentOffset(), expected);
        // The other pane follows, by address.
        EXPECT_EQ(window.table(1)->currentIndex().row(), window.table(0)->currentIndex().row());
        EXPECT_EQ(window.table(1)->currentIndex().column(),
                  window.table(0)->currentIndex().column());
        EXPECT_EQ(window.table(1)->verticalScrollBar()->value(),
                  window.table(0)->verticalScrollBar()->value());
    }
    EXPECT_FALSE(window.stepDifference(Direction::Forward));  // no wrapping round
    // Shift+F3 steps back by one range.
    QTest::keyClick(&window, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(window.currentOffset(), 0x80000U);
    QTest::keyClick(&window, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(window.currentOffset(), 0x300U);
    // Before the first range there is nothing left backward either.
    EXPECT_FALSE(window.stepDifference(Direction::Backward));
}

}  // namespace
}  // namespace tobrine::dataview::qt
