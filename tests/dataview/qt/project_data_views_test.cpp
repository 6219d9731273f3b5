// The data views on the real main window against tobrine-emu: opened from the project list,
// compared with a file, and offered after a failed Verify.
#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/qt/project_data_views.h"
#include "dataview/qt/data_view_window.h"
#include "dataview/qt/hex_table_model.h"
#include "emu_process.h"
#include "emulated_window_test.h"
#include "projects/project_file.h"
#include "projects/record_fixtures.h"
#include "window_driver.h"

namespace tobrine::dataview::qt {
namespace {

namespace fs = std::filesystem;
using app::Control;
using app::qt::testing::Answer;

// Collects only the visible data view windows, so a window the test has closed no longer counts
// toward the expected number of open views.
std::vector<DataViewWindow*> openViews() {
    std::vector<DataViewWindow*> views;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<DataViewWindow*>(w); view && view->isVisible())
            views.push_back(view);
    return views;
}

class ProjectDataViewsTest : public app::qt::testing::EmulatedWindowTest {
  protected:
    ProjectDataViewsTest() : EmulatedWindowTest("tobrine_dataview_") {}
    void SetUp() override {
        EmulatedWindowTest::SetUp();
        // The emulator starts after the base setup, so each test has a device at emu_.ptyPath() to
        // connect to.
        startEmu();
    }
    void TearDown() override {
        // Views left open, for example by a failed assertion, are closed before the base teardown
        // so none is counted by the next test.
        for (auto* view : openViews()) view->close();
        EmulatedWindowTest::TearDown();
    }

    // Two projects as a project file for the emulator's 4 MB flash; change alters the second.
    fs::path projectFile(const std::string& name,
                         const std::function<void(projects::ProjectRecord&)>& change) {
        projects::ProjectList list;
        list.setGeometry({0x36, 0x3FFFFF, 0xFFFF});
        using projects::testing::makeRecord;
        list.append(
            makeRecord(1, {targets::Family::FlashEeprom, targets::Device::Spi}, 600, 0, "first"));
        auto second =
            makeRecord(2, {targets::Family::FlashEeprom, targets::Device::Spi}, 3000, 0, "second");
        // The change runs before append, which takes the record by move; the first project stays
        // as made, so two files differ only in the second.
        change(second);
        list.append(std::move(second));
        common::SilentSink sink(true);
        const fs::path file = dir_ / name;
        // This is EXPECT rather than ASSERT because a fatal assertion cannot return from a
        // function that returns a path; a failed save still fails the test.
        EXPECT_EQ(projects::saveProjectFile(file, list, sink), projects::SaveResult::Saved);
        return file;
    }

    void connectAndOpen(const fs::path& file) {
        ASSERT_TRUE(ui_.open());
        // The window owns it, as the program's does.
        views_ = new ProjectDataViews(*ui_.window->projectList(), *ui_.dialog, *ui_.view, *ui_.view,
                                      *ui_.window);
        // This hook links Verify to the data views: a compare difference reported by the view goes
        // to offerAtDifference.
        ui_.view->compareFailed = [this](const link::CompareDifference& d) {
            views_->offerAtDifference(d);
        };
        ASSERT_TRUE(ui_.choosePort(emu_.ptyPath()));
        // The connect raises one question, so its answer is queued before the click.
        answers_.expect(Answer::no());
        ASSERT_TRUE(ui_.click(Control::ConnectButton));
        openFile(file);
    }
    void openFile(const fs::path& file) {
        answers_.expect(Answer::chooseFile(QString::fromStdString(file.string())));
        ASSERT_TRUE(ui_.click(Control::OpenProject));
        ASSERT_EQ(ui_.window->projectList()->topLevelItemCount(), 2);
    }

    ProjectDataViews* views_ = nullptr;
};

TEST_F(ProjectDataViewsTest, ListOpensTheViewAndTheCompareAndAFailedVerifyOffersIt) {
    const auto same = [](projects::ProjectRecord&) {};
    const fs::path written = projectFile("written.pprj", same);
    const fs::path other = projectFile("other.pprj", [](projects::ProjectRecord& r) {
        r.dataImage[100] ^= 0xFF;
        r.dataImage[101] ^= 0xFF;
    });
    ASSERT_NO_FATAL_FAILURE(connectAndOpen(written));

    // A double-click on the second project's description line opens its data.
    QTreeWidget* list = ui_.window->projectList();
    QTreeWidgetItem* line = list->topLevelItem(1)->child(0);
    // Pending events are handled so the list is laid out before the item's rectangle is read; the
    // assertion fails if the line is not shown.
    QApplication::processEvents();
    const QPoint at = list->visualItemRect(line).center();
    ASSERT_FALSE(list->visualItemRect(line).isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    auto views = openViews();
    ASSERT_EQ(views.size(), 1U);
    EXPECT_EQ(views[0]->paneCount(), 1);
    EXPECT_EQ(views[0]->model(0)->rows().base(), 0x10000U);  // its place in the area
    views[0]->close();

    DataViewWindow* compare = views_->compareWithFile(1, other);
    ASSERT_NE(compare, nullptr);
    // The flipped bytes 100 and 101 lie side by side, so they form one difference of length 2,
    // placed 256 bytes further on in the viewed record.
    EXPECT_EQ(compare->differences().size(), 1U);
    EXPECT_EQ(compare->differences()[0].range, (ByteRange{256 + 100, 2}));
    compare->close();

    // Written, then verified against the other file: the first difference is offered.
    ASSERT_TRUE(ui_.runOperation(Control::Update));
    openFile(other);
    answers_.expect(Answer::yes());
    ASSERT_TRUE(ui_.runOperation(Control::Verify));
    ASSERT_TRUE(app::qt::testing::waitUntil([] { return !openViews().empty(); }, 10000));
    const auto seen = answers_.take();
    ASSERT_FALSE(seen.empty());
    // 0x00010164 is the second project's base 0x10000 plus 0x164, which is 356 = 256 + 100, the
    // first flipped byte.
    EXPECT_TRUE(seen.back().text.startsWith("Verify found project 2 different at 0x00010164"))
        << seen.back().text.toStdString();
    views = openViews();
    ASSERT_EQ(views.size(), 1U);
    EXPECT_EQ(views[0]->currentOffset(), 256U + 100);
}

}  // namespace
}  // namespace tobrine::dataview::qt

int main(int argc, char** argv) {
    // The runtime directory is set before QApplication is made and removed after the tests; the
    // test result is still the exit code.
    const auto runtime = tobrine::app::qt::testing::useOwnRuntimeDir("dataview_test");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(runtime);
    return result;
}
